#pragma once
// The plug-in centre's view of the network, answered from the shell's
// recorded network check. Installed once at start-up; thread-safe.
namespace lunvex {

void installSiteNetworkState();

}  // namespace lunvex
