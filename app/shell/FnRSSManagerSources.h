#pragma once
// The feed-reader function's side of the shared source manager: its life
// cycle flags. Thread-safe.
namespace lunvex::shell {

// The refresh runs know whether a window is in front.
void sourceManagerToForeground(bool foreground);
// No new refresh run starts once the program is ending.
void sourceManagerWillExit();

}  // namespace lunvex::shell
