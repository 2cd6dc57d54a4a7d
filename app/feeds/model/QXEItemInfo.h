#pragma once
// QXEItemInfo: what one source's download did in a refresh run, as the news
// database records it (one uprecord_request row). The update engine fills it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/value/Date.h"

namespace lunvex {

struct QXEItemInfo {
    OptInt cateid;
    OptText name;
    OptText cateval;
    OptText r_name;
    OptText r_url;
    std::int64_t count = 0;
    std::int64_t outCount = 0;
    std::optional<pf::Date> startLoadDate;
    std::optional<pf::Date> endLoadDate;
};
using QXEItemInfoPtr = std::shared_ptr<QXEItemInfo>;

}  // namespace lunvex
