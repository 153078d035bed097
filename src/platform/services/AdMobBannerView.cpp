/*
 * Runs a simulated banner from load to destruction and keeps a process-wide list from which the
 * banners on screen are gathered for drawing. A load is judged at once, but its outcome takes
 * effect in a timer on the shared simulated network, which sets the loaded flag and raises the
 * event. Showing and hiding only switch a flag, since visibility is worked out from the loaded,
 * hidden and destroyed flags rather than stored. Tap events are queued on the same network, and
 * destruction silences those still waiting.
 */
#include "platform/services/AdMobBannerView.h"

#include <algorithm>

#include "platform/services/AdMobNetwork.h"

namespace sf {
namespace {

constexpr const char* kKind = "banner";

// The entries are weak, so this list never keeps a banner alive after its owners let go of it.
std::vector<std::weak_ptr<AdMobBannerView>>& Banners() {
  static std::vector<std::weak_ptr<AdMobBannerView>> all;
  return all;
}

}  // namespace

std::shared_ptr<AdMobBannerView> AdMobBannerView::Create(std::string adUnitId, AdMobAdSize size,
                                                         AdMobAdPosition position) {
  auto b = std::make_shared<AdMobBannerView>(Key{}, std::move(adUnitId), size, position);
  auto& all = Banners();
  // Dead entries are swept only here; until the next Create() they stay in the list and Visible()
  // skips them through lock(). Appending at the end gives Visible() its oldest-first order.
  all.erase(std::remove_if(all.begin(), all.end(), [](const auto& w) { return w.expired(); }), all.end());
  all.push_back(b);
  return b;
}

AdMobBannerView::AdMobBannerView(Key, std::string adUnitId, AdMobAdSize size, AdMobAdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

void AdMobBannerView::Report(std::function<void(AdMobBannerView&)> raise) {
  // The strong reference keeps the banner alive until the step runs. destroyed_ is tested inside
  // the step because Destroy() may be called between queueing and running.
  AdMobNetwork::Sim().After(0, [self = shared_from_this(), raise = std::move(raise)] {
    if (self->destroyed_) return;
    AdMobNetwork::Sim().Deliver(AdMobNetwork::Sim().Behaviour(kKind), [&] { raise(*self); });
  });
}

void AdMobBannerView::LoadAd(const AdMobAdRequest&) {
  if (!AdMobNetwork::Sim().OnMainThread("BannerView.LoadAd")) return;
  SimulatedAdNetwork& sim = AdMobNetwork::Sim();
  if (destroyed_) {
    sim.Warn("LoadAd on a destroyed banner is ignored; create a new one.");
    return;
  }
  const AdKindBehaviour b = sim.Behaviour(kKind);
  std::string failure = AdMobNetwork::CheckLoad(kKind, adUnitId_);
  // DecideFill() is asked only when CheckLoad() found no reason to refuse, so a refused load keeps
  // its own message.
  if (failure.empty() && !sim.DecideFill(b)) failure = "No fill.";
  // A reload takes the present ad off the screen at once, because isVisible() needs loaded_; a
  // failed reload therefore leaves nothing showing.
  loaded_ = false;
  // Only the latest load may report. After two quick calls numbered 1 and 2, the first timer finds
  // loadNumber_ at 2 and returns.
  const unsigned number = ++loadNumber_;
  sim.Log("banner " + adUnitId_ + " (" + size_.Describe() + ", " + ToString(position_) + ") loading");
  std::weak_ptr<AdMobBannerView> weak = weak_from_this();
  // The weak pointer lets a banner dropped during loading die. The failure text and behaviour are
  // captured, so the outcome is fixed at the call, not when the delay ends.
  sim.After(b.loadDelaySeconds, [weak, number, failure, b] {
    auto self = weak.lock();
    if (!self || self->destroyed_ || self->loadNumber_ != number) return;
    SimulatedAdNetwork& sim = AdMobNetwork::Sim();
    if (failure.empty()) {
      self->loaded_ = true;
      sim.Log("banner " + self->adUnitId_ + " loaded" + (self->hidden_ ? " (hidden)" : " and on screen"));
      sim.Deliver(b, [&] { self->OnAdLoaded.Raise(); });
    } else {
      sim.Log("banner " + self->adUnitId_ + " failed to load: " + failure);
      sim.Deliver(b, [&] { self->OnAdFailedToLoad.Raise(failure); });
    }
  });
}

void AdMobBannerView::Show() {
  if (!AdMobNetwork::Sim().OnMainThread("BannerView.Show")) return;
  if (destroyed_ || !hidden_) return;
  hidden_ = false;
  AdMobNetwork::Sim().Log("banner " + adUnitId_ + " shown");
}

void AdMobBannerView::Hide() {
  if (!AdMobNetwork::Sim().OnMainThread("BannerView.Hide")) return;
  if (destroyed_ || hidden_) return;
  hidden_ = true;
  AdMobNetwork::Sim().Log("banner " + adUnitId_ + " hidden");
}

void AdMobBannerView::Destroy() {
  if (!AdMobNetwork::Sim().OnMainThread("BannerView.Destroy")) return;
  if (destroyed_) return;
  destroyed_ = true;
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
  AdMobNetwork::Sim().Log("banner " + adUnitId_ + " destroyed");
}

void AdMobBannerView::Click() {
  if (!isVisible()) return;
  AdMobNetwork::Sim().Log("banner " + adUnitId_ + " tapped");
  // Each event is its own queued step and checks destroyed_ again, so a banner destroyed after the
  // first one raises no more.
  Report([](AdMobBannerView& b) { b.OnAdOpening.Raise(); });
  Report([](AdMobBannerView& b) { b.OnAdLeavingApplication.Raise(); });
  Report([](AdMobBannerView& b) { b.OnAdClosed.Raise(); });
}

std::vector<AdMobBannerView::OnScreen> AdMobBannerView::Visible() {
  std::vector<OnScreen> out;
  for (const auto& w : Banners())
    if (auto b = w.lock(); b && b->isVisible()) out.push_back({AdMobNetwork::Sim().displayName(), b->size_, b->position_});
  return out;
}

}  // namespace sf
