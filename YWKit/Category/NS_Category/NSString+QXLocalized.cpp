#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "foundation/files/Bundle.h"
#include "foundation/log/Log.h"

namespace yw {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultTable = "Localizable";

// POSIX locale name → our language folder name; empty for "C"/"POSIX".
std::string languageFromLocale(std::string_view name) {
    std::string n(name.substr(0, name.find_first_of(".@")));
    if (n.empty() || n == "C" || n == "POSIX") return {};
    for (char& c : n) {
        if (c == '_') c = '-';
    }
    std::string base = n.substr(0, n.find('-'));
    if (base == "zh") {
        std::string region = n.size() > 3 ? n.substr(3) : "";
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant") return "zh-Hant";
        return "zh-Hans";
    }
    return base;
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> out;
    auto add = [&](const std::string& lang) {
        if (!lang.empty()) out.push_back(lang);
    };
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string list(v);
        std::size_t from = 0;
        while (from <= list.size()) {
            std::size_t colon = list.find(':', from);
            add(languageFromLocale(std::string_view(list).substr(from, colon == std::string::npos ? std::string::npos : colon - from)));
            if (colon == std::string::npos) break;
            from = colon + 1;
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(var); v && *v) {
            add(languageFromLocale(v));
            break;  // the first one set decides, as the C library does
        }
    }
    return out;
}

fs::path tablePath(const std::string& folder, const std::string& lang, std::string_view table) {
    fs::path base = fs::path(folder) / "localization";
    if (table.empty() || table == kDefaultTable) return base / (lang + ".json");
    return base / lang / (std::string(table) + ".json");
}

using Table = std::unordered_map<std::string, std::string>;

// Tables read once per file and modification time.
class TableCache {
public:
    std::shared_ptr<const Table> get(const fs::path& path) {
        std::error_code ec;
        auto stamp = fs::last_write_time(path, ec);
        if (ec) return nullptr;
        std::lock_guard lock(mutex_);
        auto it = tables_.find(path.string());
        if (it != tables_.end() && it->second.stamp == stamp) return it->second.table;
        auto table = std::make_shared<Table>();
        try {
            std::ifstream in(path);
            nlohmann::json j = nlohmann::json::parse(in);
            for (auto e = j.begin(); e != j.end(); ++e) {
                if (e.value().is_string()) (*table)[e.key()] = e.value().get<std::string>();
            }
        } catch (const std::exception& e) {
            pf::log::write("localization table " + path.string() + " unreadable: " + e.what());
        }
        tables_[path.string()] = {stamp, table};
        return table;
    }

private:
    struct Entry {
        fs::file_time_type stamp;
        std::shared_ptr<const Table> table;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> tables_;
};

TableCache& cache() {
    static TableCache* c = new TableCache();
    return *c;
}

std::string chooseLanguage(const std::string& folder) {
    for (const std::string& lang : preferredLanguages()) {
        std::error_code ec;
        if (fs::exists(tablePath(folder, lang, kDefaultTable), ec)) return lang;
    }
    return "en";
}

std::string lookup(std::string_view key, std::string_view table) {
    const std::string folder = pf::Bundle::mainResourceFolder();
    auto t = cache().get(tablePath(folder, chooseLanguage(folder), table));
    if (t) {
        auto it = t->find(std::string(key));
        if (it != t->end()) return it->second;
    }
    return std::string(key);
}

}  // namespace

std::string localized(std::string_view key) { return lookup(key, kDefaultTable); }
std::string l(std::string_view key) { return localized(key); }
std::string localizedFromTable(std::string_view key, std::string_view table) { return lookup(key, table); }
std::string currentLocalizationLanguage() { return chooseLanguage(pf::Bundle::mainResourceFolder()); }

}  // namespace yw
