#include "app/sources/manager/RBFirstLetter.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"

namespace lunvex {

namespace first_letter_detail {

bool asciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The first UTF-8 character of s.
std::string firstCharacter(const std::string& s) {
    if (s.empty()) return {};
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    return s.substr(0, std::min(n, s.size()));
}

}  // namespace first_letter_detail

namespace fl = first_letter_detail;

std::string RBFirstLetter::letterForTitle(const std::string& title) {
    const std::string t = fl::trimmed(title);
    if (t.empty()) return "#";
    if (fl::asciiLetter(t[0])) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))));
    if (static_cast<unsigned char>(t[0]) < 0x80) return "#";
    // The transliterator is shared and kept: building one is costly.
    const std::string latin = fl::trimmed(yw::pinyin(fl::firstCharacter(t)));
    if (!latin.empty() && fl::asciiLetter(latin[0]))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(latin[0]))));
    return "#";
}

RBFirstLetter::RBFirstLetter(const std::vector<Row>& rss, const std::vector<Row>& header) {
    if (!header.empty()) {
        std::vector<Row> rows;
        for (const auto& h : header)
            if (h) rows.push_back(h);
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            auto ia = a->dbIdString(), ib = b->dbIdString();
            return ia != ib ? ia < ib : a->title() < b->title();
        });
        sections_.emplace_back(kUITableViewIndexSearch, std::move(rows));
    }
    std::map<std::string, std::vector<std::pair<std::string, Row>>> byLetter;
    for (const auto& r : rss) {
        if (!r) continue;
        auto title = r->title();
        byLetter[letterForTitle(title)].emplace_back(std::move(title), r);
        ++rssCount_;
    }
    auto add = [&](const std::string& key) {
        auto it = byLetter.find(key);
        if (it == byLetter.end()) return;
        std::stable_sort(it->second.begin(), it->second.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Row> rows;
        for (auto& [_, row] : it->second) rows.push_back(row);
        sections_.emplace_back(key, std::move(rows));
    };
    for (char c = 'A'; c <= 'Z'; ++c) add(std::string(1, c));
    add("#");
}

std::vector<std::string> RBFirstLetter::letterKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, _] : sections_) keys.push_back(key);
    return keys;
}

}  // namespace lunvex
