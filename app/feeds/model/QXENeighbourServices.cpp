#include "app/feeds/model/QXENeighbourServices.h"
#include "app/feeds/model/QXEValueUpdate.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <vector>

namespace lunvex {

QXENewsURLConfig& QXENewsURLConfig::shared() {
    static QXENewsURLConfig config;
    return config;
}

namespace {
std::atomic<QXEParserPatch*> gPatch{nullptr};
}

void QXEParserPatch::install(QXEParserPatch* patch) { gPatch.store(patch); }

std::string QXEParserPatch::apply(const std::string& text) {
    QXEParserPatch* p = gPatch.load();
    return p ? p->patchText(text) : text;
}

}  // namespace lunvex
