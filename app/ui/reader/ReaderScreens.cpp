#include "app/ui/reader/ReaderScreens.h"

#include "app/shell/router/RBRouter.h"
#include "app/ui/reader/fonts/FontsManager.h"

namespace lunvex::ui {

void registerReaderScreens() {
    // The font chooser lists the reader's fonts from the start.
    reader::FontsManager::sharedFontsManager();
}

}  // namespace lunvex::ui
