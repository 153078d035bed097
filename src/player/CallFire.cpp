/*
 * Sets or clears one flag; the shots themselves come from HeroWeapon::Update, which polls it.
 */
#include "player/CallFire.h"

#include "player/HeroWeapon.h"

void CallFire::StartShot() {
  if (HeroWeapon::Instance) HeroWeapon::Instance->fire = true;
}

void CallFire::StopShot() {
  if (HeroWeapon::Instance) HeroWeapon::Instance->fire = false;
}
