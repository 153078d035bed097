/*
 * Supplies the sounds and outside links that menu screens have in common. Sounds with no clip or
 * source set are skipped silently, while a link with no configured address logs a warning and
 * opens nothing. AddClickSource has to run before PlaySound can be heard, unless srcBtnClick was
 * set some other way.
 */
#include "frontend/MenuScreen.h"

#include <string>

#include "frontend/MainMenuScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/kits/SoundManager.h"
#include "platform/net/OpenAddress.h"
#include "platform/store/DeploymentSettings.h"

using namespace sf;

void MenuScreen::Click() const {
  if (buttonClicksound) SoundManager::PlaySoundUI(buttonClicksound);
}

void MenuScreen::PlaySound() {
  if (srcBtnClick && BtnClickClip) srcBtnClick->PlayOneShot(BtnClickClip);
}

void MenuScreen::AddClickSource() {
  AudioSource* src = gameObject()->AddComponent<AudioSource>();
  // The source is meant to sound only through PlayOneShot, so it must not start by itself.
  src->playOnAwake = false;
  srcBtnClick = src;
}

namespace {

// `setting` goes only into the warning, to tell which deployment setting to fill in.
void Open(const std::string& address, const char* setting) {
  if (address.empty()) Debug::LogWarning(std::string("The deployment settings name no ") + setting + "; nothing opened.");
  else OpenAddress::Open(address);
}

}  // namespace

void MenuScreen::btn_Rate_Us() { Open(MainMenuScript::StorePageAddress(), "store page (storeAppDetailsUrl, packageId)"); }

void MenuScreen::MMPrivacyPolicy() {
  Open(DeploymentSettings::Current().privacyPolicyUrl, "privacy-policy page (privacyPolicyUrl)");
}

// The strings are the names operations are called by, so they must match those given to the
// buttons.
void MenuScreen::RegisterMethods(Methods<MenuScreen>& m) {
  m.Add("CrossbtnSound", &MenuScreen::CrossbtnSound);
  m.Add("PlaySound", &MenuScreen::PlaySound);
  m.Add("btn_Rate_Us", &MenuScreen::btn_Rate_Us);
  m.Add("MMPrivacyPolicy", &MenuScreen::MMPrivacyPolicy);
}

void SetActiveIfSet(const Ref<GameObject>& obj, bool active) {
  if (obj) obj->SetActive(active);
}
