#include "app/shell/router/RBReaderSource.h"

#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::shell {

std::shared_ptr<RBReadModelWebSource> RBReadModelWebSource::make(RBReadModelPtr model) {
    return std::make_shared<RBReadModelWebSource>(std::move(model));
}

void RBReadModelWebSource::asyn(bool, long type) {
    if (model_) model_->asynReadyData(true, type);
}

bool RBReadModelWebSource::readyDataFinished(long type) const { return model_ && model_->readyDataFinishedFor(type); }

bool RBReadModelWebSource::shouldUseOptionData(long type) const { return model_ && model_->shouldUseOptionData(type); }

bool RBReadModelWebSource::havePageHtml() const { return model_ && model_->havePageHtml(); }

long RBReadModelWebSource::webOpenType() const { return model_ ? static_cast<long>(model_->webOpenType()) : -1; }

std::optional<pf::URL> RBReadModelWebSource::webURL() const {
    if (!model_) return std::nullopt;
    return pf::URL::parse(model_->webURL());
}

void RBReadModelWebSource::tryAddModelAccess() {
    if (model_) model_->tryAddModelAccess();
}

browser::QXPSourcePtr readerSource(RBReadModelPtr model) {
    return browser::QXPSource::initStartWebSource(RBReadModelWebSource::make(std::move(model)));
}

RBReadModelPtr readModelOf(const browser::WebSourcePtr& source) {
    auto web = std::dynamic_pointer_cast<RBReadModelWebSource>(source);
    return web ? web->readModel() : nullptr;
}

RBReadModelPtr lastReadMode(const browser::QXPSourcePtr& source) {
    if (!source) return nullptr;
    return readModelOf(source->ableWebSource ? source->ableWebSource : source->currentWebSource);
}

void setReaderOptions(const browser::QXPSourcePtr& source, RBReaderOptions options) {
    if (!source) return;
    std::weak_ptr<browser::QXPSource> weak = source;
    source->optionWebSource = [weak, options](browser::QXPSource&, long option,
                                              browser::QXPSource::OptionCompletion completion) {
        // The lists answer on their own queues, from the main one.
        corvik::QXDispatch::ASYN_Main([weak, options, option, completion] {
            auto self = weak.lock();
            if (!self || !options) {
                if (completion) completion(nullptr, 1);
                return;
            }
            options(lastReadMode(self), option, [completion](const RBReadModelPtr& model, std::int64_t code) {
                if (!completion) return;
                browser::WebSourcePtr web;
                if (model) web = RBReadModelWebSource::make(model);
                completion(web, static_cast<long>(code));
            });
        });
    };
}

}  // namespace lunvex::shell
