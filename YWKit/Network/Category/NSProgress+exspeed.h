#pragma once
// Speed readings of a progress object, from the throughput sample the
// session layer keeps in its user info.
#include <string>

#include "YWKit/Network/Client/Progress.h"

namespace yw {

// Bytes per second; 0 when there is no sample or it is not above 0.
double currentSpeed(const Progress& progress);
// "0B/s" without speed, otherwise e.g. "2.0KB/s".
std::string currentSpeedStr(const Progress& progress);

}  // namespace yw
