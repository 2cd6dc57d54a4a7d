#pragma once
// The clock and network facts the update engine decides with. Both read the
// live system unless a test installs its own answer; the answers may be asked
// from any thread.
#include <functional>

namespace lunvex {

// Seconds since 1970.
double qxUpdateNow();
// Replaces the clock (an empty function restores the system clock).
void setQXUpdateClock(std::function<double()> clock);

// The network state the shell records ("af_netstatus": 2 Wi-Fi, 1 cellular;
// "af_net_checked": it was checked at least once).
bool qxUpdateHaveNet();
bool qxUpdateNetChecked();
// Whether cellular rules apply: a recorded cellular connection, or a network
// that the system reports as metered.
bool qxUpdateIsCellular();
// Whether Wi-Fi (or a wired, unmetered network) is recorded.
bool qxUpdateHaveWiFi();
// Replaces the metered test (an empty function restores the network monitor).
void setQXUpdateMeteredTest(std::function<bool()> test);

}  // namespace lunvex
