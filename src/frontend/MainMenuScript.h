#pragma once
// The main menu: at each load of the menu scene it sets the menus' frame rate, graphics quality
// and time scale, shows the coin balance, starts the menu music and, until the player has accepted
// it, the privacy notice. Its buttons lead to the player selection, the store, the help screen and
// the exit confirmation, and open the pages outside the game (rating, the maker's other games, the
// privacy policy). The pages that need the internet are only opened when the device can reach a
// network; otherwise a notice says so for two seconds.
//
// Every panel is set by the scene; the operations below are bound to buttons of the main menu and
// of its pop-ups. "Click" plays `buttonClicksound` through the sound manager's interface sounds.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace sf {
class AudioSource;
class GameObject;
class Text;
}  // namespace sf

class MainMenuScript : public sf::BehaviourOf<MainMenuScript> {
public:
  /// Preferences key: 1 once the player has accepted the privacy notice (0 before).
  static constexpr const char* kPrivacyKey = "PrivacyPanel";
  /// Graphics quality level the menus run at, set at every load of the menu scene.
  static constexpr int kMenuQuality = 4;
  /// Frame rate the menus ask for, frames per second.
  static constexpr int kMenuFrameRate = 60;
  /// Seconds the no-internet notice stays up after each press.
  static constexpr float kNoticeSeconds = 2.f;

  /// The main menu's screen manager, set at start; none once its object is gone.
  static inline sf::Ref<MainMenuScript> Instance;

  // --- set in the scene ---
  sf::Ref<sf::GameObject> MainMenu;           ///< the main menu panel itself
  sf::Ref<sf::GameObject> ItemSelection;      ///< the player selection screen
  sf::Ref<sf::GameObject> StorePanel;         ///< the store screen
  sf::Ref<sf::GameObject> helpScreenPanel;    ///< the help screen
  sf::Ref<sf::GameObject> Help_Robo;          ///< help page: the robot form
  sf::Ref<sf::GameObject> Help_Car;           ///< help page: the road car
  sf::Ref<sf::GameObject> Help_Fly;           ///< help page: the flying car
  sf::Ref<sf::GameObject> exit_Panel;         ///< the exit confirmation pop-up
  sf::Ref<sf::GameObject> rate_Us_Panel;      ///< the pop-up asking the player to rate the game
  sf::Ref<sf::GameObject> Privacy_Panel;      ///< the privacy notice with its accept button
  sf::Ref<sf::GameObject> NoInternetConnect;  ///< the no-internet notice
  sf::Ref<sf::Text> TotalCoins;               ///< shows the coin balance
  std::shared_ptr<const sf::AudioClip> mmSound;           ///< the menu music
  std::shared_ptr<const sf::AudioClip> buttonClicksound;  ///< click, through the sound manager
  std::shared_ptr<const sf::AudioClip> BtnClickClip;      ///< second click, on the own source

  void Start() override;
  void OnDestroy() override;

  // --- button operations ---
  void btn_Play();
  void btn_Store();
  void Store_Back();
  void btn_help();
  void btnHelp_Robot();
  void btnHelp_Car();
  void btnHelp_Fly();
  void help_Back();
  void btn_Exit();
  /// Saves the profile and asks the application to quit.
  void btn_Exit_Yes();
  void btn_Exit_No();
  void btn_Rate_Us();
  void btn_rate_yes();
  void btn_rate_no();
  void btn_More_Fun();
  void get_Free_Games();
  void MMPrivacyPolicy();
  /// Stores the acceptance only; the scene closes the notice.
  void PrivacyAccept();
  void CrossbtnSound();
  void PlaySound();

  /// This game's page in the store: the deployment's store details address with "id" set to the
  /// package identifier (percent-encoded); empty when the deployment lacks either.
  static std::string StorePageAddress();

  /// The source made at start for `BtnClickClip` (tests); none before start.
  sf::AudioSource* clickSource() const;

  static void RegisterMethods(sf::Methods<MainMenuScript>& m);

private:
  void Click();
  void ShowCoins();
  /// Activates one help page, then deactivates the other two.
  void ShowHelpPage(const sf::Ref<sf::GameObject>& page);
  /// True when the device can reach a network; otherwise shows the no-internet notice for
  /// kNoticeSeconds and returns false.
  bool ReachableOrNotice();
  /// Opens `address`; an empty one is logged with the name of its deployment `setting`.
  static void OpenPage(const std::string& address, const char* setting);
  sf::Co<void> waitInternet();
  sf::Ref<sf::AudioSource> srcBtnClick;
};
