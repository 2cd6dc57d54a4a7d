#pragma once
// QXECateListInfo: what a whole refresh run did, as the news database records
// it (one uprecord_all row). The category list is guarded by its own lock:
// the update engine adds to it from the queues of its run.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/feeds/model/QXECateInfo.h"
#include "app/feeds/model/QXEItemInfo.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/value/Date.h"

namespace lunvex {

class QXECateListInfo {
public:
    std::int64_t category = 0;
    std::int64_t validcategory = 0;
    std::int64_t out_category = 0;
    std::int64_t count = 0;
    std::int64_t outCount = 0;
    std::optional<pf::Date> startLoadDate;
    std::optional<pf::Date> endLoadDate;
    std::optional<pf::Date> cdate;
    // The category list of a stored run, as read back (set only when the
    // stored text is a JSON array).
    std::optional<pf::Array> cateInfoDbList;

    // Appends a category unless that very record is already in the list.
    void addToCateInfoList(const QXECateInfoPtr& info);
    void removeFromCateInfoList(const QXECateInfoPtr& info);
    std::vector<QXECateInfoPtr> getCateInfoList() const;
    // The JSON array of the address summaries of the categories that have
    // one, in list order; none when no category has one.
    OptText cateInfoListJSONString() const;

private:
    mutable std::mutex lock_;
    std::vector<QXECateInfoPtr> cateInfoList_;
};
using QXECateListInfoPtr = std::shared_ptr<QXECateListInfo>;

}  // namespace lunvex
