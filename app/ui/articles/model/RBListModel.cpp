#include "app/ui/articles/model/RBListModel.h"

#include <algorithm>

#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace list_model_detail {
const pf::CodingRegistration kRegistration("RBListModel", &RBListModel::initWithCoder);
}  // namespace list_model_detail

void RBListModel::encodeWithCoder(pf::Coder& coder) const {
    pf::Array list;
    for (const auto& m : sections_)
        if (m) list.push_back(pf::Value(std::static_pointer_cast<pf::Object>(m)));
    coder.encodeArray(list, "sections");
    coder.encodeInteger(preMoreCount_, "preMoreCount");
    coder.encodeInteger(nextMoreCount_, "nextMoreCount");
    coder.encodeInteger(loadSetPageSize, "loadSetPageSize");
    coder.encodeInteger(loadPrePageSize, "loadPrePageSize");
    coder.encodeInteger(loadNextPageSize, "loadNextPageSize");
    coder.encodeObject(moreMode_, "moreMode");
}

pf::ObjectPtr RBListModel::initWithCoder(pf::Coder& coder) {
    auto m = make();
    if (auto list = coder.decodeArrayOfObjects("sections"))
        for (const auto& v : *list)
            if (auto a = v.asObjectOf<QXEModel>()) m->sections_.push_back(a);
    if (coder.containsValueForKey("preMoreCount")) m->preMoreCount_ = coder.decodeInteger("preMoreCount");
    if (coder.containsValueForKey("nextMoreCount")) m->nextMoreCount_ = coder.decodeInteger("nextMoreCount");
    if (coder.containsValueForKey("loadSetPageSize")) m->loadSetPageSize = coder.decodeInteger("loadSetPageSize");
    if (coder.containsValueForKey("loadPrePageSize")) m->loadPrePageSize = coder.decodeInteger("loadPrePageSize");
    if (coder.containsValueForKey("loadNextPageSize")) m->loadNextPageSize = coder.decodeInteger("loadNextPageSize");
    if (coder.containsValueForKey("moreMode"))
        if (auto row = coder.decodeObject("moreMode").asObjectOf<RBNumberModel>()) m->setMoreMode(row);
    return m;
}

RBListModelPtr RBListModel::make() {
    auto m = std::make_shared<RBListModel>();
    m->setMoreMode(RBNumberModel::make());
    return m;
}

RBListModel::~RBListModel() {
    if (sourceToken_) pf::NotificationCenter::defaultCenter().removeObserver(sourceToken_);
}

void RBListModel::setMoreMode(RBNumberModelPtr mode) {
    moreMode_ = mode ? std::move(mode) : RBNumberModel::make();
    std::weak_ptr<pf::Object> weak = weak_from_this();
    const RBNumberModel* row = moreMode_.get();
    moreMode_->setStartDo([weak, row](RBNumberModel& sender, bool more) {
        auto self = std::static_pointer_cast<RBListModel>(weak.lock());
        // Only the row the model shows may start it.
        if (!self || &sender != row || self->moreMode_.get() != row) return false;
        return self->startRunUserAction(more);
    });
}

void RBListModel::setSource(std::shared_ptr<RBSourceItem> feed) {
    if (feed == source_) return;
    auto& center = pf::NotificationCenter::defaultCenter();
    if (sourceToken_) center.removeObserver(sourceToken_), sourceToken_ = 0;
    source_ = std::move(feed);
    if (!source_ || source_->dbIdString().size() < 2) return;
    auto record = source_->item();
    nextMoreCount_ = record ? record->nextMoreCount() : 0;
    moreMode_->setNextNumberValue(nextMoreCount_);
    std::weak_ptr<pf::Object> weak = weak_from_this();
    sourceToken_ = center.addObserver(kRBSourceItemNextCountChangedNotification, nullptr, nullptr,
                                      [weak](const pf::Notification& n) {
                                          if (auto self = std::static_pointer_cast<RBListModel>(weak.lock()))
                                              self->sourceMxOffsetChanged(n);
                                      });
}

void RBListModel::setAggregate(std::shared_ptr<RBRssProtocol> aggregate) {
    if (aggregate == aggregate_) return;
    aggregate_ = std::move(aggregate);
    std::int64_t count = 0;
    if (aggregate_ && source_)
        if (auto record = source_->item()) count = record->nextMoreCount();
    if (count != nextMoreCount_) {
        nextMoreCount_ = count;
        moreMode_->setNextNumberValue(count);
    }
}

void RBListModel::sourceMxOffsetChanged(const pf::Notification& n) {
    if (!aggregate_ || !source_) return;
    const pf::Value& object = n.userInfo.get("object");
    if (!object.isObject() || object.asObject().get() != static_cast<pf::Object*>(source_.get())) return;
    auto record = source_->item();
    const std::int64_t count = record ? record->nextMoreCount() : 0;
    corvik::QXDispatch::ASYN_Main([weak = weak_from_this(), count] {
        if (auto self = std::static_pointer_cast<RBListModel>(weak.lock())) self->setNextMoreCount(count);
    });
}

void RBListModel::setNextMoreCount(std::int64_t n) {
    if (n == nextMoreCount_) return;
    nextMoreCount_ = n;
    corvik::QXDispatch::ASYN_MainForce([weak = weak_from_this()] {
        if (auto self = std::static_pointer_cast<RBListModel>(weak.lock()))
            self->moreMode_->setNextNumberValue(self->nextMoreCount_);
    });
}

std::vector<pf::Value> RBListModel::dataSource() {
    std::vector<pf::Value> rows;
    rows.reserve(sections_.size() + 2);
    rows.emplace_back(shared_from_this());
    for (const auto& m : sections_) rows.emplace_back(std::static_pointer_cast<pf::Object>(m));
    rows.emplace_back(std::static_pointer_cast<pf::Object>(moreMode_));
    return rows;
}

OptInt RBListModel::headerNid() const {
    if (sections_.empty() || !sections_.front()->cacheDBObject()) return std::nullopt;
    return sections_.front()->cacheDBObject()->dbNid();
}

OptInt RBListModel::footerNid() const {
    if (sections_.empty() || !sections_.back()->cacheDBObject()) return std::nullopt;
    return sections_.back()->cacheDBObject()->dbNid();
}

bool RBListModel::useExtensionImages() const {
    if (!source_) return false;
    auto record = source_->item();
    if (!record) return false;
    auto styles = record->olStyles();
    return styles && styles->useExtractImage;
}

std::optional<std::vector<QXFConditionEntry>> RBListModel::filterList() {
    return otherLoaderMFilterConditionList ? otherLoaderMFilterConditionList(*this) : std::nullopt;
}

RBListModel::Models RBListModel::newModels(const Models& page) const {
    Models out;
    const bool images = useExtensionImages();
    for (const auto& m : page) {
        if (!m) continue;
        auto same = [&](const QXEModelPtr& o) { return o == m || o->isEqual(m.get()); };
        if (std::any_of(sections_.begin(), sections_.end(), same) || std::any_of(out.begin(), out.end(), same))
            continue;
        m->setUseExtensionImages(images);
        out.push_back(m);
    }
    return out;
}

RBRowRange RBListModel::_appendData(const Models& models) {
    if (appendData) return appendData(*this, models);
    RBRowRange r{dataCount() + 1, 0};
    sections_.insert(sections_.end(), models.begin(), models.end());
    return r;
}

void RBListModel::load(bool synchronous, Completion completion) {
    if (!moreMode_->tryBeginLoading()) {
        if (completion) completion(*this);
        return;
    }
    auto filter = filterList();
    pf::Dictionary info;
    info.set("force_new", pf::Value(std::int64_t(1)));
    Models page;
    std::int64_t before = -1, after = -1;
    bool answered = false;
    if (source_)
        source_->queryDBModels(static_cast<std::uint64_t>(std::max<long>(loadSetPageSize, 0)), std::nullopt, 0, false,
                               filter, info,
                               [&](const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t, Models& list,
                                   std::int64_t b, std::int64_t a, bool ran) {
                                   page = list;
                                   before = b, after = a, answered = ran;
                               });
    auto apply = [page, before, after, answered, completion](RBListModel& self) {
        auto fresh = self.newModels(page);
        if (!fresh.empty()) self._appendData(fresh);
        else if (self.noMoreData) self.noMoreData(self, false);
        if (answered) {
            self.preMoreCount_ = before;
            self.setNextMoreCount(after);
        }
        self.moreMode_->setLoading(false);
        if (completion) completion(self);
    };
    if (synchronous) {
        apply(*this);
        return;
    }
    corvik::QXDispatch::ASYN_MainForce([weak = weak_from_this(), apply] {
        if (auto self = std::static_pointer_cast<RBListModel>(weak.lock())) apply(*self);
    });
}

void RBListModel::reLoadListModelDataSource(Completion completion) { load(false, std::move(completion)); }

void RBListModel::prepareLoad() { load(true, {}); }

void RBListModel::asynRLoadListModelDataSource(Completion completion) {
    corvik::QXDispatch::ASYN_UIBg([weak = weak_from_this(), completion] {
        if (auto self = std::static_pointer_cast<RBListModel>(weak.lock())) self->reLoadListModelDataSource(completion);
    });
}

void RBListModel::asynLoadSectionMoreDataSource(MoreCompletion completion) {
    if (moreMode_->loading()) {
        if (completion) completion(*this, true, false, {0, 0}, false);
        return;
    }
    // The anchor and filter are read here, on the main thread that owns the rows.
    const OptInt anchor = footerNid();
    auto filter = filterList();
    corvik::QXDispatch::ASYN_UIBg([weak = weak_from_this(), completion, anchor, filter] {
        auto self = std::static_pointer_cast<RBListModel>(weak.lock());
        if (!self) return;
        if (!self->moreMode_->tryBeginLoading()) {
            corvik::QXDispatch::ASYN_MainForce([weak, completion] {
                auto me = std::static_pointer_cast<RBListModel>(weak.lock());
                if (me && completion) completion(*me, true, false, me->_insertStartRange(), false);
            });
            return;
        }
        pf::Dictionary info;
        info.set("force_new", pf::Value(std::int64_t(1)));
        Models page;
        std::int64_t after = -1;
        bool answered = false;
        if (self->source_)
            self->source_->queryDBModels(static_cast<std::uint64_t>(std::max<long>(self->loadNextPageSize, 0)), anchor,
                                         2, false, filter, info,
                                         [&](const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t, Models& list,
                                             std::int64_t, std::int64_t a, bool ran) {
                                             page = list;
                                             after = a;
                                             answered = !list.empty() || ran;
                                         });
        corvik::QXDispatch::ASYN_MainForce([weak, completion, page, after, answered] {
            auto me = std::static_pointer_cast<RBListModel>(weak.lock());
            if (!me) return;
            RBRowRange range = me->_insertStartRange();
            auto fresh = me->newModels(page);
            if (!fresh.empty()) range = me->_appendData(fresh);
            else if (answered && me->noMoreData) me->noMoreData(*me, false);
            bool countChanged = false;
            if (answered && after != me->nextMoreCount_) {
                me->setNextMoreCount(after);
                countChanged = true;
            }
            me->moreMode_->setLoading(false);
            if (completion) completion(*me, false, countChanged, range, answered);
        });
    });
}

bool RBListModel::startRunUserAction(bool more) {
    if (moreMode_->loading()) return false;
    if (more) {
        asynMoreLoadListModelDataSource([](RBListModel&, bool, bool, RBRowRange, bool) {});
        return true;
    }
    if (sections_.empty() && nextMoreCount_ != 0) {
        asynRLoadListModelDataSource([](RBListModel&) {});
        return true;
    }
    if (!moreMode_->tryBeginLoading()) return false;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    const bool started = source_ && source_->autoDownloadData(
        true, false, [](const RBRssPtr&) { return false; },
        [weak](const RBRssPtr&, bool, std::int64_t, std::int64_t added, const OptText&) {
            corvik::QXDispatch::ASYN_Main([weak, added] {
                auto self = std::static_pointer_cast<RBListModel>(weak.lock());
                if (!self) return;
                self->moreMode_->setLoading(false);
                if (added > 0) {
                    if (self->sections_.empty()) self->asynRLoadListModelDataSource([](RBListModel&) {});
                    else self->asynMoreLoadListModelDataSource([](RBListModel&, bool, bool, RBRowRange, bool) {});
                }
                if (self->sourceUpdateModes) self->sourceUpdateModes(*self, added);
            });
        });
    if (!started)
        pf::DispatchQueue::main()->after(1.0, [weak] {
            if (auto self = std::static_pointer_cast<RBListModel>(weak.lock())) self->moreMode_->setLoading(false);
        });
    return true;
}

bool RBListModel::sizeToFit() {
    if (loadSetPageSize <= 0 || dataCount() <= loadSetPageSize || !shouldSizeToFit) return false;
    std::weak_ptr<pf::Object> weak = weak_from_this();
    RemoveBlock remove = [weak](long location, long length) {
        auto self = std::static_pointer_cast<RBListModel>(weak.lock());
        if (!self || location == RBRowRange::kNotFound || length == RBRowRange::kNotFound || length <= 0 ||
            location < 1)
            return false;
        if (self->sections_.empty() || self->dataCount() < location - 1 + length) return false;
        auto first = self->sections_.begin() + (location - 1);
        self->sections_.erase(first, first + length);
        return true;
    };
    return shouldSizeToFit(*this, loadSetPageSize + 1, dataCount() - loadSetPageSize, remove);
}

std::vector<pf::ui::IndexPath> RBListModel::needRemoveRowsForSection(long section) {
    std::vector<pf::ui::IndexPath> paths;
    Models burnt, kept;
    for (long i = 0; i < dataCount(); ++i) {
        const auto& m = sections_[static_cast<std::size_t>(i)];
        if (m->browsed() && !m->favored()) {
            paths.push_back(pf::ui::IndexPath::make(i + 1, section));
            burnt.push_back(m);
        } else {
            kept.push_back(m);
        }
    }
    if (burnt.empty()) return paths;
    sections_ = std::move(kept);
    if (deleteModels) {
        deleteModels(burnt);
    } else if (source_) {
        if (auto mg = source_->sourceManager()) mg->trySaveModelsDelete(burnt, true, [](bool) {}, nullptr);
    }
    return paths;
}

void RBListModel::removeDataAtIndex(long row) {
    if (row < 1 || row - 1 >= dataCount()) return;
    sections_.erase(sections_.begin() + (row - 1));
}

void RBListModel::removeDataRange(long location, long length) {
    if (location == RBRowRange::kNotFound || length == RBRowRange::kNotFound || location < 0 || length < 0) return;
    if (location + length > dataCount()) return;
    sections_.erase(sections_.begin() + location, sections_.begin() + location + length);
}

void RBListModel::dataAppend(const Models& models) { sections_.insert(sections_.end(), models.begin(), models.end()); }

}  // namespace lunvex::ui
