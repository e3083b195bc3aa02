// Switches for developers' views of a running scene (`kerbside --gizmos`); off for players.
#pragma once

namespace kb {

struct DevelopmentView {
  bool gizmos = false;  // draw the markers scenes place for their designers
};

}  // namespace kb
