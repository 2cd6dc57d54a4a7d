#pragma once
// QXEItOfflineStyle: the offline-download options of one source, kept as a
// short-key dictionary under "ols_object" in the source's style dictionary.
#include <cstdint>
#include <memory>
#include <string>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEItOfflineStyle;
using QXEItOfflineStylePtr = std::shared_ptr<QXEItOfflineStyle>;

class QXEItOfflineStyle : public pf::Object {
public:
    std::string className() const override { return "QXEItOfflineStyle"; }
    static QXEItOfflineStylePtr make() { return std::make_shared<QXEItOfflineStyle>(); }
    // The defaults, then the dictionary's keys.
    static QXEItOfflineStylePtr initWithStyleDictionary(const pf::Dictionary& d);
    // Reads each key with the current value as its default: a missing key or
    // a value of the wrong kind leaves its field as it is; {} changes nothing.
    void updateDictionary(const pf::Dictionary& d);
    // All fourteen keys, in their fixed order.
    pf::Dictionary dict() const;
    QXEItOfflineStylePtr copy() const;

    bool bOffline = false;                // "bol"
    bool allowsCellularAccess = false;    // "baca"
    bool bContentExtract = false;         // "bce"
    bool bOnlyNoRead = true;              // "bonr"
    std::int64_t bsaveOrignal = 1;        // "bso"
    bool enableWebImage = false;          // "bewi"
    std::int64_t iSummaryMinLen = 50;     // "isml"
    std::int64_t iDownloadMethod = 0;     // "idm"
    std::int64_t iExtractMethod = 0;      // "iem"
    double timeAgo = 86400;               // "dag", seconds
    std::int64_t uAgentSelectedIndex = 2; // "ua"
    bool useExtractImage = true;          // "uei"
    bool useOfflineScript = false;        // "us"
    OptText script;                       // "st", written as "" when none
};

}  // namespace lunvex
