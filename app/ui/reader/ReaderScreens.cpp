#include "app/ui/reader/ReaderScreens.h"

#include "app/shell/router/RBRouter.h"

namespace lunvex::ui {

void registerReaderScreens() {}

}  // namespace lunvex::ui
