/*
 * Runs the main menu by switching panels on and off and by opening pages outside the game. Start
 * brings the shared settings (frame rate, quality, sound, time scale) to the menus' values, and
 * the button operations work from there. Outside pages go through OpenPage, with addresses taken
 * from the deployment settings; ReachableOrNotice can stand in front of it and show a notice
 * instead. Coins and the privacy answer are read from stored preferences.
 */
#include "frontend/MainMenuScript.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/kits/SoundManager.h"
#include "platform/net/OpenAddress.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/store/DeploymentSettings.h"
#include "platform/store/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "profile/Preferences.h"

using namespace sf;

namespace {

// An unset panel is skipped, so the operations work in a scene that leaves some panels out.
void SetActive(const Ref<GameObject>& panel, bool active) {
  if (GameObject* o = panel.get()) o->SetActive(active);
}

}  // namespace

// Each string is the name by which the operation is looked up, as with the help tabs'
// "btnHelp_Robot", so renaming one means changing whatever refers to it.
void MainMenuScript::RegisterMethods(Methods<MainMenuScript>& m) {
  m.Add("btn_Play", &MainMenuScript::btn_Play);
  m.Add("btn_Store", &MainMenuScript::btn_Store);
  m.Add("Store_Back", &MainMenuScript::Store_Back);
  m.Add("btn_help", &MainMenuScript::btn_help);
  m.Add("btnHelp_Robot", &MainMenuScript::btnHelp_Robot);
  m.Add("btnHelp_Car", &MainMenuScript::btnHelp_Car);
  m.Add("btnHelp_Fly", &MainMenuScript::btnHelp_Fly);
  m.Add("help_Back", &MainMenuScript::help_Back);
  m.Add("btn_Exit", &MainMenuScript::btn_Exit);
  m.Add("btn_Exit_Yes", &MainMenuScript::btn_Exit_Yes);
  m.Add("btn_Exit_No", &MainMenuScript::btn_Exit_No);
  m.Add("btn_Rate_Us", &MainMenuScript::btn_Rate_Us);
  m.Add("btn_rate_yes", &MainMenuScript::btn_rate_yes);
  m.Add("btn_rate_no", &MainMenuScript::btn_rate_no);
  m.Add("btn_More_Fun", &MainMenuScript::btn_More_Fun);
  m.Add("get_Free_Games", &MainMenuScript::get_Free_Games);
  m.Add("MMPrivacyPolicy", &MainMenuScript::MMPrivacyPolicy);
  m.Add("PrivacyAccept", &MainMenuScript::PrivacyAccept);
  m.Add("CrossbtnSound", &MainMenuScript::CrossbtnSound);
  m.Add("PlaySound", &MainMenuScript::PlaySound);
}

void MainMenuScript::Start() {
  Instance = this;
  GraphicsQuality::SetLevel(kMenuQuality);
  ShowCoins();
  Time::setTargetFrameRate(kMenuFrameRate);
  // A missing key reads as 0, so the notice shows on the first run and until PrivacyAccept stores
  // 1.
  SetActive(Privacy_Panel, PreferencesStore::Shared().GetInt(kPrivacyKey, 0) == 0);
  if (mmSound) SoundManager::PlayMusic(mmSound);
  // The gameplay scene may have paused the listener; the menus always have sound.
  AudioListener::setPause(false);
  // This source serves PlaySound alone; Click goes through the sound manager.
  auto* src = gameObject()->AddComponent<AudioSource>();
  src->playOnAwake = false;
  srcBtnClick = src;
  ShowCoins();
  Time::setTimeScale(1.f);
}

AudioSource* MainMenuScript::clickSource() const { return srcBtnClick.get(); }

void MainMenuScript::OnDestroy() {
  // A newer menu may already have put itself in Instance, and clearing it unconditionally would
  // drop that one.
  if (Instance.get() == this) Instance = nullptr;
}

void MainMenuScript::ShowCoins() {
  if (Text* t = TotalCoins.get()) t->text = std::to_string(Preferences::Instance()->Coins());
}

void MainMenuScript::Click() {
  if (buttonClicksound) SoundManager::PlaySoundUI(buttonClicksound);
}

void MainMenuScript::btn_Play() {
  Click();
  SetActive(MainMenu, false);
  SetActive(ItemSelection, true);
  Click();
}

void MainMenuScript::btn_Store() {
  Click();
  SetActive(MainMenu, false);
  SetActive(StorePanel, true);
}

void MainMenuScript::Store_Back() {
  Click();
  SetActive(MainMenu, true);
  SetActive(StorePanel, false);
}

void MainMenuScript::btn_help() {
  Click();
  SetActive(MainMenu, false);
  SetActive(helpScreenPanel, true);
}

// `page` must be one of the three members themselves, not a copy. The loop tells them apart by
// address, so a copy would match none and its page would be switched off again right after being
// shown.
void MainMenuScript::ShowHelpPage(const Ref<GameObject>& page) {
  SetActive(page, true);
  for (const Ref<GameObject>* other : {&Help_Robo, &Help_Car, &Help_Fly})
    if (other != &page) SetActive(*other, false);
}

void MainMenuScript::btnHelp_Robot() { ShowHelpPage(Help_Robo); }

void MainMenuScript::btnHelp_Car() { ShowHelpPage(Help_Car); }

void MainMenuScript::btnHelp_Fly() { ShowHelpPage(Help_Fly); }

void MainMenuScript::help_Back() {
  Click();
  // Goes back to the robot page while leaving, so the next visit to the help screen starts there.
  ShowHelpPage(Help_Robo);
  SetActive(MainMenu, true);
  SetActive(helpScreenPanel, false);
}

// The main menu stays active behind the pop-up, which is why btn_Exit_No only has to hide the
// pop-up.
void MainMenuScript::btn_Exit() {
  Click();
  SetActive(exit_Panel, true);
}

void MainMenuScript::btn_Exit_Yes() {
  Click();
  // Commit the profile now, before the front end winds down (a failing save logs itself, and the
  // shut-down tries once more).
  PreferencesStore::Shared().Save();
  Application::Quit();
}

void MainMenuScript::btn_Exit_No() {
  Click();
  SetActive(exit_Panel, false);
}

std::string MainMenuScript::StorePageAddress() {
  const DeploymentSettings& d = DeploymentSettings::Current();
  return d.StorePageOf(d.packageId);
}

// Starts the notice itself when there is no network, so a caller only has to skip its page on
// false.
bool MainMenuScript::ReachableOrNotice() {
  if (Preferences::CheckInternetConnectivity()) return true;
  SetActive(NoInternetConnect, true);
  StartCoroutine(waitInternet());  // each press has its own two seconds
  return false;
}

// `setting` is used only in the warning and must not be null, since it is appended to a string.
void MainMenuScript::OpenPage(const std::string& address, const char* setting) {
  if (address.empty()) {
    Debug::LogWarning(std::string("The deployment settings name no ") + setting + "; nothing opened.");
    return;
  }
  OpenAddress::Open(address);
}

Co<void> MainMenuScript::waitInternet() {
  co_await WaitForSeconds(kNoticeSeconds);
  SetActive(NoInternetConnect, false);
}

void MainMenuScript::btn_Rate_Us() {
  Click();
  if (ReachableOrNotice()) OpenPage(StorePageAddress(), "store page (storeAppDetailsUrl, packageId)");
}

// The pop-up closes even if no page could be opened, because OpenPage just logs an empty address
// and returns.
void MainMenuScript::btn_rate_yes() {
  Click();
  OpenPage(StorePageAddress(), "store page (storeAppDetailsUrl, packageId)");
  Debug::Log("In Rate Us");
  SetActive(rate_Us_Panel, false);
}

void MainMenuScript::btn_rate_no() {
  Click();
  SetActive(rate_Us_Panel, false);
}

void MainMenuScript::btn_More_Fun() {
  if (ReachableOrNotice()) OpenPage(DeploymentSettings::Current().developerPageUrl, "developer page (developerPageUrl)");
  Click();
}

// A second name for the same operation, so both buttons stay alike.
void MainMenuScript::get_Free_Games() { btn_More_Fun(); }

void MainMenuScript::MMPrivacyPolicy() {
  OpenPage(DeploymentSettings::Current().privacyPolicyUrl, "privacy-policy page (privacyPolicyUrl)");
}

void MainMenuScript::PrivacyAccept() {
  PreferencesStore& store = PreferencesStore::Shared();
  store.SetInt(kPrivacyKey, 1);
  // Saved at once, so the acceptance does not depend on a later save such as the one in
  // btn_Exit_Yes.
  store.Save();
}

void MainMenuScript::CrossbtnSound() { Click(); }

void MainMenuScript::PlaySound() {
  // The source is null until Start has run, and the clip may be unset; either way nothing plays.
  if (AudioSource* src = srcBtnClick.get(); src && BtnClickClip) src->PlayOneShot(BtnClickClip);
}
