#include "YWKit/Category/NS_Category/NSString+EXCN.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "foundation/files/Bundle.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace yw {

namespace {

struct ScriptTable {
    std::unordered_map<char16_t, char16_t> toTrad;
    std::unordered_map<char16_t, char16_t> toSimple;
};

const ScriptTable& table() {
    static const ScriptTable t = [] {
        ScriptTable t;
        auto path = pf::Bundle::main().pathForResource("hans_hant", "txt", "text");
        std::ifstream in(path.value_or(""));
        std::string simple, trad;
        if (!path || !std::getline(in, simple) || !std::getline(in, trad)) {
            pf::log::write("script conversion table missing; texts pass unchanged");
            return t;
        }
        std::u16string s = pf::text::toUtf16(simple), r = pf::text::toUtf16(trad);
        if (s.size() != r.size()) {
            pf::log::write("script conversion table lines differ in length; ignored");
            return t;
        }
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == u' ') continue;
            t.toTrad.emplace(s[i], r[i]);  // emplace keeps the first position
            t.toSimple.emplace(r[i], s[i]);
        }
        return t;
    }();
    return t;
}

std::string convert(std::string_view s, const std::unordered_map<char16_t, char16_t>& map) {
    if (s.empty()) return "";
    std::u16string u = pf::text::toUtf16(s);
    for (auto& c : u) {
        auto it = map.find(c);
        if (it != map.end()) c = it->second;
    }
    return pf::text::toUtf8(u);
}

}  // namespace

std::string toTrad(std::string_view s) { return convert(s, table().toTrad); }
std::string toSimple(std::string_view s) { return convert(s, table().toSimple); }

bool containsHZ(std::string_view s) {
    for (char16_t c : pf::text::toUtf16(s))
        if (c > 0x4E00 && c < 0x9FFF) return true;
    return false;
}

}  // namespace yw
