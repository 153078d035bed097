#pragma once
// A promotion card: a small panel that shows the icon of one of the maker's other apps, a Play
// button that opens that app's page in the store, and a close button.
//
// What to promote comes from a JSON descriptor (CrossPromoDescriptor) fetched from the card's
// `configFileUrl`. The card caches the descriptor and the icons in the data folder
// (PromoCacheFiles), shows the cached card at once on later starts, and fetches the descriptor
// again once per run of the game and card class: a strictly higher version replaces the cache.
//
// Life of a card:
//   start       cached descriptor? load it and update the card from the cache (then check for
//               updates); no cache? check for updates at once
//   check       fetch the descriptor (once per class and run); a newer one is written to the
//               cache, surplus icons are deleted and every icon is fetched again
//   update      fetch the missing icons one at a time in index order, pick one app at random,
//               show its icon and point Play at it
// Nothing of the card is shown until an update gets that far: a card without a usable
// descriptor, with no apps, or whose chosen icon cannot be shown stays hidden.
//
// The four card classes (PromoCards.h) are this one implementation with their own cache names,
// log prefix, descriptor address and once-per-run flag.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "promo/CrossPromoDescriptor.h"
#include "promo/PromoCacheFiles.h"
#include "promo/PromoCardKind.h"

namespace sf {
class Button;
class GameObject;
class Image;
}  // namespace sf

namespace promo {

class PromoCardBase : public sf::Behaviour {
public:
  /// Largest descriptor accepted from the web, in bytes.
  static constexpr size_t kMaxDescriptorBytes = 256 * 1024;
  /// Largest icon accepted from the web, in bytes.
  static constexpr size_t kMaxIconBytes = 2 * 1024 * 1024;

  // --- set by the scene ---
  bool logOn = false;                 ///< information lines in the log (errors are always logged)
  std::string configFileUrl;          ///< address of this card's descriptor
  long fetchTimeoutMs = 15000;        ///< longest time for one fetch (descriptor or icon), ms
  sf::Ref<sf::Image> PromoImage;      ///< shows the chosen app's icon; activated when shown
  sf::Ref<sf::Button> PlayBtn;        ///< opens the chosen app's store page
  sf::Ref<sf::GameObject> closeButton;  ///< activated when shown; hides the card when pressed

  /// The card's kind: cache names, log prefix.
  virtual const PromoCardKind& kind() const = 0;

  void Start() override;

  /// Reads the cached descriptor into use (none when it does not parse).
  void loadConfig();
  /// Marks this card class as checked for this run and starts fetching the descriptor.
  void checkForUpdates();
  /// Fetches the descriptor; hands a fetched text to the update rule.
  sf::Co<void> DownloadJsonDescriptor();
  /// The update rule for a fetched descriptor text (named after the card's update sequence in
  /// the log): a strictly newer version replaces the cache and updates the card.
  sf::Co<void> updateDescriptor(std::string responseJson);
  /// Fetches icons as needed (all of them when `forceReplace`), then shows the card.
  sf::Co<void> updateUI(bool forceReplace);
  /// Fetches the icon of Items[index] into its cache file; produces whether it was stored.
  sf::Co<bool> downloadImage(int index);
  /// The Play button's action for the app `id`: opens its page through the deployment's
  /// app-details address ("storeAppDetailsUrl"), the id percent-encoded into the "id" query value.
  std::function<void()> getBtnAction(const std::string& id) const;
  /// Hides the card (the close button's action).
  void Close();

  /// The descriptor in use, or none.
  const std::optional<CrossPromoDescriptor>& currentDescriptor() const { return _currentDesc; }
  /// Index in Items and store id of the app shown; -1 and "" before the card is shown.
  int shownIndex() const { return randomNumberofApps; }
  const std::string& shownId() const { return id; }

  static void RegisterMethods(sf::Methods<PromoCardBase>& m);

protected:
  /// This card class's flag: a descriptor fetch was started in this run. Never reset while the
  /// game runs.
  virtual bool& updatesChecked() const = 0;

private:
  PromoCacheFiles files() const { return PromoCacheFiles(kind()); }
  std::string prefix() const { return kind().logPrefix; }
  void Info(const std::string& text) const;

  std::optional<CrossPromoDescriptor> _currentDesc;
  int randomNumberofApps = -1;
  std::string id;
  int playListener_ = -1;  // the Play listener of the last update, replaced by the next
};

}  // namespace promo
