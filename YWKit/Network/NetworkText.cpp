#include "YWKit/Network/NetworkText.h"

#include <glib.h>

namespace yw {

std::string base64Line(std::string_view bytes) {
    if (bytes.empty()) return {};
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string out = b64;
    g_free(b64);
    return out;
}

}  // namespace yw
