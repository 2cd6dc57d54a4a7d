#include "app/accounts/store/db/CreateTableText.h"

#include <algorithm>

#include "foundation/text/Regex.h"
#include "foundation/text/Utf16.h"

namespace lunvex {
namespace create_table_text_detail {

std::string withName(const char* pattern, const std::string& name) {
    std::string out = pattern;
    const std::string word = name.empty() ? std::string("\\w+") : name;
    for (auto at = out.find("%@"); at != std::string::npos; at = out.find("%@", at + word.size()))
        out.replace(at, 2, word);
    return out;
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

struct Found {
    std::u16string text;
    std::vector<pf::RegexMatch> matches;
};

Found search(const std::string& text, const std::string& pattern) {
    Found f{pf::text::toUtf16(text), {}};
    if (auto rx = pf::Regex::compile(pattern))
        f.matches = rx->allMatches(f.text, 0, {0, static_cast<std::int64_t>(f.text.size())});
    return f;
}

std::optional<std::string> group(const Found& f, std::size_t index, std::size_t group = 1) {
    if (index >= f.matches.size()) return std::nullopt;
    pf::Range r = f.matches[index].range(group);
    if (!r.found()) return std::nullopt;
    return pf::text::toUtf8(std::u16string_view(f.text).substr(r.location, r.length));
}

// The pattern for the column's position in the list.
std::optional<std::string> patternFor(const std::string& prepared, const std::string& name) {
    auto columns = sqlite_sql_columns(prepared);
    if (!columns) return std::nullopt;
    auto at = std::find(columns->begin(), columns->end(), name);
    if (at == columns->end()) return std::nullopt;
    if (columns->size() == 1) return sqlite_single_column_regex(name);
    if (at == columns->begin()) return sqlite_first_column_regex(name);
    if (at + 1 == columns->end()) return sqlite_last_column_regex(name);
    return sqlite_middle_column_regex(name);
}

}  // namespace create_table_text_detail

namespace ctt = create_table_text_detail;

std::string sqlite_first_column_regex(const std::string& name) {
    return ctt::withName("[^(,)]+[(](\\s*[\"]{0,1}\\s*%@\\s*[\"]{0,1}\\s*[^,;]+,)", name);
}

std::string sqlite_single_column_regex(const std::string& name) {
    return ctt::withName("[^(,)]+[(](\\s*[\"]{0,1}\\s*%@\\s*[\"]{0,1}\\s*[^,;]*[^,;]\\s*)[)]\\s*[;]{0,1}", name);
}

std::string sqlite_middle_column_regex(const std::string& name) {
    return ctt::withName("(,\\s*[\"]{0,1}\\s*%@\\s*[\"]{0,1}\\s+[a-z]+\\s*[^,]*)\\s*,", name);
}

std::string sqlite_last_column_regex(const std::string& name) {
    return ctt::withName("(,\\s*[\"]{0,1}\\s*%@\\s*[\"]{0,1}\\s+[a-z]+\\s*[^,]*)\\s*[)]\\s*[;]{0,1}", name);
}

std::string sqlite_prepared_sql(const std::string& createText) {
    const char* space = " \t\r\n\f\v";
    auto first = createText.find_first_not_of(space);
    std::string out;
    if (first != std::string::npos) {
        auto last = createText.find_last_not_of(space);
        for (char c : createText.substr(first, last - first + 1))
            if (c != '\r' && c != '\t' && c != '\n') out += c;
    }
    return out + ";";
}

std::optional<std::vector<std::string>> sqlite_sql_columns(const std::string& createText) {
    auto found = ctt::search(createText, "[(,]\\s*[\"]{0,1}(\\w+)\\s*[\"]{0,1}\\s+\\w+");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < found.matches.size(); ++i)
        if (auto name = ctt::group(found, i)) names.push_back(*name);
    if (names.empty()) return std::nullopt;
    return names;
}

std::optional<std::string> sqlite_sql_columnFieldFromName(const std::string& createText, const std::string& name,
                                                          const std::string& type) {
    const std::string prepared = sqlite_prepared_sql(createText);
    auto pattern = ctt::patternFor(prepared, name);
    if (!pattern) return std::nullopt;
    auto found = ctt::search(prepared, *pattern);
    if (*pattern == sqlite_middle_column_regex(name)) {
        for (std::size_t i = 0; i < found.matches.size(); ++i) {
            auto field = ctt::group(found, i);
            if (field && (type.empty() || ctt::contains(*field, type))) return field;
        }
        return std::nullopt;
    }
    auto field = ctt::group(found, 0);
    if (field && !type.empty() && *pattern != sqlite_single_column_regex(name) && !ctt::contains(*field, type))
        return std::nullopt;
    return field;
}

std::optional<std::string> sqlite_sql_del_columnField(const std::string& createText, const std::string& name,
                                                      const std::string& type) {
    const std::string prepared = sqlite_prepared_sql(createText);
    auto pattern = ctt::patternFor(prepared, name);
    if (!pattern) return std::nullopt;
    auto found = ctt::search(prepared, *pattern);
    auto field = ctt::group(found, 0);
    if (!field || !ctt::contains(*field, name) || (!type.empty() && !ctt::contains(*field, type))) return std::nullopt;
    pf::Range r = found.matches[0].range(1);
    std::u16string cut = found.text;
    cut.erase(static_cast<std::size_t>(r.location), static_cast<std::size_t>(r.length));
    return pf::text::toUtf8(cut);
}

}  // namespace lunvex
