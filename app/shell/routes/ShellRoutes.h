#pragma once
// The router's hooks into the screen libraries, which sit above the shell:
// the home screen's search, the add options of the application's own feed
// URLs and the reading views' read models. The program installs them once,
// before its first window.
namespace lunvex::shell {

void installShellRoutes();

}  // namespace lunvex::shell
