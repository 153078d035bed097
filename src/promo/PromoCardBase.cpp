/*
 * Runs a promotion card from a cached descriptor and looks for a newer one on the web. With a
 * cache, Start() loads it and updateUI(false) shows an app, then triggers the check; without one,
 * the check comes first. A download passes through updateDescriptor(), which stores it, sets
 * _currentDesc and calls updateUI() again. Icon files are matched to apps only by index, so
 * _currentDesc and the files have to change together.
 */
#include "promo/PromoCardBase.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/net/OpenAddress.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebFetch.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/JsonValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "promo/SequenceWithData.h"

namespace promo {

// Only these progress messages depend on logOn; the errors and warnings elsewhere go straight to
// the log.
void PromoCardBase::Info(const std::string& text) const {
  if (logOn) sf::Debug::Log(prefix() + text);
}

void PromoCardBase::Start() {
  if (files().ConfigFileExists()) {
    loadConfig();
    StartCoroutine(updateUI(false));
  } else {
    checkForUpdates();
  }
  Info("data path: " + files().GetSettingsFilePath());
}

void PromoCardBase::loadConfig() {
  std::string error;
  std::optional<std::string> text = sf::JsonValue::ReadFile(files().GetSettingsFilePath(), error);
  if (!text) {
    sf::Debug::LogError(prefix() + "the cached descriptor " + error);
    // Forgets any earlier descriptor, so updateUI() stops at its null check instead of showing
    // apps that no longer match the file.
    _currentDesc.reset();
    return;
  }
  _currentDesc = CrossPromoDescriptor::parseResponse(*text, sf::DeploymentSettings::Current().packageId, prefix());
}

void PromoCardBase::checkForUpdates() {
  // Set before the early exits, so a card without an address, or one running offline, does not ask
  // again at the end of updateUI().
  updatesChecked() = true;
  if (configFileUrl.empty()) {
    // A deployment without an address for this card simply has no promotion here.
    sf::Debug::LogWarning(prefix() + "no descriptor address is set (\"" + kind().deploymentKey +
                          "\" under \"promoDescriptorUrls\" in the deployment settings); nothing is fetched.");
    return;
  }
  if (sf::Reachability::ForcedOffline()) {
    sf::Debug::Log(prefix() + "the game runs offline; the descriptor is not fetched.");
    return;
  }
  StartCoroutine(DownloadJsonDescriptor());
}

sf::Co<void> PromoCardBase::DownloadJsonDescriptor() {
  sf::WebFetchOptions options;
  options.maxBytes = kMaxDescriptorBytes;
  options.totalTimeoutMs = fetchTimeoutMs;
  // Keeps the connection limit within the total: a limit of 5000 with fetchTimeoutMs at 3000
  // becomes 3000.
  options.connectTimeoutMs = std::min(options.connectTimeoutMs, fetchTimeoutMs);
  auto request = sf::WebFetch::Get(configFileUrl, {}, options);
  co_await sf::WaitForRequest(request);
  if (!request->error().empty()) {
    sf::Debug::LogError(prefix() + "WWW error: " + request->error());
    co_return;
  }
  Info("Descriptor downloaded");
  co_await updateDescriptor(request->text());
}

// The text is taken by value, so the coroutine owns it across its suspensions.
sf::Co<void> PromoCardBase::updateDescriptor(std::string responseJson) {
  std::optional<CrossPromoDescriptor> fetched =
      CrossPromoDescriptor::parseResponse(responseJson, sf::DeploymentSettings::Current().packageId, prefix());
  if (!fetched) {
    sf::Debug::LogError(prefix() + "Error parsing downloaded descriptor file");
    co_return;
  }
  const PromoCacheFiles cache = files();
  bool forceReplace = false;
  if (cache.ConfigFileExists()) {
    // The cache is in use: only a strictly newer version replaces it.
    const int cachedVersion = _currentDesc ? _currentDesc->Version : 0;
    const size_t cachedCount = _currentDesc ? _currentDesc->Items.size() : 0;
    // An equal version is not new: with 3 cached, a downloaded 3 ends here and 4 goes on. With no
    // descriptor loaded, any version that parsed is accepted.
    if (_currentDesc && cachedVersion >= fetched->Version) {
      Info("Downloaded version is not new.");
      co_return;
    }
    // Removes the icons beyond the end of the new list: going from 5 apps to 3 deletes icons 3 and
    // 4. A file that is already gone is no error, so the result is not looked at.
    for (size_t i = fetched->Items.size(); i < cachedCount; ++i) {
      std::error_code ec;
      std::filesystem::remove(cache.GetImagePath(static_cast<int>(i)), ec);
    }
    // Index 0 may now stand for another app, so every remaining icon has to be fetched again even
    // though its file exists.
    forceReplace = true;
  } else {
    Info("First time file load");
  }
  std::string why;
  // The text is stored as received, the running app's entry included. loadConfig() parses it with
  // the same package id, so the apps get the same indexes on the next run.
  if (!sf::WriteFileAtomically(cache.GetSettingsFilePath(), responseJson, why))
    sf::Debug::LogError(prefix() + "the descriptor is used for this run only: " + why + ".");
  _currentDesc = std::move(fetched);
  co_await updateUI(forceReplace);
}

sf::Co<void> PromoCardBase::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    sf::Debug::LogError(prefix() + "desciptor is NULL");
    co_return;
  }
  const PromoCacheFiles cache = files();
  std::error_code ec;
  for (size_t i = 0; i < _currentDesc->Items.size(); ++i) {
    // Without forceReplace only missing icons are fetched, which also retries those that failed in
    // an earlier run.
    if (!forceReplace && std::filesystem::exists(cache.GetImagePath(static_cast<int>(i)), ec)) continue;
    SequenceWithData<bool> fetch(this, downloadImage(static_cast<int>(i)));
    // Icons are fetched one after another, and the card is filled in only after the last. A failed
    // one is logged and the loop goes on; a fetch that ended without a result counts as failed.
    co_await fetch.Wait();
    if (!fetch.result().value_or(false)) sf::Debug::LogError(prefix() + "Failded to load image");
  }

  const auto& items = _currentDesc->Items;
  std::optional<std::string> sprite;
  if (items.empty()) {
    Info("the descriptor lists no app to promote; the card stays hidden.");
  } else {
    // r indexes both the icon files and Items, so the draw must stay within 0 to size - 1; the
    // empty list is handled above for that reason.
    const int r = sf::Random::Range(0, static_cast<int>(items.size()));
    sprite = cache.GetSprite(r);
    // There is no second draw: when this icon is unusable, the chosen app, the picture and the
    // button's listener stay as they were.
    if (!sprite) {
      Info("the icon of app " + std::to_string(r) + " is missing; the card stays hidden.");
    } else {
      randomNumberofApps = r;
      id = items[r].Id;
      if (closeButton) closeButton->SetActive(true);
      if (PromoImage) {
        PromoImage->gameObject()->SetActive(true);
        PromoImage->texture = *sprite;
      }
      if (PlayBtn) {
        // One store page per click: the listener of an earlier update goes.
        if (playListener_ >= 0) PlayBtn->onClick.RemoveListener(playListener_);
        playListener_ = PlayBtn->onClick.AddListener(getBtnAction(id));
      }
    }
  }
  // Reached with the flag unset after showing the cached descriptor. On a first install
  // checkForUpdates() has already set it, and a forced pass itself comes from a check, so the two
  // methods do not call each other in a loop.
  if (!forceReplace && !updatesChecked()) checkForUpdates();
}

sf::Co<bool> PromoCardBase::downloadImage(int index) {
  // The index must be below Items.size(), as operator[] does not check it; updateUI() passes only
  // indexes from its own loop.
  const AppItem item = _currentDesc->Items[static_cast<size_t>(index)];
  sf::WebFetchOptions options;
  options.maxBytes = kMaxIconBytes;
  options.totalTimeoutMs = fetchTimeoutMs;
  options.connectTimeoutMs = std::min(options.connectTimeoutMs, fetchTimeoutMs);
  // Into a temporary file renamed over the icon only when the whole picture arrived, so a failed
  // fetch leaves the old icon as it was.
  auto request = sf::WebFetch::DownloadToFile(item.IconUrl, files().GetImagePath(index), {}, options);
  co_await sf::WaitForRequest(request);
  if (!request->error().empty()) {
    sf::Debug::LogError(prefix() + "WWW error: " + request->error());
    co_return false;
  }
  co_return true;
}

std::function<void()> PromoCardBase::getBtnAction(const std::string& id) const {
  // The id and the log prefix are captured by value, so the handler never touches the card and
  // stays valid without it. The store page is looked up at each click, not when the listener is
  // added.
  return [id, logPrefix = prefix()] {
    const std::string page = sf::DeploymentSettings::Current().StorePageOf(id);
    if (page.empty()) {
      sf::Debug::LogError(logPrefix + "no store page for app \"" + id +
                          "\" (it needs \"storeAppDetailsUrl\" in the deployment settings and the app's \"Id\"); "
                          "the app page cannot be opened.");
      return;
    }
    sf::OpenAddress::Open(page);
  };
}

// Only deactivates the card's object; the cache files and the chosen app are left alone.
void PromoCardBase::Close() { gameObject()->SetActive(false); }

void PromoCardBase::RegisterMethods(sf::Methods<PromoCardBase>& m) {
  m.Add("loadConfig", &PromoCardBase::loadConfig);
  m.Add("checkForUpdates", &PromoCardBase::checkForUpdates);
  m.Add("Close", &PromoCardBase::Close);
}

}  // namespace promo
