#pragma once
// Unique labels for the private queues of lockers, containers and timers.
#include <string>

namespace yw {

// A new UUID in its 36-character upper-case text form.
std::string QXNewUUIDString();
// prefix followed by a new UUID text ("com.qx_syn_array_ct_" + UUID).
std::string QXQueueLabelWithUUID(const std::string& prefix);

}  // namespace yw
