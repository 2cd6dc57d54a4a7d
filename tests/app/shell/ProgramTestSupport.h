#pragma once
// Running the program inside a gui test: it runs as "lunvex" until the test
// closes its windows and quits it.
#include "app/shell/AppBaseDelegate.h"

namespace lunvex::shell_test {

inline void closeAndQuit(lunvex::shell::AppBaseDelegate& delegate) {
    for (auto* w : delegate.windows()) w->close();
    delegate.quit();
}

inline int runProgram(lunvex::shell::AppBaseDelegate& delegate) {
    char name[] = "lunvex";
    char* argv[] = {name, nullptr};
    return delegate.run(1, argv);
}

}  // namespace lunvex::shell_test
