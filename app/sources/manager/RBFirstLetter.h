#pragma once
// RBFirstLetter: rows of a source list grouped under the first letter of
// their titles (A to Z, then "#") for an indexed list, with header rows first
// under the index's search key. A title that starts with a Chinese character
// groups under the first letter of its Mandarin transliteration; any other
// first letter outside A to Z (accented, Greek, Cyrillic) and every digit,
// symbol or emoji groups under "#". The rebuilds transliterate through one
// shared transliterator. One grouping is built and changed by one thread at
// a time; a finished grouping may be read from any thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex {

// The section key of the header rows (the index draws it as a magnifier).
inline constexpr const char* kUITableViewIndexSearch = "{search}";

class RBFirstLetter {
public:
    using Row = std::shared_ptr<RBRssBaseProtocol>;
    using Section = std::pair<std::string, std::vector<Row>>;

    RBFirstLetter() = default;
    RBFirstLetter(const std::vector<Row>& rss, const std::vector<Row>& header);

    // The header section becomes the rows by id (title on equal ids); none removes it.
    void updateHeader(const std::vector<Row>& header);
    // Keeps the header section and rebuilds the letters from rss.
    void updateRssList(const std::vector<Row>& rss);
    // Keeps the header section and rebuilds the letters with row added.
    void addRssItem(const Row& row);

    // One entry per section, in display order.
    const std::vector<Section>& outDataSource() const { return sections_; }
    // The section keys in the same order (the index titles).
    std::vector<std::string> letterKeys() const;
    // A copy of a section's rows; empty when the key is absent.
    std::vector<Row> objectForKey(const std::string& key) const;
    // Rows of all sections, header rows included.
    std::size_t outDataSourceTotals() const;
    // Rows under every key but the header key.
    std::size_t outDataSourceRssCount() const;
    // Every source row given so far, in the order given.
    const std::vector<Row>& inRssList() const { return inRssList_; }

    // The index letter of a title, not yet upper-cased: its first character
    // when that is a letter of any script, else the first letter of the
    // character's Mandarin transliteration (diacritics stripped); none for
    // digits, symbols, emoji, empty titles and untransliterable characters.
    static std::optional<std::string> pinyinFirstLetter(const std::string& title);
    // The section key of a title: "A" to "Z" or "#".
    static std::string letterForTitle(const std::string& title);

private:
    void rebuildLetters();
    std::vector<Section> sections_;
    std::vector<Row> inRssList_;
};

}  // namespace lunvex
