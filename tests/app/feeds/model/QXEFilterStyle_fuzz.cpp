// Reads arbitrary bytes as a stored filter set and builds its article
// condition: no crash, and the statement text holds no quote (every value is bound).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/feeds/model/QXEFilterStyle.h"
#include "foundation/value/JSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = pf::jsonParse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed || !parsed->isDictionary()) return 0;
    auto set = lunvex::QXEFilterStyle::initWithStyleDictionary(parsed->asDictionary());
    for (std::int64_t kind : {0, 1, 2, 10, 20}) {
        auto fragment = set->dbLoadFilterConsider(kind);
        const std::string& sql = fragment.sql();
        if (std::count(sql.begin(), sql.end(), '\'') != 0) std::abort();
        if (static_cast<std::size_t>(std::count(sql.begin(), sql.end(), '?')) != fragment.values().size()) std::abort();
        (void)fragment.text();
    }
    (void)set->dbLoadMFilterValid();
    (void)set->dbLoadFilterEventList({0, 1, 3, 4, 5, 7, 11});
    auto again = lunvex::QXEFilterStyle::initWithStyleDictionary(set->dict());
    (void)again->hashString();
    return 0;
}
