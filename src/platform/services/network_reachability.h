// Whether the device has any network connection: a non-loopback interface that is up.
#pragma once

namespace kb {

bool nonLoopbackInterfaceUp();

}  // namespace kb
