#pragma once
// The source list screens (home, feeds, folders, adding feeds, the feed preview, the picker and the OPML import screens): the screens this library gives the router, registered by
// class name before the first window opens. Main thread only.

namespace lunvex::ui {

void registerSourceScreens();

}  // namespace lunvex::ui
