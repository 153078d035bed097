#pragma once
// Base of the death handlers: any behaviour on a dying object that answers the message "OnDead"
// (sent by DamageManager with the killer, or none). The base does nothing; EnemyDead scores.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class FlightOnDead : public sf::BehaviourOf<FlightOnDead> {
public:
  /// Called through "OnDead"; `killer` is the package's owner, or none.
  virtual void OnDead(const sf::Ref<sf::GameObject>& killer);

  static void RegisterMethods(sf::Methods<FlightOnDead>& m) {
    m.Add("OnDead", &FlightOnDead::OnDeadMessage);
  }

private:
  // The message thunk calls the virtual, so derived handlers take "OnDead" without registering.
  void OnDeadMessage(const sf::Ref<sf::GameObject>& killer) { OnDead(killer); }
};
