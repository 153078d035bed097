/*
 * Answers from the first source that applies, in this order: the forced-offline flag or setting,
 * then the test override, then the interface list, which is asked through the tape.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/net/NetworkTape.h"
#include "platform/store/DeploymentSettings.h"

namespace sf {

bool Reachability::HasActiveInterface() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // getifaddrs can list an interface without an address, so the pointer is checked before the
    // family is read.
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return found;
}

NetworkReachability Reachability::State() {
  if (forcedOffline_ || DeploymentSettings::Current().forceOffline) return NetworkReachability::NotReachable;
  // Placed after the forced-offline check, so an override of 1 still gives NotReachable when
  // offline is forced.
  if (testOverride_ != 0)
    return testOverride_ > 0 ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
  // The system's answer is the session's to record, or a replay's to give back.
  return NetworkTape::Reachable(HasActiveInterface) ? NetworkReachability::ViaLocalAreaNetwork
                                                    : NetworkReachability::NotReachable;
}

}  // namespace sf
