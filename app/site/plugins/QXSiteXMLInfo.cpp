#include "app/site/plugins/QXSiteXMLInfo.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/site/plugins/DUZServerPlugCheck.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/rules/SiteDocument.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "foundation/crypto/Digest.h"
#include "app/site/plugins/DUZNetworkState.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/text/Utf16.h"

namespace fs = std::filesystem;

namespace lunvex {

namespace {
namespace site_xml_info_detail {

std::string textMD5(const std::string& text) {
    return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text)));
}

std::optional<pf::Data> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return pf::Data(out.str());
}

std::string trimmedName(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    auto b = text.find_first_not_of(blanks);
    if (b == std::string::npos) return "";
    auto e = text.find_last_not_of(blanks);
    return text.substr(b, e - b + 1);
}

pf::Value orNull(const std::optional<std::string>& text) { return text ? pf::Value(*text) : pf::Value(std::string("null")); }

}  // namespace site_xml_info_detail
}  // namespace

using namespace site_xml_info_detail;

QXSiteXMLInfo::QXSiteXMLInfo(const std::string& n, std::int64_t t, std::optional<std::string> url,
                             std::shared_ptr<DUZPlugStore> store)
    : name(trimmedName(n)), type(t), serverUrl(std::move(url)), store_(std::move(store)) {
    if (isLocalUserPatch()) plugVersion = 1.0F;
}

std::optional<std::string> QXSiteXMLInfo::plugIdentifier() const { return DUZUtils::IdentifierForParser(name, type); }
std::optional<std::string> QXSiteXMLInfo::xmlBundlePath() const {
    return DUZUtils::AppBundleEncsiteSiteParserFilePath(name, type);
}
std::optional<std::string> QXSiteXMLInfo::xmlBundleVersionPath() const {
    return DUZUtils::AppBundleEncsiteSiteParserVersionFilePath(name, type);
}
std::optional<std::string> QXSiteXMLInfo::xmlUserLocalPath() const {
    if (!isLocalUserPatch()) return std::nullopt;
    return DUZUtils::AppDocLocalPatchParserFilePath(name);
}

std::string QXSiteXMLInfo::currentAppVersion() { return yw::QXFileUtil::appShortVersion(); }

bool QXSiteXMLInfo::appUpdated() const { return !appVersion || *appVersion < currentAppVersion(); }

float QXSiteXMLInfo::bundleSiteDocVersion() const {
    auto path = xmlBundleVersionPath();
    std::error_code ec;
    if (!path || !fs::exists(*path, ec)) return kDUZVersionMissing;
    return DUZUtils::VersionFromParserVersionFile(path);
}

bool QXSiteXMLInfo::appBundleUpdated() const {
    float bundle = bundleSiteDocVersion();
    return DUZUtils::IsValidVersion(bundle) && plugVersion && DUZUtils::compareVersion(bundle, *plugVersion) > 0;
}

bool QXSiteXMLInfo::shouldFromBundleUpdate() {
    if (isLocalUserPatch()) return false;
    if (appUpdated() || appBundleUpdated()) {
        bundleChecked = false;
        return true;
    }
    if (store_ && store_->siteXMLInfoDataExistCache(*this)) return !bundleChecked;
    forgetInstall();
    firstLocalUpdate_ = true;
    return true;
}

void QXSiteXMLInfo::forgetInstall() {
    bundleChecked = false;
    appVersion.reset();
    installedDate.reset();
    updateDate.reset();
    bundleVersion.reset();
    plugVersion.reset();
}

bool QXSiteXMLInfo::shouldUpdateFromServer() const {
    if (isLocalUserPatch()) return false;
    std::optional<pf::Date> reference = lateServerCheckDate ? lateServerCheckDate : updateDate;
    if (!reference) {
        if (from == 1) return true;
        reference = installedDate;
        if (!reference) return true;
    }
    return -reference->timeIntervalSinceNow() >= kUpdateParserSeconds;
}

void QXSiteXMLInfo::private_setupOrUpdateFromServer(bool keep, bool force, const ServerFetch& fetch, ServerBlock block) {
    if (DUZNetworkState::isSwitchedOff()) {
        block(false, -100);
        return;
    }
    if ((!force && !shouldUpdateFromServer()) || backgroundCheckingFromServer_.exchange(true)) {
        block(false, -200);
        return;
    }
    auto self = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    auto finish = [self, keep, block](std::int64_t code, float serverVersion, const DUZServerRuleCheck* rule) {
        auto now = pf::Date::now();
        if (code == 0) {
            bool hadServerVersion = self->serverVersion.has_value();
            self->setAppVersion();
            self->plugVersion = serverVersion;
            self->lateServerCheckDate = now;
            self->lateServerUpdateDate = now;
            self->from = 2;
            if (hadServerVersion) {
                self->updateDate = now;
                if (!self->installedDate) self->installedDate = now;
            } else {
                self->installedDate = now;
            }
            if (keep || self->isPresent()) {
                self->setSiteDocHash(rule->hash);
                self->setSiteDoc(rule->doc);
            }
        } else if (code == 1) {
            self->lateServerCheckDate = now;
            self->serverVersion = serverVersion;
        } else if (code == 2) {
            self->lateServerCheckDate = now;
        }
        self->backgroundCheckingFromServer_ = false;
        block(code == 0, code);
    };
    cancelDownloadXMLData();
    auto versionURL = DUZUtils::ServerEncsiteSiteParserVersionURLString(name, type);
    if (!versionURL || !DUZServerPlugCheck::allowedURL(*versionURL) || !fetch || isCancelled()) {
        finish(-1, 0, nullptr);
        return;
    }
    startServerFetch(fetch, false, *versionURL, kDUZServerVersionMaxBytes, [self, fetch, finish](std::int64_t status, std::optional<pf::Data> data) {
        if (status != 200 && status != 304) {
            finish(-1, 0, nullptr);
            return;
        }
        std::optional<float> serverVersion;
        if (status == 304) {
            // Not modified: what is installed is what the server has.
            serverVersion = self->plugVersion;
            if (!serverVersion) {
                finish(-1, 0, nullptr);
                return;
            }
        } else {
            serverVersion = DUZServerPlugCheck::checkVersionData(data);
        }
        if (!serverVersion) {
            finish(-1, 0, nullptr);
            return;
        }
        int order = DUZUtils::compareVersion(*serverVersion, self->plugVersion.value_or(0.0F));
        if (order <= 0) {
            finish(order == 0 ? 1 : 2, *serverVersion, nullptr);
            return;
        }
        auto ruleURL = DUZUtils::ServerEncsiteSiteParserURLString(self->name, self->type);
        if (!ruleURL || !DUZServerPlugCheck::allowedURL(*ruleURL) || self->isCancelled()) {
            finish(-1, 0, nullptr);
            return;
        }
        float version = *serverVersion;
        self->startServerFetch(fetch, true, *ruleURL, kDUZServerRuleMaxBytes, [self, finish, version, ruleURL](std::int64_t ruleStatus, std::optional<pf::Data> ruleData) {
            if (ruleStatus != 200 || !ruleData || ruleData->empty()) {
                finish(-1, version, nullptr);
                return;
            }
            auto rule = DUZServerPlugCheck::checkRuleData(ruleData, version, *ruleURL);
            if (rule.code != 0) {
                pf::log::write("site plug-in " + self->name + " from " + *ruleURL + " refused: " + rule.reason);
                finish(rule.code == -1 ? -1 : -2, version, nullptr);
                return;
            }
            if (!self->store_ || !self->store_->setDataToCache(*ruleData, *self)) {
                finish(9, version, nullptr);
                return;
            }
            finish(0, version, &rule);
        });
    });
}

void QXSiteXMLInfo::startServerFetch(const ServerFetch& fetch, bool ruleFile, const std::string& url,
                                     std::size_t maxBytes, FetchCompletion completion) {
    auto pending = std::make_shared<PendingFetch>();
    std::weak_ptr<QXSiteXMLInfo> weak = std::static_pointer_cast<QXSiteXMLInfo>(shared_from_this());
    FetchCancel cancel = fetch(url, maxBytes, [weak, pending, ruleFile, completion](std::int64_t status, std::optional<pf::Data> data) {
        pending->done = true;
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->requestMutex_);
            auto& slot = ruleFile ? self->updateXMLRequest_ : self->updateVersionRequest_;
            if (slot == pending) slot.reset();
        }
        completion(status, std::move(data));
    });
    {
        // A fetch that has already answered is not kept.
        std::lock_guard lock(requestMutex_);
        if (pending->done) return;
        pending->cancel = std::move(cancel);
        (ruleFile ? updateXMLRequest_ : updateVersionRequest_) = pending;
    }
    // The owner may have cancelled while the fetch was being made, when there
    // was no request yet to stop: it stops now, not after the owner is gone.
    if (isCancelled()) cancelDownloadXMLData();
}

void QXSiteXMLInfo::cancelDownloadXMLData() {
    PendingFetchPtr version, rule;
    {
        std::lock_guard lock(requestMutex_);
        version.swap(updateVersionRequest_);
        rule.swap(updateXMLRequest_);
    }
    // Outside the lock: a cancelled fetch answers at once, and its completion takes the lock.
    for (const auto& pending : {version, rule})
        if (pending && pending->cancel) pending->cancel();
}

void QXSiteXMLInfo::noteDocumentError(const pf::Error& error) {
    pf::log::write("site plug-in " + name + " (type " + std::to_string(type) + "): " + error.localizedDescription());
    pf::Error named = error;
    named.userInfo.set("plugName", pf::Value(name));
    std::lock_guard lock(mutex_);
    documentError_ = named;
}

std::optional<pf::Error> QXSiteXMLInfo::lastDocumentError() const {
    std::lock_guard lock(mutex_);
    return documentError_;
}

void QXSiteXMLInfo::clearDocument() {
    setSiteDoc(nullptr);
    setSiteDocHash(std::nullopt);
    localUserPatchHash.reset();
}

void QXSiteXMLInfo::private_synLocalSetupOrUpdateFromAppLocalUserPatch(const UserPatchBlock& block) {
    firstLocalUpdate_ = false;
    auto path = xmlUserLocalPath();
    std::optional<pf::Data> data;
    std::error_code ec;
    if (path && fs::is_regular_file(*path, ec)) data = readAll(*path);
    bool held = siteDoc() != nullptr;
    if (!data || !pf::text::isValidUtf8(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()))) {
        if (held) clearDocument();
        block(nullptr, std::nullopt, std::nullopt, held, -1);
        return;
    }
    std::string text(data->begin(), data->end());
    std::string hash = textMD5(text);
    bool unchanged = localUserPatchHash && *localUserPatchHash == hash;
    if (unchanged && held) {
        block(nullptr, std::nullopt, std::nullopt, false, -2);
        return;
    }
    std::optional<pf::Error> error;
    auto doc = SiteXMLString(text, fs::path(*path).filename().string(), &error);
    if (!doc) {
        if (error) noteDocumentError(*error);
        bool changed = !unchanged;
        if (held) {
            clearDocument();
            changed = true;
        }
        block(nullptr, std::nullopt, std::nullopt, changed, -2);
        return;
    }
    if (unchanged) {
        if (!plugVersion) {
            plugVersion = 1.0F;
            if (!installedDate) {
                installedDate = pf::Date::now();
                if (store_) store_->saveSiteXMLInfoToCache(*this);
            }
        }
        block(doc, hash, std::nullopt, false, 0);
        return;
    }
    plugVersion = plugVersion.value_or(0.0F) + 1.0F;
    localUserPatchHash = hash;
    installedDate = pf::Date::now();
    if (store_) store_->saveSiteXMLInfoToCache(*this);
    block(doc, hash, plugVersion, true, 0);
}

void QXSiteXMLInfo::private_synLocalSetupOrUpdateFromAppBundle(const BundleBlock& block) {
    firstLocalUpdate_ = false;
    if (!shouldFromBundleUpdate()) {
        block(nullptr, std::nullopt, std::nullopt, false, -201);
        return;
    }
    const bool hadVersion = plugVersion.has_value();
    std::optional<float> readVersion;
    pf::xml::DocumentPtr doc;
    std::optional<std::string> hash;
    bool taken = false;
    std::int64_t code = 0;
    [&] {
        auto versionPath = xmlBundleVersionPath();
        std::error_code ec;
        if (!versionPath || !fs::exists(*versionPath, ec)) {
            code = -1;
            return;
        }
        auto versionData = readAll(*versionPath);
        if (!versionData) {
            code = -2;
            return;
        }
        float version = DUZUtils::VersionFromParserVersionData(versionData);
        readVersion = version;
        if (!DUZUtils::IsValidVersion(version)) {
            code = -3;
            return;
        }
        bool install = !store_ || !store_->siteXMLInfoDataExistCache(*this) || !plugVersion;
        if (install) {
            plugVersion.reset();
        } else {
            int order = DUZUtils::compareVersion(version, *plugVersion);
            if (order <= 0) {
                code = order == 0 ? 1 : 2;
                taken = true;
                return;
            }
        }
        auto rulePath = xmlBundlePath();
        if (!rulePath || !fs::is_regular_file(*rulePath, ec)) {
            code = -4;
            return;
        }
        auto ruleData = readAll(*rulePath);
        auto text = DUZUtils::ParserXMLContentFromData(ruleData);
        if (!text || text->empty()) {
            code = -5;
            return;
        }
        std::optional<pf::Error> error;
        auto parsed = SiteXMLString(text, *rulePath, &error);
        if (!parsed) {
            if (error) noteDocumentError(*error);
            code = -6;
            return;
        }
        hash = textMD5(*text);
        taken = true;
        if (store_ && store_->setDataToCache(*ruleData, *this)) {
            code = 0;
        } else {
            pf::log::write("安装失败");
            code = -9;
        }
        doc = parsed;
    }();
    std::optional<float> version = taken ? readVersion : std::nullopt;
    bundleVersion = readVersion;
    bundleChecked = true;
    setAppVersion();
    if (code == 0) {
        from = 1;
        auto now = pf::Date::now();
        if (hadVersion) {
            updateDate = now;
            if (!installedDate) installedDate = now;
        } else {
            installedDate = now;
        }
        plugVersion = version;
        if (store_) store_->saveSiteXMLInfoToCache(*this);
    }
    block(doc, hash, version, code == 0, code);
}

std::int64_t QXSiteXMLInfo::runLocalStage() {
    plugCheckStateChanged(1);
    std::int64_t result = 0;
    if (isLocalUserPatch()) {
        result = applyUserPatchStage();
    } else {
        result = applyBundleStage(true, nullptr);
    }
    plugCheckStateChanged(2);
    plugCheckStateChanged(0);
    return result;
}

pf::xml::DocumentPtr QXSiteXMLInfo::siteDoc() const {
    std::lock_guard lock(mutex_);
    return siteDoc_;
}

std::optional<std::string> QXSiteXMLInfo::siteDocHash() const {
    std::lock_guard lock(mutex_);
    return siteDocHash_;
}

void QXSiteXMLInfo::setSiteDocHash(std::optional<std::string> hash) {
    std::lock_guard lock(mutex_);
    siteDocHash_ = std::move(hash);
}

void QXSiteXMLInfo::setSiteDoc(pf::xml::DocumentPtr doc) {
    pf::Dictionary record;
    {
        std::lock_guard lock(mutex_);
        if (doc == siteDoc_) return;
        record.set("old_hash", siteDoc_ ? orNull(siteDocHash_) : pf::Value(std::string("null")));
        // XML documents are no value objects: "old_doc" and "doc" say whether one is
        // there, and listeners read the new one from "obj".
        record.set("old_doc", siteDoc_ ? pf::Value(true) : pf::Value(std::string("null")));
        siteDoc_ = std::move(doc);
        record.set("hash", siteDoc_ ? orNull(siteDocHash_) : pf::Value(std::string("null")));
        record.set("doc", siteDoc_ ? pf::Value(true) : pf::Value(std::string("null")));
        record.set("version", plugVersion ? pf::Value(static_cast<double>(*plugVersion)) : pf::Value(std::string("null")));
    }
    auto held = siteDoc();
    auto heldHash = siteDocHash();
    for (const auto& site : sitesCopy()) site->updateDoc(held, heldHash, plugVersion);
    record.set("obj", pf::Value(std::static_pointer_cast<pf::Object>(shared_from_this())));
    pf::NotificationCenter::defaultCenter().post(kQXSiteParserChangedNotification, shared_from_this(), record);
}

void QXSiteXMLInfo::plugCheckStateChanged(std::int64_t value) {
    loadStatus_ = value;
    pf::Dictionary info;
    info.set("value", pf::Value(value));
    info.set("obj", pf::Value(std::static_pointer_cast<pf::Object>(shared_from_this())));
    info.set("plugIdentifier", pf::Value(plugIdentifier().value_or("")));
    pf::NotificationCenter::defaultCenter().post(kQXSiteParserSetupStateNotification, shared_from_this(), info);
}

void QXSiteXMLInfo::versionChangedMsg() {
    if (!plugVersion) return;
    pf::Dictionary info;
    info.set("value", pf::Value(static_cast<double>(*plugVersion)));
    info.set("obj", pf::Value(std::static_pointer_cast<pf::Object>(shared_from_this())));
    info.set("plugIdentifier", pf::Value(plugIdentifier().value_or("")));
    pf::NotificationCenter::defaultCenter().post(kQXSiteParserVersionChangedNotification, shared_from_this(), info);
}

}  // namespace lunvex
