#include "YWKit/QXUtils/QXQueueLabel.h"

#include "foundation/value/UUID.h"

namespace yw {

std::string QXNewUUIDString() { return pf::uuidString(); }

std::string QXQueueLabelWithUUID(const std::string& prefix) { return prefix + QXNewUUIDString(); }

}  // namespace yw
