#pragma once
// QXWContentRuleList: the record of one compiled content rule list, attached
// to web view hosts and loaded for sites.
#include <memory>
#include <string>

#include "web/UserContentController.h"

namespace lunvex {

class QXWContentRuleList {
public:
    QXWContentRuleList(std::string identifier, std::string rulesUUID, pf::web::ContentFilterPtr ruleList)
        : identifier(std::move(identifier)), rulesUUID(std::move(rulesUUID)), ruleList(std::move(ruleList)) {}
    std::string identifier;
    // Changes whenever the rules are compiled again.
    std::string rulesUUID;
    // The compiled list, or none when the record carries none.
    pf::web::ContentFilterPtr ruleList;
    // Set by the store's site walk when the compiled list came from its cache.
    bool cache = false;

    // Same identifier and same compilation.
    bool isEqual(const QXWContentRuleList& other) const { return identifier == other.identifier && rulesUUID == other.rulesUUID; }
    // Same identifier.
    bool isSame(const QXWContentRuleList& other) const { return identifier == other.identifier; }
};
using QXWContentRuleListPtr = std::shared_ptr<QXWContentRuleList>;

}  // namespace lunvex
