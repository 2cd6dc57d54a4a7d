#include "foundation/value/UUID.h"

#include <glib.h>

#include <cctype>

namespace pf {

std::string uuidString() {
    gchar* raw = g_uuid_string_random();
    std::string out(raw);
    g_free(raw);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace pf
