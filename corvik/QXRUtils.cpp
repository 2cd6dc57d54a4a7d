#include "corvik/QXRUtils.h"

#include <cstdlib>
#include <mutex>

namespace corvik {

namespace {

std::mutex g_mutex;
std::optional<std::vector<std::string>> g_override;

std::string stripLocale(std::string name) {
    std::size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos) name.erase(cut);
    return name;
}

std::vector<std::string> fromEnvironment() {
    std::vector<std::string> out;
    const char* list = std::getenv("LANGUAGE");
    if (list && *list) {
        std::string all(list);
        std::size_t start = 0;
        while (start <= all.size()) {
            std::size_t colon = all.find(':', start);
            std::string entry = stripLocale(all.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (!entry.empty()) out.push_back(entry);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        if (!out.empty()) return out;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            std::string entry = stripLocale(v);
            if (!entry.empty()) out.push_back(entry);
            return out;
        }
    }
    return out;
}

bool beginsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<std::string> preferredLanguages() {
    // TODO: read the user default "AppleLanguages" first once the platform has user defaults.
    {
        std::lock_guard lk(g_mutex);
        if (g_override) return *g_override;
    }
    return fromEnvironment();
}

void setPreferredLanguages(std::optional<std::vector<std::string>> languages) {
    std::lock_guard lk(g_mutex);
    g_override = std::move(languages);
}

bool IsRTLLanguage() {
    std::vector<std::string> languages = preferredLanguages();
    if (languages.empty()) return false;
    const std::string& first = languages.front();
    if (first == "ar" || first == "he") return true;
    for (const char* prefix : {"ar-", "he-", "ar_", "he_"})
        if (beginsWith(first, prefix)) return true;
    return false;
}

}  // namespace corvik
