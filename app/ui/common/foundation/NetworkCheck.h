#pragma once
// Network-check policy: the recorded network state ("af_netstatus",
// "af_net_checked", "cell_netstatus" in the user defaults, written by the
// shell) and shouldRequestNetResource, which refuses twice on a recorded
// loss of network and lets the third attempt through. Each object keeps its
// own two refusal counters; ask one object's policy from one queue at a time.
#include <cstdint>

#include "foundation/object/Object.h"

namespace lunvex {

bool qx_haveWiFi(const pf::Object& object);
bool qx_haveWWAN(const pf::Object& object);
bool qx_haveNet(const pf::Object& object);
bool qx_NetChecked(const pf::Object& object);
bool qx_NetOpen(const pf::Object& object);
bool qx_NetNoOpen(const pf::Object& object);

std::int64_t noDevMaxCheckCount(const pf::Object& object);
void setNoDevMaxCheckCount(pf::Object& object, std::int64_t count);
std::int64_t nonetMaxCheckCount(const pf::Object& object);
void setNonetMaxCheckCount(pf::Object& object, std::int64_t count);
std::int64_t requestNetCheckMaxCount(const pf::Object& object);

bool shouldRequestNetResource(pf::Object& object);

}  // namespace lunvex
