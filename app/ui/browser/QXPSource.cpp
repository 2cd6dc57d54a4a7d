#include "app/ui/browser/QXPSource.h"

#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::browser {

struct QXPSource::Fetch {
    long option = 0;
    ShowSourceCompletion completion;
    // Set by whichever comes first, the owner's answer or the time-out.
    std::atomic<bool> answered{false};
};

QXPSourcePtr QXPSource::make() { return std::make_shared<QXPSource>(); }

QXPSourcePtr QXPSource::initWebURL(const std::optional<pf::URL>& url, const std::optional<std::string>& title,
                                   const std::optional<std::string>& content, bool history, const pf::Dictionary* userInfo) {
    auto source = make();
    auto start = QXPBaseWebSource::make();
    start->url = url;
    start->titleText = title;
    start->html = content;
    start->setIsWebHistory(history);
    source->startWebSource_ = start;
    if (userInfo) source->startURLInfo = *userInfo;
    if (content) source->webEnableJSB = true;
    source->fixedInitTitle = title.has_value();
    source->startURLIsHistory = history;
    source->StartLoad(start);
    return source;
}

QXPSourcePtr QXPSource::initStartWebSource(const WebSourcePtr& start) {
    auto source = make();
    source->startWebSource_ = start;
    if (start && start->enableWebJSSKD()) {
        source->webEnableJSB = true;
        source->webPlugEnable = true;
    }
    source->fixedInitTitle = start && start->title().has_value();
    source->startURLIsHistory = start && start->isWebHistory();
    if (start) source->StartLoad(start);
    return source;
}

const WebSourcePtr& QXPSource::startWebSource() {
    if (!startWebSource_) startWebSource_ = QXPBaseWebSource::make();
    return startWebSource_;
}

WebSourcePtr QXPSource::workWebSource() { return currentWebSource ? currentWebSource : startWebSource(); }

void QXPSource::setReadyDataFinished(ReadyDataFinished block) {
    std::lock_guard lock(mutex_);
    readyDataFinished_ = std::move(block);
}

QXPSource::ReadyDataFinished QXPSource::readyDataFinishedBlock() const {
    std::lock_guard lock(mutex_);
    return readyDataFinished_;
}

void QXPSource::setCPSourceWebSourceChanged(SourceChanged block) {
    std::lock_guard lock(mutex_);
    sourceChanged_ = std::move(block);
}

QXPSource::HandleSourceCompletion QXPSource::webHandleSourceCompletion() const {
    std::lock_guard lock(mutex_);
    return webHandleSourceCompletion_;
}

void QXPSource::StartLoad(const WebSourcePtr& source) {
    currentWebSource = source;
    SourceChanged changed;
    {
        std::lock_guard lock(mutex_);
        changed = sourceChanged_;
    }
    if (changed) changed(*this, source);
    if (!source) return;
    std::weak_ptr<QXPSource> weak = weak_from_this();
    source->setReadyDataFinished([weak](WebSourceProtocol& web, long type, const std::optional<std::string>& data, bool success,
                                        const pf::Value& extra) {
        auto self = weak.lock();
        if (!self) return;
        if (auto block = self->readyDataFinishedBlock()) block(*self, web, type, data, success, extra);
    });
    source->asyn(true, 0);
    source->setLoadState(1);
}

void QXPSource::SuccessLoad(const WebSourcePtr& source) {
    if (!source) return;
    if (source == currentWebSource || source == ableWebSource) source->setLoadState(2);
    if (source->browsedSetAccess()) {
        std::weak_ptr<WebSourceProtocol> weak = source;
        corvik::QXDispatch::ASYN_Task([weak] {
            if (auto s = weak.lock()) s->tryAddModelAccess();
        });
    }
}

bool QXPSource::isLoadingNextSource() const {
    std::lock_guard lock(mutex_);
    return fetch_ != nullptr;
}

void QXPSource::endFetch(const std::shared_ptr<Fetch>& fetch) {
    std::lock_guard lock(mutex_);
    if (fetch_ == fetch) fetch_.reset();
}

void QXPSource::showSource(long option, ShowSourceCompletion completion) {
    auto fetch = std::make_shared<Fetch>();
    fetch->option = option;
    fetch->completion = completion;
    {
        std::unique_lock lock(mutex_);
        if (fetch_) {
            lock.unlock();
            if (completion) completion(option, true, kShowSourceBusy, nullptr, {});
            return;
        }
        fetch_ = fetch;
    }
    std::weak_ptr<QXPSource> weak = weak_from_this();
    std::weak_ptr<Fetch> weakFetch = fetch;
    OptionCompletion optionCompletion = [weak, weakFetch](const WebSourcePtr& web, long state) {
        auto self = weak.lock();
        auto fetch = weakFetch.lock();
        // A fetch that timed out or ended takes no late answer.
        if (!self || !fetch || fetch->answered.exchange(true)) return;
        const auto& completion = fetch->completion;
        if (!web) {
            self->endFetch(fetch);
            if (completion) completion(fetch->option, false, state, nullptr, {});
            return;
        }
        web->asyn(false, web->havePageHtml() ? 0 : 1);
        if (!completion) {
            self->ableWebSource = web;
            self->endFetch(fetch);
            return;
        }
        HandleSourceCompletion handler = [weak, weakFetch](const WebSourcePtr& chosen, bool makeCurrent) {
            auto self = weak.lock();
            if (!self) return;
            if (chosen && makeCurrent) {
                self->ableWebSource.reset();
                self->StartLoad(chosen);
            } else if (chosen) {
                self->ableWebSource = chosen;
            }
            if (auto fetch = weakFetch.lock()) self->endFetch(fetch);
        };
        {
            std::lock_guard lock(self->mutex_);
            self->webHandleSourceCompletion_ = handler;
        }
        completion(fetch->option, false, state, web, handler);
    };
    if (optionTimeout > 0) {
        pf::DispatchQueue::global(pf::QoS::Utility)->after(optionTimeout, [weak, weakFetch] {
            auto self = weak.lock();
            auto fetch = weakFetch.lock();
            if (!self || !fetch || fetch->answered.exchange(true)) return;
            self->endFetch(fetch);
            if (fetch->completion) fetch->completion(fetch->option, false, kShowSourceTimedOut, nullptr, {});
        });
    }
    corvik::QXDispatch::ASYN_UIBg([weak, option, optionCompletion] {
        auto self = weak.lock();
        if (self && self->optionWebSource) self->optionWebSource(*self, option, optionCompletion);
    });
}

void QXPSource::asyn(bool asynchronous, long type) {
    if (auto web = workWebSource()) web->asyn(asynchronous, type);
}

bool QXPSource::readyDataFinished(long type) {
    auto web = workWebSource();
    return web && web->readyDataFinished(type);
}

bool QXPSource::shouldUseOptionData(long type) {
    auto web = workWebSource();
    return web && web->shouldUseOptionData(type);
}

}  // namespace lunvex::browser
