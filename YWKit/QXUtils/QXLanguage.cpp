#include "YWKit/QXUtils/QXLanguage.h"

#include <glib.h>

#include "foundation/defaults/UserDefaults.h"

namespace yw {

namespace {

// "pt_BR.UTF-8@euro" → "pt-BR"; "C" and "POSIX" are no languages.
std::string tagFromLocaleName(const std::string& name) {
    std::string n = name.substr(0, name.find_first_of(".@"));
    if (n.empty() || n == "C" || n == "POSIX") return "";
    for (char& c : n)
        if (c == '_') c = '-';
    return n;
}

std::optional<pf::Array> sessionLanguages() {
    pf::Array out;
    for (const gchar* const* names = g_get_language_names(); names && *names; ++names) {
        std::string tag = tagFromLocaleName(*names);
        if (tag.empty()) continue;
        bool seen = false;
        for (const auto& v : out) seen = seen || v.asString() == tag;
        if (!seen) out.emplace_back(tag);
    }
    if (out.empty()) return std::nullopt;
    // Most specific first, as the session lists them ("de_AT", "de").
    return out;
}

}  // namespace

std::optional<pf::Array> QXLanguage::getAllLanguages() {
    pf::Value v = pf::UserDefaults::standard()->objectForKey("AppleLanguages");
    if (v.isArray()) return v.asArray();
    return sessionLanguages();
}

std::string QXLanguage::getSystemLanguage() {
    auto list = getAllLanguages();
    if (!list || list->empty() || !(*list)[0].isString()) return "";
    return (*list)[0].asString();
}

}  // namespace yw
