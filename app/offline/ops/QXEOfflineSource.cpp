#include "app/offline/ops/QXEOfflineSource.h"

namespace lunvex {

QXEOfflineParam QXEOfflineSource::olParam(bool offlineContentOn) const {
    QXEOfflineParam p;
    if (userAgent && !userAgent->empty()) p.header.set("User-Agent", *userAgent);
    p.contentExtract = style.bContentExtract;
    if (offlineContentOn && style.bOffline && style.useOfflineScript && style.script && !style.script->empty()) {
        auto script = QXEItOfflineScript::initWithScriptName(*style.script);
        if (script.canRun()) p.offlineScript = std::move(script);
    }
    return p;
}

}  // namespace lunvex
