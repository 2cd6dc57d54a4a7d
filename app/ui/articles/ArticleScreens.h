#pragma once
// The article list screens (feed, folder and filter-set lists, their paging, rows and actions, the flag lists): the screens this library gives the router, registered by
// class name before the first window opens. Main thread only.

namespace lunvex::ui {

void registerArticleScreens();

}  // namespace lunvex::ui
