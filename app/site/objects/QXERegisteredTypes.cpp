#include "app/site/objects/QXERegisteredTypes.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/RuleArchive.h"
#include "app/site/text/AttachmentDictionary.h"
#include "app/site/text/ContentPackets.h"
#include "foundation/crypto/Digest.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace qxe_registered_types_detail {
bool isHTTP(const std::optional<pf::URL>& u) {
    if (!u) return false;
    std::string scheme = u->scheme().value_or("");
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}
bool requestHasURL(const std::shared_ptr<DUZRequest>& r) {
    if (!r) return false;
    auto u = r->url();
    return u && !u->empty();
}
double floatOf(const pf::Value& v) { return v.doubleValue(); }
std::string textOf(const pf::Value& v) { return v.isString() ? v.asString() : (v.isNull() ? std::string() : v.description()); }

template <class T>
void registerOne(DUZCenter& center, const std::string& name, std::uint64_t type) {
    center.registerPlugObjClass([] { return std::make_shared<T>(); }, name, type);
    pf::Coding::registerClass(T::kClassName, &T::initWithCoder);
}
}  // namespace qxe_registered_types_detail

std::optional<pf::Dictionary> QXEInlineObj::outAttachmentsInfo() const {
    namespace d = qxe_registered_types_detail;
    if (dependObject() && (!oid() || oid()->empty())) return std::nullopt;
    std::optional<pf::URL> pageURL = request() ? request()->URL() : std::nullopt;
    std::optional<pf::URL> firstImage;
    for (const auto& image : images())
        if (d::isHTTP(image->URL())) {
            firstImage = image->URL();
            break;
        }
    if (!firstImage && child_request() && d::isHTTP(child_request()->URL())) firstImage = child_request()->URL();
    const std::int64_t t = atype();
    if (t == 1) {
        if ((!oid() || oid()->empty()) && !pageURL && !firstImage) return std::nullopt;
    } else if (t == 11) {
        if (!oid() || oid()->empty()) return std::nullopt;
    } else if (!d::isHTTP(pageURL)) {
        return std::nullopt;
    }
    double width = 0, height = 0;
    const std::string w = d::textOf(others().get("width")), h = d::textOf(others().get("height"));
    if (!w.empty() && !h.empty()) {
        width = d::floatOf(others().get("width"));
        height = d::floatOf(others().get("height"));
    }
    const bool owo = t == 1 && subtype() && *subtype() == "i";
    auto abs = [](const std::optional<pf::URL>& u) { return u ? std::optional<std::string>(u->absoluteString()) : std::nullopt; };
    return INITFROMBTitle(title(), dependObject(), oid(), abs(pageURL), oid(), parentoid(), abs(firstImage), fromurl(), t, width,
                          height, owo);
}

std::optional<std::string> QXEInlineObj::outAttachmentsString() const {
    auto info = outAttachmentsInfo();
    if (!info) return std::nullopt;
    auto json = yw::GQXJSONString(pf::Value(*info));
    if (!json) return std::nullopt;
    std::string out = hasPrefixWrap() ? "\n" : "";
    out += qxePacketString(*json);
    if (desc() && !desc()->empty()) out += "\n" + *desc() + "\n";
    if (hasSuffixWrap()) out += "\n";
    return out;
}

bool QXERichImage::valid() const { return qxe_registered_types_detail::requestHasURL(request()); }
bool QXERichLinker::valid() const { return qxe_registered_types_detail::requestHasURL(request()); }
std::optional<pf::Dictionary> QXERichLinker::outAttachmentsInfo() const {
    if (!title() || title()->empty()) return std::nullopt;
    return QXEInlineObj::outAttachmentsInfo();
}
bool QXEVideoLinker::valid() const { return qxe_registered_types_detail::requestHasURL(request()); }
bool QXEVideoLinker::isEqual(const QXEObject& other) const {
    auto* o = dynamic_cast<const QXEVideoLinker*>(&other);
    if (!o) return false;
    if (oid() && o->oid() && *oid() == *o->oid()) return true;
    if (o->request()) return request() && request()->isEqual(*o->request());
    return false;
}
bool QXEVideo::valid() const { return qxe_registered_types_detail::requestHasURL(request()); }

std::optional<std::string> QXEReVideo::normalVideoURL() const {
    if (videoURLDataSource.empty() || !videoURLDataSource.front()->request()) return std::nullopt;
    auto u = videoURLDataSource.front()->request()->URL();
    return u ? std::optional<std::string>(u->absoluteString()) : std::nullopt;
}
std::optional<std::string> QXEReVideo::normalVideoTitle() const {
    if (videoURLDataSource.empty()) return std::nullopt;
    return videoURLDataSource.front()->title();
}

bool QXENewsItem::hasTitleOrOid() const { return (title() && !title()->empty()) || (oid() && !oid()->empty()); }
bool QXENewsItem::hasWebAddress() const {
    if (!request()) return false;
    auto text = request()->outResultURLString();
    return text && qxe_registered_types_detail::isHTTP(yw::URLWithCommonString(*text));
}

bool QXENewsItem::valid() const {
    if (!hasTitleOrOid()) return false;
    if (hasWebAddress()) return true;
    const bool noDesc = !desc() || desc()->empty();
    const bool shortText = !text() || text()->size() < 11;
    if (noDesc && shortText && images().empty()) return false;
    // A stand-in address made from the item itself, so it can still be stored and opened.
    const std::string key = title().value_or("") + "-" + oid().value_or("") + "-" + fromurl().value_or("");
    const std::string url = "http://simulatenews.lunvex.local/" + pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, key));
    auto* self = const_cast<QXENewsItem*>(this);
    if (!request()) self->setRequest(DUZRequest::requestFromUrl(url, std::nullopt, nullptr));
    if (!request()) return false;
    request()->setUrl(url);
    request()->setFinalURL(url);
    return request()->outResultURLString().has_value();
}

namespace qxe_registered_types_detail {
pf::Dictionary screen(const char* controller) {
    return pf::Dictionary{{"controller", pf::Value(controller)}, {"storyboard", pf::Value("DUZ")}, {"source", pf::Value("0")}};
}
}  // namespace qxe_registered_types_detail
pf::Dictionary QXEFavorPage::pluginDict() const { return qxe_registered_types_detail::screen("DUZFavorViewController"); }
pf::Dictionary QXEHistoryPage::pluginDict() const { return qxe_registered_types_detail::screen("DUZHistoryViewController"); }
pf::Dictionary QXEReply::pluginDict() const { return qxe_registered_types_detail::screen("DUZBlankController"); }

bool QXEChannel::isEqual(const QXEObject& other) const {
    if (oid() && other.oid()) return *oid() == *other.oid();
    return title() && other.title() && *title() == *other.title();
}

pf::Dictionary QXEChannel::updateChannelInfoFromChannel(const std::shared_ptr<QXEChannel>& o, bool keepTitle) {
    pf::Dictionary changed;
    if (!o) return changed;
    if (!oid() && o->oid()) set_oid(pf::Value(*o->oid()));
    if (!keepTitle && o->title() && !o->title()->empty() && (!title() || *title() != *o->title())) {
        setPlainField("title", o->title());
        changed.set("title", pf::Value(*o->title()));
    }
    if (o->request() && (!request() || request()->url() != o->request()->url())) {
        setRequest(o->request());
        request()->setBeto(weak_from_this().lock());
        if (auto u = request()->url()) changed.set("channel_url", pf::Value(*u));
    }
    page()->setNextpage(o->page()->nextpage());
    if (page()->nextpage())
        if (auto u = page()->nextpage()->url()) changed.set("next_page_url", pf::Value(*u));
    if (o->page()->totalpage() > page()->totalpage()) {
        page()->setTotalpage(o->page()->totalpage());
        changed.set("totalpage", pf::Value(page()->totalpage()));
    }
    if (o->page()->currentpage > page()->currentpage) {
        page()->currentpage = o->page()->currentpage;
        changed.set("currentpage", pf::Value(page()->currentpage));
    } else if (o->page()->currentpage < 1) {
        pf::log::write("警告：应该返回当前页数，缺省是第一页！");
        page()->currentpage = 1;
    }
    for (const auto& [key, value] : o->others()) others().set(key, value);
    updateFromObject(o, false);
    return changed;
}

void registerEngineObjectTypes(DUZCenter& center) {
    namespace d = qxe_registered_types_detail;
    d::registerOne<QXEObject>(center, "base", 0);
    d::registerOne<QXEInlineObj>(center, "inline", 99);
    d::registerOne<QXERichFilter>(center, "filter", 99);
    d::registerOne<QXERichImage>(center, "img", 99);
    d::registerOne<QXERichEmoji>(center, "emoji", 99);
    d::registerOne<QXERichEmojiKey>(center, "emojikey", 99);
    d::registerOne<QXERichLinker>(center, "linker", 99);
    d::registerOne<QXERichRText>(center, "rtext", 99);
    d::registerOne<QXEVideoLinker>(center, "videolinker", 99);
    d::registerOne<QXEStorage>(center, "storage", 99);
    d::registerOne<QXEVideo>(center, "video", 99);
    d::registerOne<QXEReVideo>(center, "revideo", 99);
    d::registerOne<QXENewsItem>(center, "item", 10);
    d::registerOne<QXENewsTopic>(center, "topic", 10);
    d::registerOne<QXENewsPatchItem>(center, "item", 20);
    d::registerOne<QXESubscribeTopic>(center, "topic", 20);
    d::registerOne<QXENewsUserPatchItem>(center, "item", 21);
    d::registerOne<QXEUserSubscribeTopic>(center, "topic", 21);
    d::registerOne<QXEShortLink>(center, "shortlink", 0);
    d::registerOne<QXELoginPage>(center, "loginpage", 0);
    d::registerOne<QXEFavorPage>(center, "favorpage", 0);
    d::registerOne<QXEHistoryPage>(center, "historypage", 0);
    d::registerOne<QXEPostPage>(center, "postpage", 0);
    d::registerOne<QXEReply>(center, "reply", 0);
    d::registerOne<QXEChannel>(center, "channel", 2);
    d::registerOne<QXETitleChannel>(center, "titlechannel", 2);
    pf::Coding::registerClass(QXEDownloadableObject::kClassName, &QXEDownloadableObject::initWithCoder);
    pf::Coding::registerClass(QXEObjectPage::kClassName, &QXEObjectPage::initWithCoder);
    pf::Coding::registerClass(QXEImageItem::kClassName, &QXEImageItem::initWithCoder);
}

const pf::ClassSet& engineArchiveClasses() {
    static const pf::ClassSet classes = [] {
        DUZCenter::Center();
        pf::ClassSet s = ruleArchiveClasses();
        for (const char* c : {QXEObject::kClassName, QXEDownloadableObject::kClassName, QXEInlineObj::kClassName,
                              QXERichFilter::kClassName, QXERichImage::kClassName, QXERichEmoji::kClassName,
                              QXERichEmojiKey::kClassName, QXERichLinker::kClassName, QXERichRText::kClassName,
                              QXEVideoLinker::kClassName, QXEStorage::kClassName, QXEVideo::kClassName,
                              QXEReVideo::kClassName, QXENewsItem::kClassName, QXENewsTopic::kClassName,
                              QXENewsPatchItem::kClassName, QXESubscribeTopic::kClassName,
                              QXENewsUserPatchItem::kClassName, QXEUserSubscribeTopic::kClassName,
                              QXEShortLink::kClassName, QXELoginPage::kClassName, QXEFavorPage::kClassName,
                              QXEHistoryPage::kClassName, QXEPostPage::kClassName, QXEReply::kClassName,
                              QXEChannel::kClassName, QXETitleChannel::kClassName, QXEObjectPage::kClassName,
                              QXEImageItem::kClassName, "QXSiteXMLInfo"})
            s.insert(c);
        return s;
    }();
    return classes;
}

}  // namespace lunvex
