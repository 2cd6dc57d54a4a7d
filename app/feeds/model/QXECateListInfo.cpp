#include "app/feeds/model/QXECateListInfo.h"

#include <algorithm>

namespace lunvex {

void QXECateListInfo::addToCateInfoList(const QXECateInfoPtr& info) {
    if (!info) return;
    std::lock_guard lk(lock_);
    if (std::find(cateInfoList_.begin(), cateInfoList_.end(), info) == cateInfoList_.end())
        cateInfoList_.push_back(info);
}

void QXECateListInfo::removeFromCateInfoList(const QXECateInfoPtr& info) {
    std::lock_guard lk(lock_);
    cateInfoList_.erase(std::remove(cateInfoList_.begin(), cateInfoList_.end(), info), cateInfoList_.end());
}

std::vector<QXECateInfoPtr> QXECateListInfo::getCateInfoList() const {
    std::lock_guard lk(lock_);
    return cateInfoList_;
}

OptText QXECateListInfo::cateInfoListJSONString() const {
    pf::Array summaries;
    {
        std::lock_guard lk(lock_);
        for (const auto& info : cateInfoList_)
            if (auto s = info->cateURLInfo(); s && !s->empty()) summaries.emplace_back(std::move(*s));
    }
    if (summaries.empty()) return std::nullopt;
    return jsonTextOf(pf::Value(std::move(summaries)));
}

}  // namespace lunvex
