#pragma once
// What a shown GTK widget draws now, read back as an image (GTK backend,
// pf::ui internal). A widget that is not realized, or has no size, gives a
// null image.
#include <string>

#include "graphics/Image.h"

namespace pf::ui::gtk {

// `pngPath`, when given, also receives the rendering as a PNG file.
graphics::Image snapshotWidget(void* gtkWidget, const std::string& pngPath = {});

}  // namespace pf::ui::gtk
