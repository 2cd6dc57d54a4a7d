#pragma once
// pf::log: the platform's console log. Every line goes to standard error and
// to a daily rolling file (at most seven days kept) in Library/Logs/Lunvex.
// Lines pass through redact() first (LogRedaction.h). Thread-safe.
#include <cstdint>
#include <functional>
#include <string>

namespace pf::log {

void write(const std::string& message);

// The file today's lines go to (the folder is made on first use).
std::string currentFilePath();

// Extra receivers of every line (tests, the in-app console).
using Sink = std::function<void(const std::string& message)>;
std::uint64_t addSink(Sink sink);
void removeSink(std::uint64_t token);

}  // namespace pf::log
