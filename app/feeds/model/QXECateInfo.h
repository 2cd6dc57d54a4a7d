#pragma once
// QXECateInfo: what one category's downloads did in a refresh run, as the
// news database records it (one uprecord_category row).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/value/Date.h"
#include "foundation/value/Dictionary.h"

namespace lunvex {

struct QXECateInfo {
    OptInt cateid;
    OptText name;
    OptText cateval;
    // Final addresses of the sources that answered, of those that brought new
    // articles, and of requests whose response had no final address.
    std::vector<std::string> urls;
    std::vector<std::string> outUrls;
    std::vector<std::string> unAllocUrls;
    std::int64_t count = 0;
    std::int64_t outCount = 0;
    std::optional<pf::Date> startLoadDate;
    std::optional<pf::Date> endLoadDate;

    // The address summary of the category: "name" ("<name>_<value>") and the
    // three address lists; none without a name and a value.
    std::optional<pf::Dictionary> cateURLInfo() const;
};
using QXECateInfoPtr = std::shared_ptr<QXECateInfo>;

}  // namespace lunvex
