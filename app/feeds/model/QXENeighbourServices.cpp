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

bool isSimulateNewsURL(const pf::URL& url) {
    const std::string& prefix = QXENewsURLConfig::shared().simulateNewsPrefix;
    if (prefix.empty()) return false;
    return url.absoluteString().rfind(prefix, 0) == 0;
}

namespace {
using text::lower;
std::vector<std::string> labels(const std::string& host) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto dot = host.find('.', start);
        out.push_back(host.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}
}  // namespace

bool isSameHTTPUrl(const pf::URL& url) {
    auto scheme = url.scheme();
    if (!scheme) return false;
    std::string s = lower(*scheme);
    return s == "http" || s == "https";
}

bool ableSameDomain(const pf::URL& url, const pf::URL& other) {
    auto h1 = url.host(), h2 = other.host();
    if (!h1 || !h2 || h1->empty() || h2->empty()) return false;
    std::string a = lower(*h1), b = lower(*h2);
    if (a == b) return true;
    static const std::set<std::string> kSecondLevel{"com", "net", "org", "gov", "edu", "co", "ac"};
    auto la = labels(a), lb = labels(b);
    std::size_t need = 2;
    if (la.size() >= 3 && la[la.size() - 1].size() == 2 && kSecondLevel.count(la[la.size() - 2])) need = 3;
    if (la.size() < need || lb.size() < need) return false;
    for (std::size_t i = 1; i <= need; ++i)
        if (la[la.size() - i] != lb[lb.size() - i]) return false;
    return true;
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
