#pragma once
// The Me tab's rows: sections of rows, each row with the destination it
// opens (flagType). Built fresh from a fixed table on every call.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/value/Value.h"

namespace lunvex::shell {

struct RSMyRowData {
    std::string title;
    std::string icon;  // image resource name
    std::string subTitle;
    std::int64_t flagType = -1;
};

struct RSMySectionData {
    std::string title;  // "" for a section without header text
    std::vector<RSMyRowData> rows;
    std::size_t count() const { return rows.size(); }

    // {"title", "list": [{"title", "flagType", "icon"}]}
    static RSMySectionData initWithDictionary(const pf::Dictionary& dictionary);
    static std::vector<RSMySectionData> BuilderMSDListFrom(const pf::Array& dictionaries);
    // The Me table; titles localised.
    static std::vector<RSMySectionData> TabMeVCDataSource();
};

}  // namespace lunvex::shell
