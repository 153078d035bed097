// Remote settings: the bytes as the settings file the deployment names, then as the cache that
// the next start reads back; every kind of lookup on the result.
#include "FuzzSupport.h"
#include "platform/store/DataFolders.h"
#include "platform/store/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  static const bool folders = [] {
    sf::DataFolders::Init(fuzz::ScratchFolder() + "/data");
    return true;
  }();
  (void)folders;
  for (const std::string& source : {fuzz::WriteScratch("remote.json", data, size), std::string()}) {
    sf::RemoteSettings::Start(source);
    for (const char* key : {"AdPriority0", "BannerView", "InterstitialView", "", "missing"}) {
      (void)sf::RemoteSettings::GetInt(key, 7);
      (void)sf::RemoteSettings::GetBool(key, true);
      (void)sf::RemoteSettings::HasKey(key);
    }
  }
  sf::RemoteSettings::Reset();
  return 0;
}
