#pragma once
#include <functional>

namespace pf {
// A unit of work: no arguments, no result.
using Block = std::function<void()>;
}  // namespace pf
