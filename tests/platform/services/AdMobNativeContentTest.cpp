/*
 * Checks how the native ad's content is read from a data file in a scratch directory, and what is
 * served when a picture is absent or the JSON is broken. The fixture points SHIFTFORM_DATA_DIR at
 * that directory, a test writes files there, and ShippedContent then reads them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/services/AdMobAdLoader.h"
#include "platform/store/ScratchDir.h"
#include "platform/services/AdSdkTestSupport.h"

namespace sf {
namespace {

// The network's own native ad comes from the game data file ads/native-ad.json.
class AdMobNativeContentTest : public test::AdSdkTest {
protected:
  AdMobNativeContentTest() {
    std::filesystem::create_directories(dir.File("ads"));
    ::setenv("SHIFTFORM_DATA_DIR", dir.File("").c_str(), 1);
    // The reset follows the change of directory, so content kept from an earlier test can't be
    // served here.
    AdMobAdLoader::ResetContent();
  }
  ~AdMobNativeContentTest() override {
    ::unsetenv("SHIFTFORM_DATA_DIR");
    // Dropped again, so later tests don't see content from this scratch directory.
    AdMobAdLoader::ResetContent();
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; }
  test::ScratchDir dir;
};

TEST_F(AdMobNativeContentTest, TheDataFileDescribesTheAdAndAMissingPictureIsLeftOutWithALine) {
  Write("ads/main.png", "not really a picture; the front end decodes it");
  Write("ads/native-ad.json", R"({"headline": "H", "body": "B", "callToAction": "Get", "clickUrl": "https://a.example/x",
                                  "images": ["ads/main.png", "ads/gone.png"], "adChoicesLogo": "ads/gone-too.png"})");
  const AdMobNativeAdContent c = AdMobAdLoader::ShippedContent();
  EXPECT_EQ(c.headline, "H");
  EXPECT_EQ(c.body, "B");
  EXPECT_EQ(c.callToAction, "Get");
  EXPECT_EQ(c.clickUrl, "https://a.example/x");
  ASSERT_EQ(c.images.size(), 1u);
  // The relative name in the JSON comes back as a full path inside the data directory.
  EXPECT_EQ(c.images[0].file, dir.File("ads/main.png"));
  EXPECT_TRUE(c.adChoicesLogo.file.empty()) << "the sample's plain logo stays";
  // One line for gone.png and one for gone-too.png.
  EXPECT_EQ(Debug::Count("is not among the game's data files; it is left out"), 2);
}

TEST_F(AdMobNativeContentTest, ABrokenFileGivesThePlainSampleWithOneLine) {
  Write("ads/native-ad.json", "{\"headline\": ");
  const AdMobNativeAdContent c = AdMobAdLoader::ShippedContent();
  EXPECT_EQ(c.headline, AdMobAdLoader::SampleContent().headline);
  EXPECT_TRUE(c.clickUrl.empty()) << "the sample opens nothing";
  EXPECT_EQ(Debug::Count("the plain sample ad is served"), 1);
  AdMobAdLoader::ShippedContent();
  EXPECT_EQ(Debug::Count("the plain sample ad is served"), 1) << "said once, not at every ad";
}

}  // namespace
}  // namespace sf
