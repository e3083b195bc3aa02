/*
 * Asks the browser, or the system's interface list, whether a connection exists; nothing is sent,
 * so true does not promise that any server answers.
 */
#include "platform/services/network_reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

namespace kb {

#ifdef __EMSCRIPTEN__

// In a browser: what the browser knows of its connection.
bool nonLoopbackInterfaceUp() {
  return EM_ASM_INT({ return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0; }) != 0;
}

#else

bool nonLoopbackInterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    // An interface may have no address, hence the ifa_addr test. The first match ends the loop.
    up = i->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

#endif

}  // namespace kb
