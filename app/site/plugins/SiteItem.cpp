#include "app/site/plugins/SiteItem.h"

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "foundation/crypto/Digest.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

namespace {
namespace site_item_detail {

const pf::CodingRegistration registration(SiteItem::kClassName, &SiteItem::initWithCoder);

std::optional<std::string> decodeText(pf::Coder& c, const char* key) {
    if (!c.containsValueForKey(key)) return std::nullopt;
    return c.decodeString(key);
}

std::string promptKey(const std::optional<std::string>& sid) { return "DID_SHOW_PROMT_FOR_" + sid.value_or(""); }

}  // namespace site_item_detail
}  // namespace

using namespace site_item_detail;

std::shared_ptr<SiteItem> SiteItem::patchEntry(std::int64_t type, const char* prefix,
                                               const std::optional<std::string>& patch,
                                               const std::optional<std::string>& name) {
    auto item = std::make_shared<SiteItem>();
    item->stype = type;
    item->name = name ? name : patch;
    if (patch) {
        std::string text = std::string(prefix) + ":" + std::to_string(type) + ":" + *patch;
        item->sid = pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, std::string_view(text)));
        item->pname = patch;
    }
    return item;
}

std::shared_ptr<SiteItem> SiteItem::initWithPatch(const std::optional<std::string>& patch,
                                                  const std::optional<std::string>& name) {
    return patchEntry(20, "patch", patch, name);
}

std::shared_ptr<SiteItem> SiteItem::initWithUserPatch(const std::optional<std::string>& patch,
                                                      const std::optional<std::string>& name) {
    return patchEntry(21, "userPatch", patch, name);
}

void SiteItem::encodeWithCoder(pf::Coder& c) const {
    if (name) c.encodeString(*name, "name");
    if (url_) c.encodeString(*url_, "url");
    if (iconUrl) c.encodeString(*iconUrl, "iconUrl");
    if (pname) c.encodeString(*pname, "pname");
    if (sid) c.encodeString(*sid, "sid");
    c.encodeInteger(stype, "stype");
    c.encodeInteger(state, "state");
}

pf::ObjectPtr SiteItem::initWithCoder(pf::Coder& c) {
    auto item = std::make_shared<SiteItem>();
    item->name = decodeText(c, "name");
    item->setUrl(decodeText(c, "url"));
    item->iconUrl = decodeText(c, "iconUrl");
    item->pname = decodeText(c, "pname");
    item->sid = decodeText(c, "sid");
    item->stype = c.decodeInteger("stype");
    item->state = c.decodeInteger("state");
    return item;
}

void SiteItem::copyFieldsTo(SiteItem& other) const {
    other.name = name;
    other.url_ = url_;
    other.iconUrl = iconUrl;
    other.pname = pname;
    other.sid = sid;
    other.stype = stype;
    other.state = state;
}

std::shared_ptr<SiteItem> SiteItem::easyCopy() const {
    auto item = std::make_shared<SiteItem>();
    copyFieldsTo(*item);
    item->easyObject = true;
    return item;
}

std::shared_ptr<SiteItem> SiteItem::copy() const {
    auto item = std::make_shared<SiteItem>();
    copyFieldsTo(*item);
    item->copyFlag = true;
    return item;
}

bool SiteItem::isEqual(const SiteItem& other) const {
    return sid && other.sid == sid && other.pname == pname && other.stype == stype;
}

bool SiteItem::isEqualTo(const DUZSitePlugProtocol& other) const {
    if (this == &other) return true;
    const auto* item = dynamic_cast<const SiteItem*>(&other);
    return item && isEqual(*item);
}

std::string SiteItem::description() const {
    return "<SiteItem> name:" + name.value_or("(null)") + ", pname:" + pname.value_or("(null)") +
           ", sid:" + sid.value_or("(null)") + ", url:" + url_.value_or("(null)") + ", stype:" + std::to_string(stype) +
           ", isEasyObject:" + (easyObject ? "1" : "0") + ",";
}

void SiteItem::setUrl(const std::optional<std::string>& url) {
    std::optional<std::string> trimmed;
    if (url) trimmed = yw::trim(*url);
    if (trimmed == url_) return;
    url_ = std::move(trimmed);
    URLCache_.reset();
    URLCacheMade_ = false;
}

std::optional<pf::URL> SiteItem::URL() const {
    if (!URLCacheMade_) {
        URLCache_ = url_ ? yw::URLWithCommonString(*url_) : std::nullopt;
        URLCacheMade_ = true;
    }
    return URLCache_;
}

std::optional<pf::URL> SiteItem::baseURL() const {
    auto url = URL();
    if (!url || !url->scheme() || !url->host()) return std::nullopt;
    std::string text = *url->scheme() + "://" + *url->host();
    if (url->port()) text += ":" + std::to_string(*url->port());
    return pf::URL::parse(text + "/");
}

std::optional<pf::URL> SiteItem::faviconURL() const {
    auto base = baseURL();
    if (!base) return std::nullopt;
    return pf::URL::parse(base->absoluteString() + "favicon.ico");
}

std::optional<std::string> SiteItem::siteHost() const {
    auto base = baseURL();
    if (!base) return std::nullopt;
    std::string text = base->absoluteString();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

std::optional<std::string> SiteItem::siteDomain() const {
    auto url = URL();
    if (!url || !url->host()) return std::nullopt;
    std::string host = *url->host();
    std::string path = url->path();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path == "/") return host;
    for (auto& ch : path)
        if (ch == '/') ch = '_';
    path = yw::filterControlString(path);
    if (path.empty() || path == "_") return host;
    return host + path;
}

pf::xml::DocumentPtr SiteItem::siteDocument() const {
    auto owner = plug();
    return owner ? owner->siteDoc() : nullptr;
}

void SiteItem::active() {
    if (easyObject || registerState() != 0 || !registered()) return;
    DUZCenter::shared().registerSiteItem(std::static_pointer_cast<SiteItem>(shared_from_this()));
}

void SiteItem::unActive() {
    if (easyObject || registerState() != 0 || !registered()) return;
    DUZCenter::shared().unRegisterSiteItem(std::static_pointer_cast<SiteItem>(shared_from_this()));
}

bool SiteItem::autoUnregister(bool syn) {
    unkeepRegister();
    if (!shouldUnregister() || !registered()) return false;
    auto self = std::static_pointer_cast<SiteItem>(shared_from_this());
    if (syn) DUZCenter::shared().unRegisterSiteItem(self);
    else DUZCenter::shared().asynUnRegisterSiteItem(self);
    return true;
}

bool SiteItem::isShowPromptBefore() const { return pf::UserDefaults::standard()->boolForKey(promptKey(sid)); }

void SiteItem::didShowPrompt() {
    auto defaults = pf::UserDefaults::standard();
    defaults->setBool(true, promptKey(sid));
    defaults->synchronize();
}

}  // namespace lunvex
