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

bool QXEDownloadItemInfo::resultSuccess() const {
    return responseCodeOk || responseDataValid || count > 0 || outCount > 0 || saveCount > 0 || resulstIgnore;
}

pf::Dictionary QXEDownloadItemInfo::exportInformation() const {
    pf::Dictionary d;
    d.set("responseCodeOk", pf::Value(responseCodeOk));
    d.set("responseDataValid", pf::Value(responseDataValid));
    d.set("cancelled", pf::Value(cancelled));
    d.set("saveSuccess", pf::Value(saveSuccess));
    d.set("resulstIgnore", pf::Value(resulstIgnore));
    d.set("count", pf::Value(count));
    d.set("outCount", pf::Value(outCount));
    d.set("saveCount", pf::Value(saveCount));
    return d;
}

void QXEDownloadCateInfo::addItemInfo(const QXEDownloadItemInfoPtr& info) {
    if (!info) return;
    std::lock_guard lock(lock_);
    if (std::find(infoList_.begin(), infoList_.end(), info) == infoList_.end()) infoList_.push_back(info);
}

void QXEDownloadCateInfo::removeItemInfo(const QXEDownloadItemInfoPtr& info) {
    std::lock_guard lock(lock_);
    infoList_.erase(std::remove(infoList_.begin(), infoList_.end(), info), infoList_.end());
}

void QXEDownloadCateInfo::removeAllItemInfo() {
    std::lock_guard lock(lock_);
    infoList_.clear();
}

bool QXEDownloadCateInfo::resultSuccess() const {
    std::lock_guard lock(lock_);
    return std::any_of(infoList_.begin(), infoList_.end(), [](const auto& info) { return info && info->resultSuccess(); });
}

void QXEDownloadCateInfo::reset() {
    std::lock_guard lock(lock_);
    count = 0;
    outCount = 0;
    startLoadDate = pf::Date::now();
    endLoadDate.reset();
    urls.clear();
    outUrls.clear();
    unAllocUrls.clear();
    infoList_.clear();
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
    if (countValue() > 0 || outCountValue() > 0) return true;
    const auto cates = downloadCateInfos();
    return std::any_of(cates.begin(), cates.end(), [](const auto& cate) { return cate && cate->resultSuccess(); });
}

void QXEDownloadListInfo::removeItemInfo(const QXEDownloadItemInfoPtr& info) {
    for (const auto& cate : downloadCateInfos())
        if (cate) cate->removeItemInfo(info);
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
