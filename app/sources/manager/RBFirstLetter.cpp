#include "app/sources/manager/RBFirstLetter.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>

#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"

namespace lunvex {

namespace first_letter_detail {

bool isLetter(UChar32 c) { return u_islower(c) || u_isupper(c) || u_istitle(c); }

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Trims white space and line breaks of every script.
icu::UnicodeString trimmed(const std::string& title) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(title);
    int32_t b = 0, e = s.length();
    while (b < e && u_isUWhiteSpace(s.charAt(b))) ++b;
    while (e > b && u_isUWhiteSpace(s.charAt(e - 1))) --e;
    return icu::UnicodeString(s, b, e - b);
}

bool byTitle(const std::pair<std::string, RBFirstLetter::Row>& a, const std::pair<std::string, RBFirstLetter::Row>& b) {
    return a.first < b.first;
}

}  // namespace first_letter_detail

namespace fl = first_letter_detail;

std::optional<std::string> RBFirstLetter::pinyinFirstLetter(const std::string& title) {
    const icu::UnicodeString t = fl::trimmed(title);
    if (t.isEmpty()) return std::nullopt;
    // The first UTF-16 unit, as the letter sets see it.
    const UChar first = t.charAt(0);
    if (fl::isLetter(first)) return fl::utf8(icu::UnicodeString(first));
    // A surrogate half stands for its whole character (an emoji, a rare
    // ideograph) in the transliteration.
    const icu::UnicodeString character = t.tempSubString(0, U16_IS_LEAD(first) ? 2 : 1);
    const std::string original = fl::utf8(character);
    const std::string latin = yw::pinyin(original);
    if (latin.empty() || latin == original) return std::nullopt;
    const UChar head = icu::UnicodeString::fromUTF8(latin).charAt(0);
    if (!fl::isLetter(head)) return std::nullopt;
    return fl::utf8(icu::UnicodeString(head));
}

std::string RBFirstLetter::letterForTitle(const std::string& title) {
    if (title.empty()) return "#";
    auto letter = pinyinFirstLetter(title);
    if (!letter) return "#";
    icu::UnicodeString upper = icu::UnicodeString::fromUTF8(*letter);
    upper.toUpper();
    // One character whose first byte is A to Z: "ß" (upper "SS") and "É" go to "#".
    if (upper.countChar32() != 1) return "#";
    const std::string key = fl::utf8(upper);
    if (key.empty() || key[0] < 'A' || key[0] > 'Z') return "#";
    return key;
}

RBFirstLetter::RBFirstLetter(const std::vector<Row>& rss, const std::vector<Row>& header) {
    for (const auto& r : rss)
        if (r) inRssList_.push_back(r);
    updateHeader(header);
    rebuildLetters();
}

void RBFirstLetter::updateHeader(const std::vector<Row>& header) {
    std::vector<Row> rows;
    for (const auto& h : header)
        if (h) rows.push_back(h);
    auto it = std::find_if(sections_.begin(), sections_.end(),
                           [](const Section& s) { return s.first == kUITableViewIndexSearch; });
    if (rows.empty()) {
        if (it != sections_.end()) sections_.erase(it);
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        auto ia = a->dbIdString(), ib = b->dbIdString();
        return ia != ib ? ia < ib : a->title() < b->title();
    });
    // A replaced key keeps its place; a new one lands after what is there.
    if (it != sections_.end())
        it->second = std::move(rows);
    else
        sections_.emplace_back(kUITableViewIndexSearch, std::move(rows));
}

void RBFirstLetter::updateRssList(const std::vector<Row>& rss) {
    inRssList_.clear();
    for (const auto& r : rss)
        if (r) inRssList_.push_back(r);
    rebuildLetters();
}

void RBFirstLetter::addRssItem(const Row& row) {
    if (!row) return;
    inRssList_.push_back(row);
    rebuildLetters();
}

void RBFirstLetter::rebuildLetters() {
    // The header section stays; every letter section is made anew.
    std::vector<Section> kept;
    for (auto& s : sections_)
        if (s.first == kUITableViewIndexSearch) kept.push_back(std::move(s));
    sections_ = std::move(kept);
    if (inRssList_.empty()) return;
    std::map<std::string, std::vector<std::pair<std::string, Row>>> byLetter;
    std::vector<std::pair<std::string, Row>> others;
    for (const auto& r : inRssList_) {
        auto title = r->title();
        const std::string key = letterForTitle(title);
        (key == "#" ? others : byLetter[key]).emplace_back(std::move(title), r);
    }
    auto store = [this](const std::string& key, std::vector<std::pair<std::string, Row>>& rows) {
        std::stable_sort(rows.begin(), rows.end(), fl::byTitle);
        std::vector<Row> out;
        out.reserve(rows.size());
        for (auto& entry : rows) out.push_back(std::move(entry.second));
        sections_.emplace_back(key, std::move(out));
    };
    for (auto& [key, rows] : byLetter) store(key, rows);
    if (!others.empty()) store("#", others);
}

std::vector<std::string> RBFirstLetter::letterKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, _] : sections_) keys.push_back(key);
    return keys;
}

std::vector<RBFirstLetter::Row> RBFirstLetter::objectForKey(const std::string& key) const {
    for (const auto& [k, rows] : sections_)
        if (k == key) return rows;
    return {};
}

std::size_t RBFirstLetter::outDataSourceTotals() const {
    std::size_t n = 0;
    for (const auto& [_, rows] : sections_) n += rows.size();
    return n;
}

std::size_t RBFirstLetter::outDataSourceRssCount() const {
    std::size_t n = 0;
    for (const auto& [key, rows] : sections_)
        if (key != kUITableViewIndexSearch) n += rows.size();
    return n;
}

}  // namespace lunvex
