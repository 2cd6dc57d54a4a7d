#include "app/update/QXEDownloadRecords.h"

#include <algorithm>
#include <cctype>

namespace lunvex {

std::optional<std::string> QXWebURL::header(const std::string& name) const {
    if (!responseHeader) return std::nullopt;
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
        return t;
    };
    const std::string wanted = lower(name);
    for (const auto& key : responseHeader->keys()) {
        if (lower(key) != wanted) continue;
        const pf::Value& v = responseHeader->get(key);
        if (v.isString()) return v.asString();
        return v.description();
    }
    return std::nullopt;
}

void QXEDownloadCateInfo::addCount(std::int64_t n) {
    std::lock_guard lock(lock_);
    count += n;
}

void QXEDownloadCateInfo::addOutCount(std::int64_t n) {
    std::lock_guard lock(lock_);
    outCount += n;
}

std::int64_t QXEDownloadCateInfo::countValue() const {
    std::lock_guard lock(lock_);
    return count;
}

std::int64_t QXEDownloadCateInfo::outCountValue() const {
    std::lock_guard lock(lock_);
    return outCount;
}

void QXEDownloadCateInfo::addURL(std::vector<std::string>& list, const std::string& url) {
    std::lock_guard lock(lock_);
    list.push_back(url);
}

void QXEDownloadCateInfo::addItemInfo(const QXEDownloadItemInfoPtr& info) {
    std::lock_guard lock(lock_);
    infoList_.push_back(info);
}

std::vector<QXEDownloadItemInfoPtr> QXEDownloadCateInfo::infoList() const {
    std::lock_guard lock(lock_);
    return infoList_;
}

void QXEDownloadListInfo::addCounts(std::int64_t c, std::int64_t out, std::int64_t valid, std::int64_t outCategory,
                                    std::int64_t cat) {
    std::lock_guard lock(lock_);
    count += c;
    outCount += out;
    validcategory += valid;
    out_category += outCategory;
    category += cat;
}

std::int64_t QXEDownloadListInfo::countValue() const {
    std::lock_guard lock(lock_);
    return count;
}

std::int64_t QXEDownloadListInfo::outCountValue() const {
    std::lock_guard lock(lock_);
    return outCount;
}

void QXEDownloadListInfo::addDownloadCateInfo(const QXEDownloadCateInfoPtr& info) {
    {
        std::lock_guard lock(lock_);
        if (std::find(cates_.begin(), cates_.end(), info) != cates_.end()) return;
        cates_.push_back(info);
    }
    addToCateInfoList(info);
}

std::vector<QXEDownloadCateInfoPtr> QXEDownloadListInfo::downloadCateInfos() const {
    std::lock_guard lock(lock_);
    return cates_;
}

void QXEDownloadListInfo::upLastOutModel(const QXEModelPtr& model) {
    std::lock_guard lock(lock_);
    if (model) lastOutModel_ = model;
}

QXEModelPtr QXEDownloadListInfo::lastOutModel() const {
    std::lock_guard lock(lock_);
    return lastOutModel_;
}

bool QXEDownloadListInfo::resultSuccess() const {
    if (countValue() > 0) return true;
    for (const auto& cate : downloadCateInfos())
        for (const auto& info : cate->infoList())
            if (info->responseDataValid || info->responseCodeOk) return true;
    return false;
}

void QXEDownloadListInfo::resultOutSuccessInfos(const std::function<void(const QXEDownloadItemInfoPtr&)>& block) const {
    for (const auto& cate : downloadCateInfos())
        for (const auto& info : cate->infoList())
            if (info->outCount > 0) block(info);
}

void QXEDownloadListInfo::setEndLoadDateIfMissing(const pf::Date& date) {
    std::lock_guard lock(lock_);
    if (!endLoadDate) endLoadDate = date;
}

}  // namespace lunvex
