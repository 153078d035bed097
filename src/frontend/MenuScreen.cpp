#include "frontend/MenuScreen.h"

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
  src->playOnAwake = false;
  srcBtnClick = src;
}

void MenuScreen::btn_Rate_Us() {
  const DeploymentSettings& d = DeploymentSettings::Current();
  if (d.storeAppDetailsUrl.empty() || d.packageId.empty()) {
    Debug::LogWarning("Rate: the deployment settings name no store page (storeAppDetailsUrl, packageId); nothing opened.");
    return;
  }
  OpenAddress::Open(OpenAddress::WithQuery(d.storeAppDetailsUrl, {{"id", d.packageId}}));
}

void MenuScreen::MMPrivacyPolicy() {
  const DeploymentSettings& d = DeploymentSettings::Current();
  if (d.privacyPolicyUrl.empty()) {
    Debug::LogWarning("Privacy policy: the deployment settings name no privacyPolicyUrl; nothing opened.");
    return;
  }
  OpenAddress::Open(d.privacyPolicyUrl);
}

void MenuScreen::RegisterMethods(Methods<MenuScreen>& m) {
  m.Add("CrossbtnSound", &MenuScreen::CrossbtnSound);
  m.Add("PlaySound", &MenuScreen::PlaySound);
  m.Add("btn_Rate_Us", &MenuScreen::btn_Rate_Us);
  m.Add("MMPrivacyPolicy", &MenuScreen::MMPrivacyPolicy);
}

void SetActiveIfSet(const Ref<GameObject>& obj, bool active) {
  if (obj) obj->SetActive(active);
}
