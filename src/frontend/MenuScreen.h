#pragma once
// What every menu screen behaviour shares: the click sound through the sound manager, a second
// click on the screen's own audio source, and the two outside links (this app's store page, the
// privacy-policy page). Derive a screen as `class X : public sf::BehaviourOf<X, MenuScreen>`.
#include <memory>

#include "ads/Data.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {
class AudioSource;
class GameObject;
}  // namespace sf

class MenuScreen : public sf::Behaviour {
public:
  std::shared_ptr<const sf::AudioClip> buttonClicksound;  ///< click, played on the interface channel
  std::shared_ptr<const sf::AudioClip> BtnClickClip;      ///< second click, played on srcBtnClick

  /// Plays buttonClicksound through the sound manager.
  void Click() const;
  /// Click only (buttons that need nothing but the sound).
  void CrossbtnSound() { Click(); }
  /// Plays BtnClickClip once on srcBtnClick.
  void PlaySound();
  /// Opens this app's page in the store (no click, no reachability test).
  void btn_Rate_Us();
  /// Opens the privacy-policy page of the deployment settings.
  void MMPrivacyPolicy();

  static void RegisterMethods(sf::Methods<MenuScreen>& m);

protected:
  /// Adds the audio source that PlaySound plays on, on the screen's own object.
  void AddClickSource();

  /// Publishes `self` in its class's `instance` and has reward `code` paid by `pay` on whichever
  /// screen that is when the reward arrives.
  template <class S>
  static void Publish(sf::Ref<S>& instance, S* self, int code, void (S::*pay)()) {
    instance = self;
    Data::SetRewardHandler(code, [&instance, pay] {
      if (S* s = instance.get()) (s->*pay)();
    });
  }
  /// Undoes Publish when `self` is still the published screen: no screen, no payout.
  template <class S>
  static void Withdraw(sf::Ref<S>& instance, S* self, int code) {
    if (instance.get() != self) return;
    instance = nullptr;
    Data::SetRewardHandler(code, {});
  }

  sf::Ref<sf::AudioSource> srcBtnClick;
};

/// Sets `obj` active or inactive; a reference the scene left empty is skipped.
void SetActiveIfSet(const sf::Ref<sf::GameObject>& obj, bool active);
