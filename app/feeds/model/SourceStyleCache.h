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
    // starts with "baca" (cellular downloads allowed) set to allowsCellular.
    // Without styles it answers what is cached, if anything.
    QXEItStylesPtr styles(bool hasStyles, const std::string& sourceId, bool allowsCellular);
    // The row's configuration part, made and stored when missing.
    QXEItConfigStylesPtr configStyles(bool hasStyles, const std::string& sourceId, bool allowsCellular);
    // Writes the configuration part back into its row.
    void saveConfigStyles();
    // Forgets both, so the next call reads the database again.
    void clean();

private:
    std::mutex mutex_;
    QXEItStylesPtr styles_;
    QXEItConfigStylesPtr configStyles_;
};

}  // namespace lunvex
