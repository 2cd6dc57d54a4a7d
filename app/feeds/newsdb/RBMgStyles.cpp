#include "app/feeds/newsdb/RBMgStyles.h"

#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/value/JSON.h"

namespace lunvex {

RBMgStylesPtr RBMgStyles::DBInit(const std::shared_ptr<QXNewsManager>& manager) {
    auto s = std::make_shared<RBMgStyles>(manager);
    if (manager && manager->existMGKV(kStoreKey))
        if (auto text = manager->getMGKV(kStoreKey))
            if (auto d = jsonDictionaryFromText(*text)) {
                s->subUpdateDictionary(*d);
                s->updateHash(QXEItStyles::MD5String(*text));
            }
    return s;
}

void RBMgStyles::subUpdateDictionary(const pf::Dictionary& d) {
    auto take = [&](const char* key) -> OptText { return d.get(key).isString() ? OptText(d.get(key).asString()) : std::nullopt; };
    lastSessionId_ = take("lsi");
    lastSessionAggId_ = take("lsai");
    lastUpdatedId_ = take("lsui");
}

pf::Dictionary RBMgStyles::willStyles() const {
    std::lock_guard lk(locker_);
    pf::Dictionary d = QXEItStyles::willStyles();
    if (lastSessionId_) d.set("lsi", *lastSessionId_);
    if (lastSessionAggId_) d.set("lsai", *lastSessionAggId_);
    if (lastUpdatedId_) d.set("lsui", *lastUpdatedId_);
    return d;
}

void RBMgStyles::setLastSessionId(const OptText& id) {
    if (id == lastSessionId_) return;
    lastSessionId_ = id;
    setLchanged(lchanged() + 1);
}

void RBMgStyles::setLastSessionAggId(const OptText& id) {
    if (id == lastSessionAggId_) return;
    lastSessionAggId_ = id;
    setLchanged(lchanged() + 1);
}

void RBMgStyles::setLastUpdatedId(const OptText& id) {
    if (id == lastUpdatedId_) return;
    lastUpdatedId_ = id;
    setLchanged(lchanged() + 1);
}

std::int64_t RBMgStyles::lchanged() const {
    std::lock_guard lk(locker_);
    return lchanged_;
}

void RBMgStyles::setLchanged(std::int64_t value) {
    std::lock_guard serial(monitor_);
    {
        std::lock_guard lk(locker_);
        if (value == lchanged_) return;
        lchanged_ = value;
    }
    if (value > 5) updateToTodayWidget();
}

void RBMgStyles::updateToTodayWidget() {
    std::lock_guard lk(locker_);
    if (lchanged_ > 0) lchanged_ = 0;
}

void RBMgStyles::pushToAddedQueue(const std::vector<QXEModelPtr>& models) {
    if (models.empty()) return;
    std::lock_guard lk(locker_);
    auto gone = [](const QXEModelPtr& m) { return !m || m->browsed() || m->deleted(); };
    lastAddedModesList_.erase(std::remove_if(lastAddedModesList_.begin(), lastAddedModesList_.end(), gone),
                              lastAddedModesList_.end());
    if (models.size() < 7) {
        lastAddedModesList_.insert(lastAddedModesList_.end(), models.begin(), models.end());
    } else {
        lastAddedModesList_.assign(models.end() - 6, models.end());
    }
    ++queueChanged_;
    queueLastChangedDate_ = pf::Date::now();
}

std::vector<QXEModelPtr> RBMgStyles::popLocked(std::int64_t n) {
    std::vector<QXEModelPtr> out;
    if (n < 0) return out;
    while (!lastAddedModesList_.empty() && static_cast<std::int64_t>(out.size()) < n) {
        auto m = lastAddedModesList_.front();
        lastAddedModesList_.erase(lastAddedModesList_.begin());
        if (m && !m->browsed() && !m->deleted()) out.push_back(m);
    }
    if (queueChanged_ > 0) --queueChanged_;
    return out;
}

std::vector<QXEModelPtr> RBMgStyles::popFromAddedQueue(std::int64_t n) {
    std::lock_guard lk(locker_);
    return popLocked(n);
}

void RBMgStyles::popAddedQueue() {
    std::lock_guard lk(locker_);
    lastAddedModesList_.clear();
    queueChanged_ = 0;
}

void RBMgStyles::updateModesToTodayWidget() {
    std::lock_guard lk(locker_);
    if (queueChanged_ <= 0) return;
    if (pf::Date::now().secondsSince1970 - queueLastChangedDate_.secondsSince1970 > 108000) {
        popLocked(100);
        queueChanged_ = 0;
    } else {
        queueChanged_ = 0;
        popLocked(6);
    }
}

std::size_t RBMgStyles::queueCount() const {
    std::lock_guard lk(locker_);
    return lastAddedModesList_.size();
}

std::int64_t RBMgStyles::queueChanged() const {
    std::lock_guard lk(locker_);
    return queueChanged_;
}

void RBMgStyles::setQueueLastChangedDate(pf::Date d) {
    std::lock_guard lk(locker_);
    queueLastChangedDate_ = d;
}

void RBMgStyles::cleanCache() {
    updateToTodayWidget();
    updateModesToTodayWidget();
    popAddedQueue();
}

void RBMgStyles::saveToDB() {
    OptText text = stylesString();
    OptText hash = text ? OptText(QXEItStyles::MD5String(*text)) : std::nullopt;
    if (hash != lastStyleHash && manager_) {
        if (manager_->setMGKV(kStoreKey, text)) updateHash(hash);
    }
    updateToTodayWidget();
    updateModesToTodayWidget();
}

}  // namespace lunvex
