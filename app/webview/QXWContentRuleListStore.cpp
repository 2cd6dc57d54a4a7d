#include "app/webview/QXWContentRuleListStore.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "foundation/cache/KeyValueCache.h"
#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"
#include "web/ContentFilterStore.h"

namespace lunvex {

struct QXWContentRuleListStore::Walk {
    std::vector<std::string> identifiers;
    RemoveBlock remove;
    VariableBlock variable;
    CancelBlock cancel;
    Completion completion;
    Results results;
    std::size_t index = 0;
    // The identifier being looked at and its cached record.
    QXWContentRuleListPtr record;
};

std::shared_ptr<QXWContentRuleListStore> QXWContentRuleListStore::Store() {
    // Never destroyed: a walk still under way at exit keeps reaching it.
    static auto* store = new std::shared_ptr<QXWContentRuleListStore>(storeIn(pf::folders::cachesDir()));
    return *store;
}

void QXWContentRuleListStore::installForSites() { QXSitePlugRuleStore::setStore(Store()); }

std::shared_ptr<QXWContentRuleListStore> QXWContentRuleListStore::storeIn(const std::string& cachesFolder) {
    return std::shared_ptr<QXWContentRuleListStore>(new QXWContentRuleListStore(cachesFolder));
}

QXWContentRuleListStore::QXWContentRuleListStore(const std::string& cachesFolder)
    : plugStorePath_((std::filesystem::path(cachesFolder) / "ContentRuleLists").string()),
      cachesFolder_(cachesFolder),
      queue_(pf::DispatchQueue::create("com.yw.wcrls.plug.serialqueue", pf::DispatchQueue::Attr::Serial,
                                       pf::QoS::Utility)) {}

QXWContentRuleListStore::~QXWContentRuleListStore() {
    // The engine's store is a main-thread object.
    if (!plugStore_) return;
    if (pf::DispatchQueue::isMainThread()) return;
    auto* store = plugStore_.release();
    pf::DispatchQueue::main()->async([store] { delete store; });
}

pf::web::ContentFilterStore& QXWContentRuleListStore::plugStore() {
    if (!plugStore_) plugStore_ = std::make_unique<pf::web::ContentFilterStore>(plugStorePath_);
    return *plugStore_;
}

// ---- records (on the serial queue)

QXWContentRuleListPtr QXWContentRuleListStore::readRecord(const std::string& identifier) {
    std::lock_guard lock(cacheLock_);
    if (!recordsOpened_) {
        recordsOpened_ = true;
        records_ = pf::KeyValueCache::open("RuleListCache", cachesFolder_);
    }
    if (!records_) return nullptr;
    auto value = records_->objectForKey(identifier);
    if (!value.isDictionary()) return nullptr;
    const auto& stored = value.asDictionary();
    auto id = stored.get("identifier");
    auto uuid = stored.get("rulesUUID");
    if (!id.isString() || !uuid.isString() || id.asString() != identifier) return nullptr;
    return std::make_shared<QXWContentRuleList>(id.asString(), uuid.asString(), nullptr);
}

void QXWContentRuleListStore::writeRecord(const QXWContentRuleList& record) {
    std::lock_guard lock(cacheLock_);
    if (!records_) return;
    records_->setObject(pf::Value(pf::Dictionary{{"identifier", pf::Value(record.identifier)},
                                                 {"rulesUUID", pf::Value(record.rulesUUID)}}),
                        record.identifier);
}

void QXWContentRuleListStore::dropRecord(const std::string& identifier) {
    std::lock_guard lock(cacheLock_);
    if (records_) records_->removeObjectForKey(identifier);
}

void QXWContentRuleListStore::removeFromPlugStore(const std::string& identifier, const char* logLine) {
    auto self = shared_from_this();
    std::string line = logLine;
    pf::DispatchQueue::main()->async([self, identifier, line] {
        self->plugStore().remove(identifier, [identifier, line](bool ok) {
            pf::log::write(line + identifier + ", error:" + (ok ? "" : "not removed"));
        });
    });
}

// ---- the walk

void QXWContentRuleListStore::getSitePlugRules(const std::vector<std::string>& identifiers, RemoveBlock remove,
                                               VariableBlock variable, CancelBlock cancel, Completion completion) {
    if (identifiers.empty()) {
        if (completion) completion(identifiers, {});
        return;
    }
    auto walk = std::make_shared<Walk>();
    walk->identifiers = identifiers;
    walk->remove = std::move(remove);
    walk->variable = std::move(variable);
    walk->cancel = std::move(cancel);
    walk->completion = std::move(completion);
    auto self = shared_from_this();
    queue_->async([self, walk] { self->step(walk); });
}

void QXWContentRuleListStore::step(const std::shared_ptr<Walk>& walk) {
    if (walk->index >= walk->identifiers.size() || (walk->cancel && walk->cancel())) return finish(walk);
    const std::string identifier = walk->identifiers[walk->index];
    walk->record = readRecord(identifier);
    auto self = shared_from_this();
    pf::DispatchQueue::main()->async([self, walk, identifier] {
        self->plugStore().load(identifier, [self, walk](pf::web::ContentFilterPtr list, std::optional<pf::Error>) {
            self->queue_->async([self, walk, list] { self->looked(walk, list); });
        });
    });
}

void QXWContentRuleListStore::looked(const std::shared_ptr<Walk>& walk, const pf::web::ContentFilterPtr& list) {
    const std::string identifier = walk->identifiers[walk->index];
    auto record = walk->record;
    bool found = false;
    if (list && record) {
        record->ruleList = list;
        record->cache = true;
        found = true;
    } else if (list) {
        // A compiled list nobody recorded cannot be told apart from stale text: it goes.
        if (walk->remove) walk->remove(identifier, nullptr, list);
        removeFromPlugStore(identifier, "删除没有记录的rule id:");
    }
    std::optional<pf::Dictionary> answer;
    if (walk->variable) answer = walk->variable(identifier, record, found, true);
    if (answer) {
        const auto del = answer->get("del");
        if (del.isNumber() && del.boolValue()) {
            if (found) {
                if (walk->remove) walk->remove(identifier, record, nullptr);
                dropRecord(identifier);
                removeFromPlugStore(identifier, "应该删除无效cache记录的rule id:");
            }
            if (record) record->cache = false;
            record = nullptr;
            found = false;
        }
        const auto rule = answer->get("rule");
        if (rule.isString()) {
            const std::string text = rule.asString();
            auto self = shared_from_this();
            pf::DispatchQueue::main()->async([self, walk, identifier, text] {
                self->plugStore().compile(identifier, text,
                                          [self, walk, text](pf::web::ContentFilterPtr compiled, std::optional<pf::Error> error) {
                                              if (!compiled)
                                                  pf::log::write("compileContentRuleListError:[" +
                                                                 (error ? error->localizedDescription() : std::string()) +
                                                                 "]; [" + walk->identifiers[walk->index] + "]");
                                              self->queue_->async([self, walk, text, compiled] {
                                                  self->compiled(walk, text, compiled);
                                              });
                                          });
            });
            return;
        }
    }
    if (found && record) walk->results[identifier] = record;
    ++walk->index;
    step(walk);
}

void QXWContentRuleListStore::compiled(const std::shared_ptr<Walk>& walk, const std::string& text,
                                       const pf::web::ContentFilterPtr& list) {
    const std::string identifier = walk->identifiers[walk->index];
    if (list) {
        auto record = std::make_shared<QXWContentRuleList>(identifier, yw::md5Hash(text), list);
        writeRecord(*record);
        walk->results[identifier] = record;
        if (walk->variable) walk->variable(identifier, record, true, false);
    }
    ++walk->index;
    step(walk);
}

void QXWContentRuleListStore::finish(const std::shared_ptr<Walk>& walk) {
    auto completion = std::move(walk->completion);
    walk->remove = nullptr;
    walk->variable = nullptr;
    walk->cancel = nullptr;
    if (completion) completion(walk->identifiers, walk->results);
}

}  // namespace lunvex
