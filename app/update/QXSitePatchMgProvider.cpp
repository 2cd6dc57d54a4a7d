#include "app/update/QXSitePatchMgProvider.h"

#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/plugins/QXSitePatchMg.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace qx_site_patch_mg_provider {
bool holds(const std::shared_ptr<QXSitePatchMg>& manager, const QXEItem& item) {
    if (!manager) return false;
    const bool kindMatches = item.isSitePatch() ? manager->isPatch() : manager->isUserPatch();
    return kindMatches && manager->patch() == item.DSIParserPatch().value_or("");
}
// The source kept alive for an answer that comes later (an alias when it is not shared).
std::shared_ptr<const QXEItem> hold(const QXEItem& item) {
    try {
        return std::dynamic_pointer_cast<const QXEItem>(item.shared_from_this());
    } catch (const std::bad_weak_ptr&) {
        return std::shared_ptr<const QXEItem>(std::shared_ptr<const QXEItem>(), &item);
    }
}
}  // namespace qx_site_patch_mg_provider

std::shared_ptr<QXSitePatchMg> QXSitePatchMgProvider::holderFor(const QXEItem& item) {
    std::lock_guard lock(holders_->mutex);
    auto& map = holders_->map;
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.item.expired())
            it = map.erase(it);
        else
            ++it;
    }
    auto it = map.find(&item);
    return it == map.end() ? nullptr : it->second.manager;
}

void QXSitePatchMgProvider::keep(const HoldersPtr& holders, const QXEItem& item,
                                 const std::shared_ptr<QXSitePatchMg>& manager) {
    std::weak_ptr<const QXEItem> weak;
    try {
        weak = std::dynamic_pointer_cast<const QXEItem>(item.shared_from_this());
    } catch (const std::bad_weak_ptr&) {
    }
    std::lock_guard lock(holders->mutex);
    if (!manager)
        holders->map.erase(&item);
    else
        holders->map[&item] = Holder{weak, manager};
}

bool QXSitePatchMgProvider::scriptError(const QXEItem& item) {
    if (!item.isSitePatch() && !item.isUserPatch()) return false;
    auto manager = holderFor(item);
    return manager && manager->siteLoadState() < 0;
}

void QXSitePatchMgProvider::checkPatch(QXEItem& item, std::function<void(bool loading, bool success)> done) {
    auto report = [&done](bool loading, bool success) {
        if (done) done(loading, success);
    };
    if (!item.isSitePatch() && !item.isUserPatch()) return report(false, true);
    auto manager = holderFor(item);
    if (qx_site_patch_mg_provider::holds(manager, item)) {
        if (manager->siteLoading()) return report(true, false);
        if (manager->siteLoadState() == -1) return manager->checkPatch(report);
        return report(false, manager->site() != nullptr);
    }
    keep(item, nullptr);
    const std::string patch = item.DSIParserPatch().value_or("");
    bool loaded = false;
    auto made = item.isSitePatch() ? QXSitePatchMg::initWithPatch(
                                         patch, [&](const std::shared_ptr<QXSitePatchMg>&, bool ok) { loaded = ok; })
                                   : QXSitePatchMg::initWithUserPatch(
                                         patch, [&](const std::shared_ptr<QXSitePatchMg>&, bool ok) { loaded = ok; });
    // A check that ran meanwhile on another thread keeps its own holder.
    if (!holderFor(item)) keep(item, made);
    report(false, loaded);
}

void QXSitePatchMgProvider::checkThenUpdate(QXEItem& item, bool dropHolder, std::function<void(bool, bool)> done) {
    bool loading = false, success = false;
    checkPatch(item, [&](bool l, bool s) {
        loading = l;
        success = s;
    });
    auto manager = holderFor(item);
    auto site = manager ? manager->site() : nullptr;
    if (!success || !site) {
        if (dropHolder) keep(item, nullptr);
        return done(loading, success);
    }
    // The holder goes only once the update has answered: letting it go unregisters its site.
    // The answer may come after the provider is gone: it holds the source and the holders, not the provider.
    auto source = qx_site_patch_mg_provider::hold(item);
    site->updateSitePlugFromNet([holders = holders_, source, dropHolder, done, manager](const std::shared_ptr<QXSite>&,
                                                                                         bool updated) {
        if (dropHolder) keep(holders, *source, nullptr);
        done(false, updated);
    });
}

void QXSitePatchMgProvider::reloadPatch(QXEItem& item, std::function<void(bool busy, bool success)> done) {
    if (!done) done = [](bool, bool) {};
    if (!item.isSitePatch() && !item.isUserPatch()) return done(true, false);
    const std::int64_t scriptType = item.DSIScriptType();
    const std::string patch = item.DSIParserPatch().value_or("");
    if (auto manager = holderFor(item)) {
        if (manager->site()) {
            auto source = qx_site_patch_mg_provider::hold(item);
            manager->updatePatch([holders = holders_, source, done, manager](bool loading, bool ready) {
                keep(holders, *source, nullptr);
                done(loading, ready);
            });
            return;
        }
        return checkThenUpdate(item, false, done);
    }
    DUZCenter::shared().removeSitePlugParser(patch, scriptType);
    if (item.isUserPatch()) return done(false, true);
    checkThenUpdate(item, true, done);
}

std::shared_ptr<QXEObject> QXSitePatchMgProvider::objectForPatch(QXEItem& item) {
    if (!item.isSitePatch() && !item.isUserPatch()) return nullptr;
    auto patch = item.DSIParserPatch();
    if (!patch || patch->empty()) {
        pf::log::write("无效sitePatch");
        return nullptr;
    }
    auto manager = holderFor(item);
    if (!qx_site_patch_mg_provider::holds(manager, item)) {
        checkPatch(item, nullptr);
        manager = holderFor(item);
    }
    auto site = manager ? manager->site() : nullptr;
    if (!site) return nullptr;
    const std::uint64_t siteType = item.isSitePatch() ? 20 : 21;
    auto object = DUZCenter::shared().plugObjClassForObjName("topic", siteType, false);
    if (!object) {
        pf::log::write("无效sitePatch topic");
        return nullptr;
    }
    // A named feature request of the patch's site comes first.
    std::shared_ptr<DUZRequest> request;
    if (auto name = item.DSIRequestName(); name && !name->empty()) {
        request = site->getFeatureTopicRequest(name);
        if (request) {
            if (!request->parser || request->parser->empty()) request->parser = item.DSIParserConditionName();
            if (!item.url || item.url->empty()) item.url = request->url();
        }
    }
    if (!request) {
        if (!item.url || item.url->empty()) return nullptr;
        request = DUZRequest::requestFromUrl(item.url, std::nullopt, site);
        if (!request) return nullptr;
        request->type = DUZRequest::getParserType(item.DSIParserType());
        request->parser = item.DSIParserConditionName();
    }
    if (auto range = item.siteRange()) request->result_rangeString = range;
    if (auto agent = item.DSIRequestUA(); agent && !agent->empty()) request->agent = agent;
    request->allowsCellularAccess = item.allowsCellularAccess();
    object->set_title(item.name ? pf::Value(*item.name) : pf::Value());
    object->setRequest(request);
    return object;
}

}  // namespace lunvex
