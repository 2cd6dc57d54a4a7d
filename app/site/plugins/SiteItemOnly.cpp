#include "app/site/plugins/SiteItemOnly.h"

#include <algorithm>

#include "app/site/plugins/DUZUtils.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace {
namespace site_item_only_detail {

const pf::CodingRegistration registration(SiteItemOnly::kClassName, &SiteItemOnly::initWithCoder);

using Members = std::vector<DUZSitePlugPtr>;

Members::iterator findMember(Members& list, const DUZSitePlugPtr& member) {
    return std::find(list.begin(), list.end(), member);
}

}  // namespace site_item_only_detail
}  // namespace

using namespace site_item_only_detail;

struct SiteItemOnly::Wait {
    std::atomic<bool> done{false};
    LoadBlock completion;
    std::atomic<pf::NotificationCenter::Token> token{0};
};

SiteItemOnly::SiteItemOnly(std::string name, std::int64_t type, std::string id, std::optional<std::string> url)
    : pname(std::move(name)), stype(type), sid(std::move(id)), serverUrl(std::move(url)) {}

void SiteItemOnly::encodeWithCoder(pf::Coder& c) const {
    c.encodeString(pname, "pname");
    c.encodeString(sid, "sid");
    c.encodeInteger(stype, "stype");
    if (serverUrl) c.encodeString(*serverUrl, "serverUrl");
}

pf::ObjectPtr SiteItemOnly::initWithCoder(pf::Coder& c) {
    std::optional<std::string> url;
    if (c.containsValueForKey("serverUrl")) url = c.decodeString("serverUrl");
    return std::make_shared<SiteItemOnly>(c.decodeString("pname").value_or(""), c.decodeInteger("stype"),
                                          c.decodeString("sid").value_or(""), url);
}

void SiteItemOnly::addPlugXMLMessage() {
    messages_.subscribe(DUZUtils::IdentifierForParser(pname, stype), DUZPlugXMLMessage::Hooks{});
}

std::shared_ptr<SiteItemOnly> SiteItemOnly::self() { return std::static_pointer_cast<SiteItemOnly>(shared_from_this()); }

std::shared_ptr<QXSiteXMLInfo> SiteItemOnly::plug() const {
    std::lock_guard lock(mutex_);
    return plug_.lock();
}

void SiteItemOnly::setPlug(const std::shared_ptr<QXSiteXMLInfo>& plug) {
    std::lock_guard lock(mutex_);
    plug_ = plug;
}

void SiteItemOnly::setPresentCountChanged(PresentCountChanged block) {
    std::lock_guard lock(mutex_);
    presentCountChanged_ = std::move(block);
}

std::optional<std::int64_t> SiteItemOnly::presentCount() const {
    std::lock_guard lock(sitesMutex_);
    return static_cast<std::int64_t>(siteList_.size());
}

std::size_t SiteItemOnly::siteItemCount() const {
    std::lock_guard lock(itemsMutex_);
    return siteItemList_.size();
}

void SiteItemOnly::registerSiteItem(const DUZSitePlugPtr& item, const DUZSitePlugPtr& site, std::int64_t count) {
    auto me = self();
    auto owner = plug();
    auto link = [&](const DUZSitePlugPtr& member) {
        if (member->siteOnly() != me) member->setSiteOnly(me);
        if (member->plug() != owner) member->setPlug(owner);
        member->setRegistered(true);
    };
    if (item) {
        std::lock_guard lock(itemsMutex_);
        if (findMember(siteItemList_, item) != siteItemList_.end()) {
            link(item);
        } else {
            item->setPlug(owner);
            item->setSiteOnly(me);
            siteItemList_.push_back(item);
            item->setRegistered(true);
            item->registerToPlug();
        }
    }
    bool siteListed = false;
    if (site) {
        std::lock_guard lock(sitesMutex_);
        if (findMember(siteList_, site) != siteList_.end()) {
            siteListed = true;
            if (site->plugId() == sid && site->plugName() == pname && site->plugType() == stype) link(site);
        } else {
            site->setPlug(owner);
            site->setSiteOnly(me);
            siteList_.push_back(site);
            site->setRegistered(true);
            site->registerToPlug();
        }
    }
    if (siteListed) {
        PresentCountChanged block;
        {
            std::lock_guard lock(mutex_);
            block = presentCountChanged_;
        }
        if (block) block(count);
    }
}

bool SiteItemOnly::unRegisterSiteItem(const DUZSitePlugPtr& item, const DUZSitePlugPtr& site, std::int64_t count) {
    auto me = self();
    auto owner = plug();
    int removed = 0;
    auto release = [&](Members& list, const DUZSitePlugPtr& member, bool clearMark) {
        auto it = findMember(list, member);
        if (it == list.end()) {
            // Not ours to remove: only links that point here are cut.
            if (member->plugId() == sid && member->plugName() == pname && member->plugType() == stype) {
                if (member->siteOnly() == me) member->setSiteOnly(nullptr);
                if (owner && member->plug() == owner) member->setPlug(nullptr);
                if (clearMark) member->setRegistered(false);
            }
            return false;
        }
        member->unRegisterToPlug();
        member->setPlug(nullptr);
        member->setSiteOnly(nullptr);
        member->setRegistered(false);
        list.erase(it);
        ++removed;
        return true;
    };
    if (item) {
        std::lock_guard lock(itemsMutex_);
        release(siteItemList_, item, false);
    }
    bool siteListed = false;
    if (site) {
        std::lock_guard lock(sitesMutex_);
        siteListed = release(siteList_, site, true);
    }
    if (siteListed) {
        PresentCountChanged block;
        {
            std::lock_guard lock(mutex_);
            block = presentCountChanged_;
        }
        if (block) block(count);
    }
    return removed > 0;
}

bool SiteItemOnly::isRegisterSiteItem(const DUZSitePlugPtr& item) const {
    std::lock_guard lock(itemsMutex_);
    return std::find(siteItemList_.begin(), siteItemList_.end(), item) != siteItemList_.end();
}

bool SiteItemOnly::isRegisterSite(const DUZSitePlugPtr& site) const {
    std::lock_guard lock(sitesMutex_);
    return std::find(siteList_.begin(), siteList_.end(), site) != siteList_.end();
}

DUZSitePlugPtr SiteItemOnly::siteForItem(const DUZSitePlugPtr& item) const {
    if (!item) return nullptr;
    std::lock_guard lock(sitesMutex_);
    for (const auto& site : siteList_) {
        auto entry = site->siteItem();
        if (entry && (entry == item || entry->isEqualTo(*item))) return site;
    }
    return nullptr;
}

void SiteItemOnly::registerToPlug() {
    auto me = self();
    auto owner = plug();
    auto repair = [&](Members& list) {
        for (const auto& member : list) {
            if (member->plug() != owner) member->setPlug(owner);
            if (member->siteOnly() != me) member->setSiteOnly(me);
        }
    };
    {
        std::lock_guard lock(itemsMutex_);
        repair(siteItemList_);
    }
    std::lock_guard lock(sitesMutex_);
    repair(siteList_);
}

void SiteItemOnly::unRegisterToPlug() {
    auto releaseAll = [](Members& list) {
        for (const auto& member : list) {
            member->setPlug(nullptr);
            member->setSiteOnly(nullptr);
            member->setRegistered(false);
            member->unRegisterToPlug();
        }
        list.clear();
    };
    {
        std::lock_guard lock(itemsMutex_);
        releaseAll(siteItemList_);
    }
    std::lock_guard lock(sitesMutex_);
    releaseAll(siteList_);
}

bool SiteItemOnly::canUnRigesterFromPlug(bool force) {
    if (force) return true;
    std::scoped_lock lock(itemsMutex_, sitesMutex_);
    return siteItemList_.empty() && siteList_.empty();
}

void SiteItemOnly::updateDoc(pf::xml::DocumentPtr doc, std::optional<std::string> hash, std::optional<float> version) {
    {
        std::lock_guard lock(mutex_);
        if (hash && hash == siteDocHash_) {
            if (!doc) {
                siteDoc_ = nullptr;
                siteDocHash_.reset();
            }
            return;
        }
        siteDocHash_ = hash;
        siteDoc_ = doc;
        plugVersion_ = version;
    }
    std::lock_guard lock(sitesMutex_);
    for (const auto& site : siteList_) site->updateDoc(doc, hash, version);
}

pf::xml::DocumentPtr SiteItemOnly::siteDoc() const {
    std::lock_guard lock(mutex_);
    return siteDoc_;
}

std::optional<std::string> SiteItemOnly::siteDocHash() const {
    std::lock_guard lock(mutex_);
    return siteDocHash_;
}

std::optional<float> SiteItemOnly::plugVersion() const {
    std::lock_guard lock(mutex_);
    return plugVersion_;
}

void SiteItemOnly::active() {
    if (siteDoc()) return;
    if (auto owner = plug()) owner->active();
}

void SiteItemOnly::takeDocumentOf(const std::shared_ptr<QXSiteXMLInfo>& owner) {
    if (owner) updateDoc(owner->siteDoc(), owner->siteDocHash(), owner->plugVersion);
}

void SiteItemOnly::synLoadXMInfo(LoadBlock completion) {
    auto me = self();
    auto owner = plug();
    if (!owner) {
        if (completion) completion(me, false);
        return;
    }
    if (owner->siteDoc()) {
        takeDocumentOf(owner);
        if (completion) completion(me, true);
        if (owner->shouldCheck()) owner->checkSiteInfo(nullptr);
        return;
    }
    std::weak_ptr<SiteItemOnly> weak = me;
    owner->synLoadXMInfo([weak, completion](const std::shared_ptr<QXSiteXMLInfo>& info, bool loaded) {
        auto site = weak.lock();
        if (!site) return;
        if (loaded) {
            site->takeDocumentOf(info);
            if (completion) completion(site, site->siteDoc() != nullptr);
        } else if (info && info->shouldCheck()) {
            site->asynNetLoadPlug(completion);
        } else if (completion) {
            completion(site, false);
        }
    });
}

void SiteItemOnly::asynNetLoadPlug(LoadBlock completion) {
    auto owner = plug();
    auto wait = std::make_shared<Wait>();
    wait->completion = std::move(completion);
    {
        std::lock_guard lock(mutex_);
        waits_.push_back(wait);
    }
    std::weak_ptr<SiteItemOnly> weak = self();
    if (!owner) {
        finishWait(wait);
        return;
    }
    // Ends with the check: its last setup state is 0.
    wait->token = pf::NotificationCenter::defaultCenter().addObserver(
        kQXSiteParserSetupStateNotification, owner, nullptr, [weak, wait](const pf::Notification& n) {
            if (n.userInfo.get("value").integerValue() != 0) return;
            if (auto site = weak.lock()) site->finishWait(wait);
        });
    // Finished before the token was stored: nobody else removes the observer.
    if (wait->done) pf::NotificationCenter::defaultCenter().removeObserver(wait->token);
    pf::DispatchQueue::global(pf::QoS::Default)->after(waitSeconds_, [weak, wait] {
        if (auto site = weak.lock()) site->finishWait(wait);
    });
    if (owner->isChecking()) return;
    if (!owner->shouldCheck()) {
        finishWait(wait);
        return;
    }
    owner->checkSiteInfo([weak, wait](const std::shared_ptr<QXSiteXMLInfo>& info, bool, bool finished) {
        auto site = weak.lock();
        if (site && (finished || (info && info->siteDoc()))) site->finishWait(wait);
    });
}

void SiteItemOnly::finishWait(const std::shared_ptr<Wait>& wait) {
    if (wait->done.exchange(true)) return;
    if (auto token = wait->token.load()) pf::NotificationCenter::defaultCenter().removeObserver(token);
    {
        std::lock_guard lock(mutex_);
        waits_.erase(std::remove(waits_.begin(), waits_.end(), wait), waits_.end());
    }
    if (!siteDoc()) {
        auto owner = plug();
        if (owner && owner->siteDoc()) takeDocumentOf(owner);
    }
    if (wait->completion) wait->completion(self(), siteDoc() != nullptr);
    wait->completion = nullptr;
}

void SiteItemOnly::cancelLoad() {
    std::vector<std::shared_ptr<Wait>> waits;
    {
        std::lock_guard lock(mutex_);
        waits = waits_;
    }
    for (const auto& wait : waits) finishWait(wait);
}

}  // namespace lunvex
