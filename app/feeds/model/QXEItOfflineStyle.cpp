#include "app/feeds/model/QXEItOfflineStyle.h"

#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"

namespace lunvex {

QXEItOfflineStylePtr QXEItOfflineStyle::initWithStyleDictionary(const pf::Dictionary& d) {
    auto s = make();
    s->updateDictionary(d);
    return s;
}

void QXEItOfflineStyle::updateDictionary(const pf::Dictionary& d) {
    if (d.empty()) return;
    auto flag = [&](const char* key, bool& field) { field = yw::boolValueForKey(d, key, yw::Default{field}); };
    auto integer = [&](const char* key, std::int64_t& field) {
        field = yw::integerValueForKey(d, key, yw::Default<std::int64_t>{field});
    };
    flag("bol", bOffline);
    flag("baca", allowsCellularAccess);
    flag("bce", bContentExtract);
    flag("bonr", bOnlyNoRead);
    integer("bso", bsaveOrignal);
    flag("bewi", enableWebImage);
    integer("isml", iSummaryMinLen);
    integer("idm", iDownloadMethod);
    integer("iem", iExtractMethod);
    timeAgo = yw::doubleValueForKey(d, "dag", yw::Default{timeAgo});
    integer("ua", uAgentSelectedIndex);
    flag("uei", useExtractImage);
    flag("us", useOfflineScript);
    if (const pf::Value* st = d.find("st"); st && st->isString()) script = st->asString();
}

pf::Dictionary QXEItOfflineStyle::dict() const {
    return pf::Dictionary{{"bol", pf::Value(bOffline)},
                          {"baca", pf::Value(allowsCellularAccess)},
                          {"bce", pf::Value(bContentExtract)},
                          {"bonr", pf::Value(bOnlyNoRead)},
                          {"bso", pf::Value(static_cast<long long>(bsaveOrignal))},
                          {"bewi", pf::Value(enableWebImage)},
                          {"isml", pf::Value(static_cast<long long>(iSummaryMinLen))},
                          {"idm", pf::Value(static_cast<long long>(iDownloadMethod))},
                          {"iem", pf::Value(static_cast<long long>(iExtractMethod))},
                          {"dag", pf::Value(timeAgo)},
                          {"ua", pf::Value(static_cast<long long>(uAgentSelectedIndex))},
                          {"uei", pf::Value(useExtractImage)},
                          {"us", pf::Value(useOfflineScript)},
                          {"st", pf::Value(script.value_or(""))}};
}

QXEItOfflineStylePtr QXEItOfflineStyle::copy() const { return initWithStyleDictionary(dict()); }

}  // namespace lunvex
