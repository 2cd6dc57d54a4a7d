#include "app/feeds/model/QXEModel.h"

#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"
#include "YWKit/Category/NS_Category/NSObjectExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/feeds/model/QXENeighbourServices.h"
#include "app/feeds/model/RecordColumns.h"
#include "foundation/archive/KeyedArchiver.h"

namespace lunvex {

namespace {
const pf::CodingRegistration kQXEModelRegistration(QXEModel::kClassName, &QXEModel::initWithCoder);


// "-" then 8 to 20 digits then reply/visit counter characters.
constexpr const char* kCounterPattern = "-\\d{8,20}[回复访问]+";

OptURL urlFromElement(const pf::Value& v) {
    if (v.isString()) return yw::URLWithCommonString(std::string_view(v.asString()));
    return std::nullopt;
}
}  // namespace

QXEModel::~QXEModel() { yw::yw_removeObserverBlocks(*this); }

QXEModelPtr QXEModel::copy() const {
    auto m = make();
    m->modelSourceType_ = modelSourceType_;
    m->modelSource_ = modelSource_;
    m->setCacheDBObject(cacheDBObject_);
    return m;
}

void QXEModel::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeObject(pf::Value(static_cast<long long>(modelSourceType_)), "modelSourceType");
    if (cacheDBObject_) coder.encodeObject(cacheDBObject_, "cacheDBObject");
}

pf::ObjectPtr QXEModel::initWithCoder(pf::Coder& coder) {
    auto m = make();
    pf::Value t = coder.decodeObject("modelSourceType");
    m->modelSourceType_ = t.isNumber() ? t.integerValue() : 0;
    pf::Value row = coder.decodeObject("cacheDBObject");
    m->setCacheDBObject(row.asObjectOf<QXEModelDb>());
    return m;
}

pf::Data QXEModel::archiverData() const {
    auto self = std::const_pointer_cast<QXEModel>(std::static_pointer_cast<const QXEModel>(shared_from_this()));
    return pf::KeyedArchiver::archivedData(self);
}

bool QXEModel::isEqual(const pf::Object* other) const {
    auto* o = dynamic_cast<const QXEModel*>(other);
    if (!o) return false;
    if (o == this) return true;
    if (!cacheDBObject_ || !o->cacheDBObject_) return false;
    return cacheDBObject_->isEqual(o->cacheDBObject_.get());
}

// --- change signalling ---

void QXEModel::setCacheDBObject(QXEModelDbPtr row) {
    if (row == cacheDBObject_) return;
    cacheDBObject_ = std::move(row);
    if (!cacheDBObject_) return;
    std::weak_ptr<QXEModel> weak;
    if (auto self = weak_from_this().lock()) weak = std::static_pointer_cast<QXEModel>(self);
    std::weak_ptr<QXEModelDb> weakRow = cacheDBObject_;
    cacheDBObject_->setDbValueChanged([weak, weakRow](QXEModelDb& changed, const std::string& key) {
        auto article = weak.lock();
        if (!article || article->cacheDBObject_.get() != &changed) return;
        article->setChangedSelectorStr(key);
    });
}

OptText QXEModel::changedSelectorStr() const {
    std::lock_guard<std::recursive_mutex> lock(locker_);
    return changedSelectorStr_;
}

void QXEModel::setChangedSelectorStr(OptText name) {
    std::lock_guard<std::recursive_mutex> lock(locker_);
    setObservable("changedSelectorStr", changedSelectorStr_, std::move(name), pf::NotifyMode::EverySet);
}

pf::Value QXEModel::valueForKey(const std::string& key) const {
    if (key == "changedSelectorStr") {
        auto v = changedSelectorStr();
        return v ? pf::Value(*v) : pf::Value();
    }
    return pf::Object::valueForKey(key);
}

// --- row views ---

std::int64_t QXEModel::imageLayoutType() const { return cacheDBObject_ ? cacheDBObject_->imageLayoutType() : 0; }
OptText QXEModel::showTitle() const { return cacheDBObject_ ? cacheDBObject_->dbTitle() : std::nullopt; }
OptText QXEModel::showDesc() const { return cacheDBObject_ ? cacheDBObject_->dbDesc() : std::nullopt; }
bool QXEModel::shouldShowDesc() const { return cacheDBObject_ && notEmpty(cacheDBObject_->dbDesc()); }
bool QXEModel::browsed() const { return cacheDBObject_ && cacheDBObject_->browsed(); }
bool QXEModel::readed() const { return cacheDBObject_ && cacheDBObject_->readed(); }
bool QXEModel::showed() const { return cacheDBObject_ && cacheDBObject_->showed(); }
bool QXEModel::deleted() const { return cacheDBObject_ && cacheDBObject_->deleted(); }
bool QXEModel::isOnDB() const { return cacheDBObject_ && cacheDBObject_->isOnDB(); }
bool QXEModel::existenceInDb() const { return cacheDBObject_ && cacheDBObject_->existenceInDb(); }
bool QXEModel::recommend() const { return cacheDBObject_ && cacheDBObject_->recommend(); }
bool QXEModel::reportShowInfo() const { return cacheDBObject_ && cacheDBObject_->reportShowInfo(); }
bool QXEModel::favored() const { return cacheDBObject_ && cacheDBObject_->favored(); }
bool QXEModel::subscribe() const { return cacheDBObject_ && cacheDBObject_->dbSubscribe().value_or(0) != 0; }
void QXEModel::autoFavor() {
    if (cacheDBObject_) cacheDBObject_->autoFavor();
}
void QXEModel::addReveal() {
    if (cacheDBObject_) cacheDBObject_->addReveal();
}
void QXEModel::addAccess() {
    if (cacheDBObject_) cacheDBObject_->addAccess();
}
std::int64_t QXEModel::accessCount() const { return cacheDBObject_ ? cacheDBObject_->dbAccess().value_or(0) : 0; }
std::int64_t QXEModel::isPermaLink() const { return cacheDBObject_ ? cacheDBObject_->isPermaLink() : 1; }
OptText QXEModel::guid() const { return cacheDBObject_ ? cacheDBObject_->guid() : std::nullopt; }
OptText QXEModel::makeUUID() const { return cacheDBObject_ ? cacheDBObject_->makeUUID() : std::nullopt; }
std::int64_t QXEModel::contentLength() const { return cacheDBObject_ ? cacheDBObject_->dbcontentLen().value_or(0) : 0; }
std::int64_t QXEModel::allDescLength() const { return cacheDBObject_ ? cacheDBObject_->dbAllDescLen().value_or(0) : 0; }
std::int64_t QXEModel::extractLength() const {
    return cacheDBObject_ ? cacheDBObject_->dbOExtractLen().value_or(0) : 0;
}
std::int64_t QXEModel::oContentLength() const { return cacheDBObject_ ? cacheDBObject_->dbOLen().value_or(0) : 0; }

const pf::Dictionary* QXEModel::rowOthers() const { return cacheDBObject_ ? &cacheDBObject_->others() : nullptr; }

OptText QXEModel::author() const {
    const pf::Dictionary* o = rowOthers();
    if (!o) return std::nullopt;
    const pf::Value& a = o->get("_o_author");
    if (a.isString()) return a.asString();
    const pf::Value& b = o->get("author");
    if (b.isString()) return b.asString();
    return std::nullopt;
}

// --- labels ---

OptText QXEModel::showLeftLabel() {
    if (bfcacheText1) return bfcacheText1;
    if (!cacheDBObject_) return std::nullopt;
    bfcacheText1 = cacheDBObject_->dbSubDesc1();
    return bfcacheText1;
}

OptText QXEModel::showMiddleLabel() {
    if (bfcacheText2) return bfcacheText2;
    if (!cacheDBObject_ || !cacheDBObject_->dbSubDesc2()) return std::nullopt;
    std::string text = *cacheDBObject_->dbSubDesc2();
    static const char* const kPatterns[] = {"(\\d+-\\d+-\\d+)\\s*\\d+:\\d+", "(\\S*)\\s*(\\d+:\\d+:\\d+)",
                                            "(\\S+)\\s+(\\d+:\\d+)"};
    for (const char* p : kPatterns) {
        if (yw::qx_isMatchedByRegex(text, p)) {
            if (auto m = yw::qx_stringByMatching(text, p, 1)) text = *m;
            break;
        }
    }
    if (yw::qx_isMatchedByRegex(text, kCounterPattern)) return std::nullopt;
    bfcacheText2 = text;
    return bfcacheText2;
}

OptText QXEModel::showRightLabel() {
    if (bfcacheText3) return bfcacheText3;
    if (!cacheDBObject_ || !cacheDBObject_->dbSubDesc3()) return std::nullopt;
    const std::string& text = *cacheDBObject_->dbSubDesc3();
    if (yw::qx_isMatchedByRegex(text, kCounterPattern) || text.rfind("http", 0) == 0) return std::nullopt;
    bfcacheText3 = text;
    return bfcacheText3;
}

// --- URLs and images ---

OptURL QXEModel::webURL() const {
    if (!cacheDBObject_ || !cacheDBObject_->dbUrl()) return std::nullopt;
    return yw::URLWithCommonString(std::string_view(*cacheDBObject_->dbUrl()));
}

bool QXEModel::isSimulateWebURL() const {
    auto u = webURL();
    return u && isSimulateNewsURL(*u);
}

OptURL QXEModel::imageFromList(std::size_t index) const {
    if (!cacheDBObject_ || !cacheDBObject_->dbImages()) return std::nullopt;
    const pf::Array& list = *cacheDBObject_->dbImages();
    if (index >= list.size()) return std::nullopt;
    return urlFromElement(list[index]);
}

OptURL QXEModel::extensionImage(std::size_t index) const {
    if (!mExtensionImages_ || index >= mExtensionImages_->size()) return std::nullopt;
    return yw::URLWithCommonString(std::string_view((*mExtensionImages_)[index]));
}

OptText QXEModel::podcastImage() const {
    const pf::Dictionary* o = rowOthers();
    if (!o) return std::nullopt;
    const pf::Value& item = o->get(EX_OBJ_PODCASTITEM);
    if (!item.isDictionary()) return std::nullopt;
    const pf::Value& i = item.asDictionary().get("i");
    if (!i.isString()) return std::nullopt;
    return i.asString();
}

OptURL QXEModel::podcastImageURL() const {
    auto text = podcastImage();
    if (!text) return std::nullopt;
    return yw::URLWithCommonString(std::string_view(*text));
}

OptURL QXEModel::imageURL() {
    if (cacheImage1) return cacheImage1;
    OptURL found = imageFromList(0);
    if (!found && useExtensionImages_) found = extensionImage(0);
    if (!found) {
        found = podcastImageURL();
        if (found && cacheDBObject_) cacheDBObject_->setImageLayoutType(3);
    }
    if (found) cacheImage1 = found;
    return found;
}

OptURL QXEModel::imageURL1() {
    if (cacheImage2) return cacheImage2;
    OptURL found = imageFromList(1);
    bool haveSecond = cacheDBObject_ && cacheDBObject_->dbImages() && cacheDBObject_->dbImages()->size() > 1;
    if (!found && !haveSecond && imageLayoutType() == 2) found = imageURL();
    if (!found && useExtensionImages_) found = extensionImage(1);
    if (found) cacheImage2 = found;
    return found;
}

OptURL QXEModel::imageURL2() {
    if (cacheImage3) return cacheImage3;
    OptURL found = imageFromList(2);
    bool haveThird = cacheDBObject_ && cacheDBObject_->dbImages() && cacheDBObject_->dbImages()->size() > 2;
    if (!found && !haveThird && imageLayoutType() == 2) found = imageURL();
    if (!found && useExtensionImages_) found = extensionImage(2);
    if (found) cacheImage3 = found;
    return cacheImage3;
}

std::int64_t QXEModel::imageCount() {
    if (cacheDBObject_ && cacheDBObject_->dbImages() && !cacheDBObject_->dbImages()->empty())
        return static_cast<std::int64_t>(cacheDBObject_->dbImages()->size());
    if (cacheImage1) return 1;
    if (auto p = podcastImageURL()) {
        cacheImage1 = p;
        if (cacheDBObject_) cacheDBObject_->setImageLayoutType(3);
        return 1;
    }
    return 0;
}

OptURL QXEModel::imageURLAtIndex(std::int64_t index) const {
    if (index < 0) return std::nullopt;
    if (index == 0 && cacheImage1) return cacheImage1;
    if (auto u = imageFromList(static_cast<std::size_t>(index))) return u;
    if (useExtensionImages_ && mExtensionImages_ && !mExtensionImages_->empty())
        return extensionImage(static_cast<std::size_t>(index));
    return std::nullopt;
}

std::int64_t QXEModel::extensionImageCount() const {
    return mExtensionImages_ ? static_cast<std::int64_t>(mExtensionImages_->size()) : 0;
}

OptURL QXEModel::extensionImageURLAtIndex(std::int64_t index) const {
    if (index < 0) return std::nullopt;
    return extensionImage(static_cast<std::size_t>(index));
}

bool QXEModel::photoModal() const {
    if (!cacheDBObject_ || !cacheDBObject_->dbImages()) return false;
    std::size_t n = cacheDBObject_->dbImages()->size();
    return n > 2 || (n == 1 && imageLayoutType() == 2);
}

OptText QXEModel::imageRefURLString() {
    if (cacheImageRefere) return cacheImageRefere;
    if (!cacheDBObject_) return std::nullopt;
    const OptText& dbUrl = cacheDBObject_->dbUrl();
    const OptText& dbReferer = cacheDBObject_->dbReferer();
    OptURL image = imageURL();
    if (!image) image = imageURL1();
    if (!image) image = imageURL2();

    auto decide = [&]() -> OptText {
        const QXENewsURLConfig& cfg = QXENewsURLConfig::shared();
        if (image && !cfg.refererImageHost.empty() && image->host() == cfg.refererImageHost && dbUrl &&
            !cfg.refererPlainPagePrefix.empty() && dbUrl->rfind(cfg.refererPlainPagePrefix, 0) == 0)
            return cfg.refererSecurePagePrefix + dbUrl->substr(cfg.refererPlainPagePrefix.size());
        OptURL article = dbUrl ? yw::URLWithCommonString(std::string_view(*dbUrl)) : std::nullopt;
        OptURL referer = dbReferer ? yw::URLWithCommonString(std::string_view(*dbReferer)) : std::nullopt;
        if (!article) return dbReferer;
        if (!referer) return dbUrl;
        if (article->host() == referer->host()) return dbUrl;
        if (!cfg.feedGeneratorHost.empty() && referer->host() == cfg.feedGeneratorHost) return dbUrl;
        if (!image) return dbUrl;
        if (image->host() == article->host() || ableSameDomain(*image, *article)) return dbUrl;
        if (image->host() == referer->host() || ableSameDomain(*image, *referer)) return dbReferer;
        return dbUrl;
    };
    OptText result = decide();
    if (result) cacheImageRefere = result;
    return result;
}

OptText QXEModel::date() const {
    if (!cacheDBObject_) return std::nullopt;
    const QXEModelDb& r = *cacheDBObject_;
    if (r.dbPdate()) return r.dbPdate();
    if (r.dbUpdate()) return r.dbUpdate();
    if (r.dbPTime()) return yw::ywstring(pf::Date{*r.dbPTime()});
    if (r.dbUTime()) return yw::ywstring(pf::Date{*r.dbUTime()});
    if (r.dbDownloadDate()) return yw::ywshowString(*r.dbDownloadDate());
    return std::nullopt;
}

OptText QXEModel::adj_commentsUrl() const {
    const pf::Dictionary* o = rowOthers();
    if (!o) return std::nullopt;
    const pf::Value& list = o->get("comments");
    if (!list.isArray()) return std::nullopt;
    OptText result;
    for (const pf::Value& e : list.asArray()) {
        if (!e.isDictionary()) continue;
        const pf::Value& t = e.asDictionary().get("text");
        std::string text = t.isString() ? yw::trim(t.asString()) : std::string();
        if (text.rfind("http", 0) == 0) result = text;
        else result.reset();
    }
    return result;
}

bool QXEModel::contentInDB() const { return cacheDBObject_ && cacheDBObject_->dbIfcontentid().value_or(0) > 0; }

bool QXEModel::haveDetailContent() const {
    if (contentInDB()) return true;
    if (cacheDBObject_ && (notEmpty(cacheDBObject_->dbContent()) || notEmpty(cacheDBObject_->dbAllDesc()) ||
                           notEmpty(cacheDBObject_->dbDesc())))
        return true;
    return !isSimulateWebURL();
}

OptText QXEModel::simpleContent() const {
    if (!contentInDB() || !isSimulateWebURL()) return std::nullopt;
    if (notEmpty(cacheDBObject_->dbAllDesc())) return cacheDBObject_->dbAllDesc();
    if (notEmpty(cacheDBObject_->dbDesc())) return cacheDBObject_->dbDesc();
    return std::nullopt;
}

}  // namespace lunvex
