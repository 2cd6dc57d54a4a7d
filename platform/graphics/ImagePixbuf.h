#pragma once
// The bridge from a gdk-pixbuf to pf::graphics::Image, for callers that
// decode with their own loader. Copies the pixels; the pixbuf stays the
// caller's. Any thread.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "graphics/Image.h"

namespace pf::graphics {

// Copies a pixbuf (RGB or RGBA, 8 bits) into RGBA rows without padding;
// a missing alpha channel reads as opaque.
Image imageFromPixbuf(GdkPixbuf* pixbuf, double scale);

}  // namespace pf::graphics
