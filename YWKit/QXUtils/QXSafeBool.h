#pragma once
// QXSafeBool: a boolean whose writes are guarded and reported, as QXSafeInteger.
#include <memory>

#include "YWKit/QXUtils/QXSafeValue.h"

namespace yw {

class QXSafeBool : public QXSafeValue<QXSafeBool, bool> {
public:
    using QXSafeValue::QXSafeValue;
};

using QXSafeBoolPtr = std::shared_ptr<QXSafeBool>;

}  // namespace yw
