#pragma once
// Helpers shared by the tests.
#include <filesystem>
#include <functional>
#include <string>

namespace lunvex::test {

// The private LUNVEX_HOME folder of this test program (made fresh at start).
const std::filesystem::path& homeDir();
// A new empty folder under homeDir().
std::filesystem::path makeTempDir(const std::string& prefix = "t");
// Runs the main loop until pred is true or timeout seconds pass.
bool waitFor(const std::function<bool()>& pred, double timeoutSeconds = 5.0);
// Runs call on a thread of its own and waits up to timeout seconds for it.
// Answers "hung" when it did not return, "returned" when it returned, else the
// what() of the std::exception it threw ("?" for anything else).
std::string callOutcomeWithin(const std::function<void()>& call, double timeoutSeconds = 1.0);
// The source tree (for fixtures), from LUNVEX_SOURCE_DIR.
std::filesystem::path sourceDir();

}  // namespace lunvex::test
