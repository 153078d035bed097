#pragma once
// Whether the kernel lets this process open datagram ICMP sockets (net.ipv4.ping_group_range):
// ping tests check the answered path where it is allowed and the never-done path where not.
#include <unistd.h>

#include <fstream>

namespace sf::test {

inline bool IcmpDatagramAllowed() {
  std::ifstream in("/proc/sys/net/ipv4/ping_group_range");
  long lo = 1, hi = 0;
  if (!(in >> lo >> hi)) return false;
  gid_t groups[256];
  int n = ::getgroups(256, groups);
  auto inRange = [&](gid_t g) { return static_cast<long>(g) >= lo && static_cast<long>(g) <= hi; };
  if (inRange(::getegid())) return true;
  for (int i = 0; i < n; ++i)
    if (inRange(groups[i])) return true;
  return false;
}

}  // namespace sf::test
