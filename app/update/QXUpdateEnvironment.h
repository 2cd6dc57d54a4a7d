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

// Whether cellular rules apply: a recorded cellular connection, or a network
// that the system reports as metered.
bool qxUpdateIsCellular();
// Whether Wi-Fi (or a wired, unmetered network) is recorded.
bool qxUpdateHaveWiFi();
// Replaces the metered test (an empty function restores the network monitor).
void setQXUpdateMeteredTest(std::function<bool()> test);

}  // namespace lunvex
