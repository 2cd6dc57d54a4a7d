#pragma once
// The kinds of toast the source screens show: waiting (a spinner), success,
// information and failure.

namespace lunvex {

enum class RBToastKind { Wait, Success, Information, Failure };

}  // namespace lunvex
