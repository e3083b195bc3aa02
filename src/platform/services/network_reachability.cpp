/*
 * Scans the system's interface list and stops at the first match; if the list cannot be fetched,
 * the answer is no connection.
 */
#include "platform/services/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace kb {

bool nonLoopbackInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    // ifa_addr may be null for an interface without an address.
    up = i->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace kb
