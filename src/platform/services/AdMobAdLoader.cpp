/*
 * Simulates loading native ads. LoadAd settles success or failure at once, then a delayed callback
 * raises the matching event on the loader. The content comes from state shared by all loaders:
 * what SetContent stored, else the ad read from the data file, which itself falls back to the
 * sample.
 */
#include "platform/services/AdMobAdLoader.h"

#include <optional>

#include "platform/services/AdMobNetwork.h"
#include "platform/store/GameData.h"
#include "platform/store/JsonValue.h"

namespace sf {
namespace {

constexpr const char* kKind = "native";

struct State {
  std::optional<AdMobNativeAdContent> content;
  std::optional<AdMobNativeAdContent> shipped;  // read from the data file once
  // Counts ads across all loaders; a failed load takes no number.
  int served = 0;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

std::shared_ptr<AdMobAdLoader> AdMobAdLoader::Create(std::string adUnitId) {
  // make_shared needs a public constructor, so that constructor asks for the class's private Key.
  // The shared ownership matters: LoadAd relies on weak_from_this.
  return std::make_shared<AdMobAdLoader>(Key{}, std::move(adUnitId));
}

AdMobAdLoader::AdMobAdLoader(Key, std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

AdMobNativeAdContent AdMobAdLoader::SampleContent() {
  AdMobNativeAdContent c;
  c.images = {{1200, 628, 0x3A6EA5FFu, "Sample native ad", ""}};
  c.headline = "Sample native ad";
  c.body = "This is where an advertiser's text goes.";
  c.callToAction = "Install";
  c.adChoicesLogo = {20, 20, 0xFFFFFFFFu, "i", ""};
  return c;
}

namespace {

std::string Text(const JsonValue& root, const char* key, const std::string& fallback) {
  const JsonValue* v = root.Find(key);
  return v && v->isString() ? v->asString() : fallback;
}

// A picture named in the data file: found with the game's data, else left out with one line.
std::optional<AdMobImage> Picture(const JsonValue* v, int width, int height, const char* what) {
  // A missing or non-string entry is skipped silently; only a named file that cannot be found is
  // reported.
  if (!v || !v->isString()) return std::nullopt;
  const std::string path = GameDataPath(v->asString());
  if (path.empty()) {
    AdMobNetwork::Sim().Warn(std::string("the native ad's ") + what + " \"" + v->asString() +
                             "\" is not among the game's data files; it is left out.");
    return std::nullopt;
  }
  // The size is the nominal one given by the caller, not measured from the file.
  return AdMobImage{width, height, 0xFFFFFFFFu, "", path};
}

}  // namespace

AdMobNativeAdContent AdMobAdLoader::ShippedContent() {
  if (S().shipped) return *S().shipped;
  // Starting from the sample means that a field absent from the file, or of the wrong type, keeps
  // the sample's text.
  AdMobNativeAdContent c = SampleContent();
  const std::string path = GameDataPath(kContentFile);
  std::string error;
  std::optional<JsonValue> root = path.empty() ? std::nullopt : JsonValue::ParseFile(path, error);
  if (!root || !root->isObject()) {
    AdMobNetwork::Sim().Warn(std::string("the native ad in ") + kContentFile + " cannot be used (" +
                             (path.empty() ? "the file is not among the game's data files" : error.empty() ? "not an object" : error) +
                             "); the plain sample ad is served.");
  } else {
    c.headline = Text(*root, "headline", c.headline);
    c.body = Text(*root, "body", c.body);
    c.callToAction = Text(*root, "callToAction", c.callToAction);
    c.clickUrl = Text(*root, "clickUrl", "");
    if (const JsonValue* images = root->Find("images"); images && images->isArray()) {
      std::vector<AdMobImage> files;
      for (const JsonValue& item : images->items())
        if (auto img = Picture(&item, 1200, 628, "picture")) files.push_back(*img);
      // The sample picture is replaced only if at least one listed picture was found.
      if (!files.empty()) c.images = std::move(files);
    }
    if (auto logo = Picture(root->Find("adChoicesLogo"), 40, 40, "ad-choices logo")) c.adChoicesLogo = *logo;
  }
  // The fallback is kept as well, so a bad file is read and reported once, until ResetContent
  // clears the state.
  S().shipped = c;
  return c;
}

void AdMobAdLoader::SetContent(AdMobNativeAdContent content) { S().content = std::move(content); }

void AdMobAdLoader::ResetContent() { S() = State{}; }

void AdMobAdLoader::LoadAd(const AdMobAdRequest&) {
  // A call refused here ends without either event being raised.
  if (!AdMobNetwork::Sim().OnMainThread("AdLoader.LoadAd")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  const AdKindBehaviour b = sim.Behaviour(kKind);
  // The first reason found is the one reported, and DecideFill is asked only when nothing else has
  // failed.
  std::string failure = AdMobNetwork::CheckLoad(kKind, adUnitId_);
  if (failure.empty() && !unified_) failure = "The loader was not asked for any native ad format.";
  if (failure.empty() && !sim.DecideFill(b)) failure = "No fill.";
  sim.Log("native ad " + adUnitId_ + " loading");
  // A pending load does not keep its loader alive; if the loader is gone when the delay ends, no
  // event is raised.
  std::weak_ptr<AdMobAdLoader> weak = weak_from_this();
  sim.After(b.loadDelaySeconds, [weak, failure, b] {
    auto self = weak.lock();
    if (!self) return;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    if (!failure.empty()) {
      sim.Log("native ad " + self->adUnitId_ + " failed to load: " + failure);
      sim.Deliver(b, [&] { self->OnAdFailedToLoad.Raise(failure); });
      return;
    }
    // Content is chosen when the delay ends, so a SetContent call made while a load is pending
    // still affects it, whereas the failure was fixed when LoadAd ran.
    AdMobNativeAdContent c = S().content ? *S().content : ShippedContent();
    // c is a copy, so numbers do not pile up in the stored headline: the sample gives "Sample
    // native ad #1", then "Sample native ad #2".
    c.headline += " #" + std::to_string(++S().served);
    auto ad = std::make_shared<AdMobNativeAd>(std::move(c));
    sim.Log("native ad " + self->adUnitId_ + " loaded: \"" + ad->GetHeadlineText() + "\"");
    sim.Deliver(b, [&] { self->OnUnifiedNativeAdLoaded.Raise(ad); });
  });
}

}  // namespace sf
