#pragma once
// RBFirstLetter: rows of a source list grouped under the first letter of
// their titles (A to Z, then "#") for an indexed list, with header rows first
// under the index's search key. Chinese titles group under the first letter
// of their pinyin. Built once over the rows given; read from any thread.
#include <cstddef>
#include <memory>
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

    RBFirstLetter(const std::vector<Row>& rss, const std::vector<Row>& header);

    // One entry per section, in display order.
    const std::vector<Section>& outDataSource() const { return sections_; }
    // The section keys in the same order (the index titles).
    std::vector<std::string> letterKeys() const;
    // Rows under every key but the header key.
    std::size_t outDataSourceRssCount() const { return rssCount_; }

    // "A" to "Z" or "#" for a title.
    static std::string letterForTitle(const std::string& title);

private:
    std::vector<Section> sections_;
    std::size_t rssCount_ = 0;
};

}  // namespace lunvex
