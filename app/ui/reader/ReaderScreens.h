#pragma once
// The reading views (the article reader, its page template, the reader fonts and the document viewer pages): the screens this library gives the router, registered by
// class name before the first window opens. Main thread only.

namespace lunvex::ui {

void registerReaderScreens();

}  // namespace lunvex::ui
