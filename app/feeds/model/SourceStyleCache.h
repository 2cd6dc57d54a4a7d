#pragma once
// The style row of a stored source (feed, folder or aggregate), read from the
// news database once and made on first use. Any thread.
#include <mutex>
#include <string>

#include "app/feeds/model/QXEItStyles.h"

namespace lunvex {

class SourceStyleCache {
public:
    // The row for sourceId, when the source has styles (hasStyles); a new row
    // starts with a default offline style whose cellular permission is
    // allowsCellular (that style is cached too).
    // Without styles it answers what is cached, if anything.
    QXEItStylesPtr styles(bool hasStyles, const std::string& sourceId, bool allowsCellular);
    // The row's configuration part, made and stored when missing.
    QXEItConfigStylesPtr configStyles(bool hasStyles, const std::string& sourceId, bool allowsCellular);
    // Writes the configuration part back into its row.
    void saveConfigStyles();
    // Forgets every cached part, so the next call reads the database again.
    void clean();

private:
    std::mutex mutex_;
    QXEItStylesPtr styles_;
    QXEItConfigStylesPtr configStyles_;

    // ==== the offline style and the filter set ====
public:
    // The row's part, made (a default offline style with the given cellular
    // permission; an empty filter set), stored and saved when missing.
    QXEItOfflineStylePtr olStyles(bool hasStyles, const std::string& sourceId, bool allowsCellular);
    QXEFilterStylePtr filterStyles(bool hasStyles, const std::string& sourceId, bool allowsCellular);
    // Write the cached part back into its row. Without a cached filter set,
    // saveWhenRowHasFilter saves the row when it still holds one.
    void saveOlStyles();
    void saveFilterStyles(bool saveWhenRowHasFilter = false);
    void cleanCacheFilterStyles();

private:
    QXEItOfflineStylePtr olStyles_;
    QXEFilterStylePtr filterStyles_;
};

}  // namespace lunvex
