#pragma once
// QXSafeInteger: a 64-bit integer whose writes are guarded and reported.
#include <cstdint>
#include <memory>

#include "YWKit/QXUtils/QXSafeValue.h"

namespace yw {

class QXSafeInteger;
using QXSafeIntegerPtr = std::shared_ptr<QXSafeInteger>;

class QXSafeInteger : public QXSafeValue<QXSafeInteger, std::int64_t> {
public:
    // The value that means undefined; an ordinary value to every operation.
    static constexpr std::int64_t kUndefine = -9999999;
    using QXSafeValue::QXSafeValue;
    // A new integer holding kUndefine.
    static QXSafeIntegerPtr initWithUndefine() { return std::make_shared<QXSafeInteger>(kUndefine); }
};

}  // namespace yw
