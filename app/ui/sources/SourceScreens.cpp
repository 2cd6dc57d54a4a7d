#include "app/ui/sources/SourceScreens.h"

#include "app/shell/router/RBRouter.h"

namespace lunvex::ui {

void registerSourceScreens() {}

}  // namespace lunvex::ui
