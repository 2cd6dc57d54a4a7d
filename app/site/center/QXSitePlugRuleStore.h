#pragma once
// QXSitePlugRuleStore: what a loaded site asks of the content rule list store
// for its own lists. The site engine stays headless: the store that compiles
// with the web view's engine installs itself here (the program does it at
// start), and without one a site's rule-list load ends with no lists.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/webview/QXWContentRuleList.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXSitePlugRuleStore {
public:
    virtual ~QXSitePlugRuleStore() = default;

    // The store is about to drop a compiled list: its record, or, for a list
    // without record, the compiled list alone.
    using RemoveBlock = std::function<void(const std::string& identifier, const QXWContentRuleListPtr& record,
                                           const pf::web::ContentFilterPtr& list)>;
    // (identifier, cached record or null, its compiled list was found, the store
    // is asking) → {"rule": JSON text or null, "del": bool}; nothing for no answer.
    using VariableBlock = std::function<std::optional<pf::Dictionary>(
        const std::string& identifier, const QXWContentRuleListPtr& record, bool found, bool asking)>;
    using CancelBlock = std::function<bool()>;
    using Results = std::map<std::string, QXWContentRuleListPtr>;
    using Completion = std::function<void(const std::vector<std::string>& identifiers, const Results& results)>;

    // Walks the identifiers one at a time: looks each up, asks the variable
    // block, discards and compiles as it answers; the completion gets the
    // records of every list that is ready. Blocks run on the store's own queue.
    virtual void getSitePlugRules(const std::vector<std::string>& identifiers, RemoveBlock remove,
                                  VariableBlock variable, CancelBlock cancel, Completion completion) = 0;

    // The store sites use (null when none is installed).
    static std::shared_ptr<QXSitePlugRuleStore> Store() {
        std::lock_guard lock(registry().lock);
        return registry().store;
    }
    static void setStore(std::shared_ptr<QXSitePlugRuleStore> store) {
        std::lock_guard lock(registry().lock);
        registry().store = std::move(store);
    }

private:
    struct Registry {
        std::mutex lock;
        std::shared_ptr<QXSitePlugRuleStore> store;
    };
    static Registry& registry() {
        // Never destroyed: loads still under way at exit may ask for it.
        static auto* r = new Registry;
        return *r;
    }
};

}  // namespace lunvex
