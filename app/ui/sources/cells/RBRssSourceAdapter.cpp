#include "app/ui/sources/cells/RBRssSourceAdapter.h"

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/cells/RBCellStyle.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

RBRssSourceAdapterPtr RBRssSourceAdapter::make() { return RBRssSourceAdapterPtr(new RBRssSourceAdapter()); }

RBRssSourceAdapter::~RBRssSourceAdapter() { _unbindKVO(); }

RBRssPtr RBRssSourceAdapter::source() const {
    std::lock_guard lock(mutex_);
    return source_;
}

void RBRssSourceAdapter::setSource(const RBRssPtr& source) {
    bool hadNoSource = false;
    {
        std::lock_guard lock(mutex_);
        if (source == source_) return;
        hadNoSource = source_ == nullptr;
    }
    souceChangeBefore();
    _unbindKVO();
    {
        std::lock_guard lock(mutex_);
        source_ = source;
    }
    _bindKVO();
    souceChanged(hadNoSource);
}

void RBRssSourceAdapter::souceChanged(bool) {
    if (auto block = get(sourceInit_)) block(*this, source());
}

std::shared_ptr<RBSourceItem> RBRssSourceAdapter::currentSourceItem() const {
    auto s = source();
    if (!s || s->className() != "RBSourceItem") return nullptr;
    return std::dynamic_pointer_cast<RBSourceItem>(s);
}

std::shared_ptr<RBSourceAggregateItem> RBRssSourceAdapter::currentSourceAggregateItem() const {
    auto s = source();
    if (!s || s->className() != "RBSourceAggregateItem") return nullptr;
    return std::dynamic_pointer_cast<RBSourceAggregateItem>(s);
}

void RBRssSourceAdapter::_bindKVO() {
    auto s = source();
    if (!s) return;
    std::weak_ptr<RBRssSourceAdapter> weak = weak_from_this();
    const pf::Object* watched = s.get();
    auto token = s->addObserver("changedSelectorStr", [weak, watched](pf::Object& object, const pf::KeyChange& change) {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            if (self->source_.get() != watched || &object != watched) return;
        }
        const std::string key = changedKey(object, change);
        if (!key.empty()) self->sourceValueChaned(key);
    });
    std::lock_guard lock(mutex_);
    token_ = token;
}

void RBRssSourceAdapter::_unbindKVO() {
    RBRssPtr s;
    pf::Object::Token token = 0;
    {
        std::lock_guard lock(mutex_);
        s = std::move(source_);
        source_ = nullptr;
        token = token_;
        token_ = 0;
    }
    if (s && token) s->removeObserver(token);
}

bool RBRssSourceAdapter::isMemberListKey(const std::string& key) {
    return key == "removeAllSources" || key == "addSourcesInArray:" || key == "removeSourcesInArray:" ||
           key == "addSource:" || key == "removeObject:" || key == "insertSource:atIndex:";
}

void RBRssSourceAdapter::onMain(std::function<void(RBRssSourceAdapter&)> work) {
    std::weak_ptr<RBRssSourceAdapter> weak = weak_from_this();
    pf::DispatchQueue::main()->async([weak, work = std::move(work)] {
        if (auto self = weak.lock()) work(*self);
    });
}

void RBRssSourceAdapter::_sourceDownloadStateChanged() {
    auto s = source();
    if (s && s->downloading()) {
        if (auto block = get(downloadStart_)) block(*this, s);
    } else if (auto block = get(downloadEnd_)) {
        block(*this, s);
    }
}

void RBRssSourceAdapter::sourceValueChaned(const std::string& key) {
    if (key == "remarks") {
        onMain([](RBRssSourceAdapter& a) {
            if (auto block = a.get(a.titleChanged_)) block(a, a.source());
        });
    } else if (key == "downloadState") {
        onMain([](RBRssSourceAdapter& a) { a._sourceDownloadStateChanged(); });
    } else if (key == "downloadAddResult") {
        onMain([](RBRssSourceAdapter&) {});
    } else if (key == "nextMoreCount" || key == "nextCount") {
        onMain([](RBRssSourceAdapter& a) {
            if (auto block = a.get(a.nextMoreChanged_)) block(a, a.source());
        });
    } else if (isMemberListKey(key)) {
        onMain([](RBRssSourceAdapter& a) {
            if (auto block = a.get(a.aggregateSourceListChanged_)) block(a, a.currentSourceAggregateItem());
        });
    } else if (auto block = get(otherChanged_)) {
        block(*this, source(), key);
    }
}

}  // namespace lunvex::ui
