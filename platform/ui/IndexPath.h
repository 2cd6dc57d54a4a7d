#pragma once
// pf::ui::IndexPath: a section and a row (or item) of a table or collection.
#include <compare>
#include <cstdint>

namespace pf::ui {

struct IndexPath {
    long section = 0;
    long row = 0;
    long item() const { return row; }
    static IndexPath make(long row, long section) { return {section, row}; }
    auto operator<=>(const IndexPath&) const = default;
};

}  // namespace pf::ui
