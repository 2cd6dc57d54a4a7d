#include "app/ui/browser/WebSourceProtocol.h"

#include "app/ui/browser/QXBrowserRequest.h"

namespace lunvex::browser {

std::optional<std::string> QXPBaseWebSource::dataOfType(long type) const {
    switch (type) {
        case 0: return html;
        case 1: return orginalHtml;
        case 2: return pageExtractHtml();
        default: return std::nullopt;
    }
}

void QXPBaseWebSource::asyn(bool, long type) {
    auto block = readyDataFinishedBlock();
    if (block) block(*this, type, dataOfType(type), true, pf::Value());
}

bool QXPBaseWebSource::shouldUseOptionData(long type) const {
    auto data = dataOfType(type);
    return data && !data->empty();
}

long QXPBaseWebSource::tryOption(long option, OptionResponse response) {
    if (response) response(*this, option, -1);
    return -1;
}

pf::Dictionary& QXPBaseWebSource::webInfo() {
    if (!webInfo_) {
        webInfo_.emplace();
        setBrowser_Url(*webInfo_, url);
        setBrowser_History(*webInfo_, isWebHistory());
    }
    return *webInfo_;
}

QXPBaseWebSource::ReadyDataFinished QXPBaseWebSource::readyDataFinishedBlock() const {
    std::lock_guard lock(readyMutex_);
    return readyDataFinished_;
}

void QXPBaseWebSource::setReadyDataFinished(ReadyDataFinished block) {
    std::lock_guard lock(readyMutex_);
    readyDataFinished_ = std::move(block);
}

}  // namespace lunvex::browser
