#include "YWKit/QXUtils/QXQueueLockerBase.h"

#include "foundation/value/UUID.h"

namespace yw {

QXQueueLockerBase::QXQueueLockerBase(const char* labelPrefix, const std::optional<std::string>& name,
                                     pf::DispatchQueue::Attr attr)
    : queue_(pf::DispatchQueue::create(std::string(labelPrefix) + (name ? *name : pf::uuidString()), attr)) {}

}  // namespace yw
