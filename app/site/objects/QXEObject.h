#pragma once
// QXEObject: the base of everything the site engine makes from a site's
// rules: a fixed set of text fields, a body text with the inline objects it
// refers to, images, free-form variables, two requests with their paging
// states, and the hooks object types override.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <mutex>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace pf {
class DispatchQueue;
}
namespace yw {
class QXWebURLProtocol;
}

namespace lunvex {

class DUZBase;
class DUZCommonParser;
class QXEGroupObject;
class QXEOutObject;
class DUZRequest;
class QXEImageItem;
class QXEObjectPage;
class QXEXMLObject;
class QXSite;
class QXEModel;

using QXEObjectPtr = std::shared_ptr<class QXEObject>;

class QXEObject : public pf::Object, public pf::Coding {
public:
    using Text = std::optional<std::string>;
    static constexpr const char* kClassName = "QXEObject";
    std::string className() const override { return kClassName; }
    static std::string OBJName() { return "base"; }
    static std::uint64_t SiteType() { return 0; }
    // The class's OBJName, for an object whose name is unset.
    virtual std::string classOBJName() const { return OBJName(); }
    QXEObject();
    ~QXEObject() override;

    // initWithName: a fresh object with its two paging states.
    static QXEObjectPtr initWithName(const std::string& name);
    // initWithXMLObject:withSite: null when binding fails.
    static QXEObjectPtr initWithXMLObject(const std::shared_ptr<QXEXMLObject>& definition, const std::shared_ptr<QXSite>& site);

    // ---- fields
    // The names of the 25 guarded text fields, in declared order.
    static const std::vector<std::string>& guardedFieldNames();
    // Reads any text field by name (guarded ones, access, reply, text); nullopt for other names.
    Text field(const std::string& name) const;
    // The guarded setter: an empty or equal value never replaces the stored one.
    void setField(const std::string& name, const pf::Value& value);
    // The plain setter: stores what it is given, null included.
    void setPlainField(const std::string& name, const Text& value);

#define LUNVEX_QXE_FIELD(f) \
    const Text& f() const { return f##_; } \
    void set_##f(const pf::Value& v) { setField(#f, v); }
    LUNVEX_QXE_FIELD(vip) LUNVEX_QXE_FIELD(status) LUNVEX_QXE_FIELD(oid) LUNVEX_QXE_FIELD(title) LUNVEX_QXE_FIELD(icon)
    LUNVEX_QXE_FIELD(author) LUNVEX_QXE_FIELD(authorid) LUNVEX_QXE_FIELD(authorurl) LUNVEX_QXE_FIELD(authorimg)
    LUNVEX_QXE_FIELD(desc) LUNVEX_QXE_FIELD(lastdesc) LUNVEX_QXE_FIELD(from) LUNVEX_QXE_FIELD(fromurl)
    LUNVEX_QXE_FIELD(orignalurl) LUNVEX_QXE_FIELD(pdate) LUNVEX_QXE_FIELD(udate) LUNVEX_QXE_FIELD(type)
    LUNVEX_QXE_FIELD(ctype) LUNVEX_QXE_FIELD(subtype) LUNVEX_QXE_FIELD(previousoid) LUNVEX_QXE_FIELD(previoustitle)
    LUNVEX_QXE_FIELD(parentoid) LUNVEX_QXE_FIELD(parenttitle) LUNVEX_QXE_FIELD(suboid) LUNVEX_QXE_FIELD(subtitle)
#undef LUNVEX_QXE_FIELD

    const Text& access() const { return access_; }
    void setAccess(const Text& v) { access_ = v; }
    const Text& reply() const { return reply_; }
    void setReply(const Text& v) { reply_ = v; }
    const Text& text() const { return text_; }
    void setText(const Text& v) { text_ = v; }

    std::string objName() const;
    void setObjName(const std::string& name) { objName_ = name; }
    std::uint64_t siteType() const { return siteType_; }
    void setSiteType(std::uint64_t t) { siteType_ = t; }
    std::int64_t loadingpage = 0;
    std::int64_t child_loadingpage = 0;

    // Group name -> (oid -> object); "text" is the text map.
    pf::Dictionary& inlineObjectMaps();
    bool hasInlineObjectMaps() const { return inlineObjectMaps_.has_value(); }
    void setInlineObjectMaps(std::optional<pf::Dictionary> maps) { inlineObjectMaps_ = std::move(maps); }
    pf::Dictionary& others() { return others_; }
    const pf::Dictionary& others() const { return others_; }
    void setOthers(pf::Dictionary d) { others_ = std::move(d); }
    pf::Dictionary& userInfo() { return userInfo_; }
    std::vector<std::shared_ptr<QXEImageItem>>& images() { return images_; }
    const std::vector<std::shared_ptr<QXEImageItem>>& images() const { return images_; }
    void setImages(std::vector<std::shared_ptr<QXEImageItem>> images) { images_ = std::move(images); }
    std::function<void(const std::shared_ptr<DUZRequest>&)> configDownloadRequest;

    // ---- requests and paging
    const std::shared_ptr<DUZRequest>& request() const { return request_; }
    const std::shared_ptr<DUZRequest>& child_request() const { return childRequest_; }
    void setRequest(const std::shared_ptr<DUZRequest>& r) { storeRequest(request_, r); }
    void setChild_request(const std::shared_ptr<DUZRequest>& r) { storeRequest(childRequest_, r); }
    const std::shared_ptr<QXEObjectPage>& page();
    const std::shared_ptr<QXEObjectPage>& child_page();
    void setPage(const std::shared_ptr<QXEObjectPage>& p) { storePage(page_, p); }
    void setChild_page(const std::shared_ptr<QXEObjectPage>& p) { storePage(childPage_, p); }
    std::int64_t currentpage();
    std::int64_t startpage();
    std::int64_t totalpage();
    std::int64_t totalitems();
    std::int64_t itemperpage();
    std::int64_t firstPageOfSite() const;
    void setCurrentpage(std::int64_t n);

    // Page questions, forwarded to the paging state of the own list and of the children.
    std::shared_ptr<DUZRequest> nextpage();
    std::shared_ptr<DUZRequest> prevpage();
    std::shared_ptr<DUZRequest> anypage();
    bool haveNextPage();
    bool havePrevPage();
    bool haveNextAnyPage();
    bool havePrevAnyPage();
    std::shared_ptr<DUZRequest> child_nextpage();
    std::shared_ptr<DUZRequest> child_prevpage();
    std::shared_ptr<DUZRequest> child_anypage();
    bool haveChildNextPage();
    bool haveChildPrevPage();
    bool haveChildNextAnyPage();
    bool haveChildPrevAnyPage();
    std::int64_t child_currentpage();
    void setChild_currentpage(std::int64_t n);
    std::int64_t child_startpage();
    std::int64_t child_totalpage();
    std::int64_t child_totalitems();
    std::int64_t child_itemperpage();

    // The page numbers a screen is about to load; request rules read them as
    // `loadingpage` and `child_loadingpage`.
    std::int64_t get_UILoadingPage_next();
    void UILoadingPage_next() { loadingpage = get_UILoadingPage_next(); }
    void UILoadingPage_prev();
    void UILoadingPage_reset();
    void UILoadingPage_set(std::int64_t n) { loadingpage = n; }
    std::int64_t get_UIChildLoadingPage_next();
    void UIChildLoadingPage_next() { child_loadingpage = get_UIChildLoadingPage_next(); }
    void UIChildLoadingPage_prev();
    void UIChildLoadingPage_reset();
    void UIChildLoadingPage_set(std::int64_t n) { child_loadingpage = n; }

    // What a web view opening the object's page is given: {"Referer": fromurl},
    // and {"header": ..., "js_open": 1}; none when neither applies.
    std::optional<pf::Dictionary> httpRequestHeader() const;
    std::optional<pf::Dictionary> httpRequestUserInfo() const;
    void cleanRunVar();
    void cleanLocalRunVar();

    // ---- the update engine's download of the object's page
    using BasePtr = std::shared_ptr<DUZBase>;
    using WebURLPtr = std::shared_ptr<yw::QXWebURLProtocol>;
    using OutList = std::vector<std::shared_ptr<QXEOutObject>>;
    // (object, download base, data, page address, success, failure text)
    using DataFinishedBlock = std::function<void(const QXEObjectPtr&, const BasePtr&, const std::optional<pf::Data>&,
                                                 const WebURLPtr&, bool, const std::optional<std::string>&)>;
    // (object, produced object or null, feed channel or item or null) -> stop
    using OutGroupAddBlock = std::function<bool(const QXEObjectPtr&, const QXEObjectPtr&, const pf::ObjectPtr&)>;
    // (output, group, always set, finished) -> stop
    using GroupBlock = std::function<bool(const std::shared_ptr<QXEOutObject>&, const std::shared_ptr<QXEGroupObject>&, bool, bool)>;
    // (outputs finished before, output just finished) -> stop
    using OutCallBlock = std::function<bool(const OutList&, const std::shared_ptr<QXEOutObject>&)>;
    using CancelBlock = std::function<bool()>;
    // (object or null, download base, page address, outputs, parsed, stale, stopped)
    using DownloadCompletion = std::function<void(const QXEObjectPtr&, const BasePtr&, const WebURLPtr&,
                                                  const std::optional<OutList>&, bool, bool, bool)>;
    // Downloads the object's request through a fresh download base and parses
    // it by the site's rules; every callback runs on `queue`, the completion once.
    void downloadRequestHandle(const std::shared_ptr<pf::DispatchQueue>& queue, DataFinishedBlock dataFinished,
                               OutGroupAddBlock outGroupAdd, GroupBlock group, OutCallBlock outCall, CancelBlock cancel,
                               DownloadCompletion completion);
    void cancelDownloadRequest();
    BasePtr requestBase() const;

    // ---- hooks
    virtual bool valid() const { return oid_ && !oid_->empty(); }
    virtual bool isEqual(const QXEObject& other) const;
    virtual void textUpdated(bool) {}
    virtual void parserPrepareXMLObject(const std::shared_ptr<QXEXMLObject>&) {}
    virtual pf::Value setParserVar(const std::string&, const pf::Value& value) { return value; }
    virtual bool shouldCheckFadeTitle() const { return false; }
    // Instance of the same class (copyWithZone: starts from this).
    virtual QXEObjectPtr makeEmpty() const { return std::make_shared<QXEObject>(); }
    // Whether the other object is of this object's class or a subclass of it.
    virtual bool acceptsKind(const QXEObject&) const { return true; }

    // ---- binding, text, images
    bool setXMLObject(const std::shared_ptr<QXEXMLObject>& definition, const std::shared_ptr<QXSite>& site);
    void appendText(const Text& text, const std::vector<QXEObjectPtr>& depends = {});
    pf::Dictionary& textMap();
    std::vector<QXEObjectPtr> textDepends();
    void addImage(const std::shared_ptr<QXEImageItem>& item);
    bool addImageCoverModal(const std::shared_ptr<QXEImageItem>& item);
    void setImageLayout(std::int64_t layout);
    std::optional<std::string> imageURLAtIndex(std::int64_t index, std::int64_t* layout = nullptr) const;

    // ---- wiring
    void private_updateBeto();
    virtual void updateSite(const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXSite> site() const;
    const Text& referer() const { return fromurl_; }

    // ---- merging, copying, archiving
    std::int64_t updateFromObject(const QXEObjectPtr& other, bool updatePageInfo, bool useUpFlag = false);
    std::int64_t updateFromObjectOthers(const pf::Dictionary& d);
    bool updateRequestFromObj(const QXEObjectPtr& other);
    bool updateChildRequestFromObj(const QXEObjectPtr& other);
    QXEObjectPtr copyObject() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    // Fills a bare object of the archived class from the coder.
    static void readFromCoder(QXEObject& object, pf::Coder& coder);
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    std::optional<std::string> jsonOthersString() const;
    void setOthersFromJSONString(const std::optional<std::string>& text);
    std::string description() const;

    // ---- news items
    // A news item (mode 1) or recommended item (mode 2) of the feed records;
    // null unless objName is "item". Sets pdate, udate and time variables.
    std::shared_ptr<QXEModel> outNewsItemModelFor(std::int64_t mode);
    std::shared_ptr<QXEModel> outNewsItemModel() { return outNewsItemModelFor(1); }
    std::shared_ptr<QXEModel> outRecommendNewsItemModel() { return outNewsItemModelFor(2); }
    // The address patch of the one news site reachable at two base addresses
    // (settings "DUZNewsURLPatchFrom" and "DUZNewsURLPatchTo"; none by default).
    static std::optional<std::string> url_patch(const std::optional<std::string>& text);
    virtual Text showLeftLabel() const;
    virtual Text showMiddleLabel() const;
    virtual Text showRightLabel() const;
    Text pv_dateDesString() const { return pdate_ ? pdate_ : udate_; }

    pf::Value valueForKey(const std::string& key) const override;

protected:
    explicit QXEObject(std::uint64_t siteType) : siteType_(siteType) {}
    // Copies the base state into a fresh instance.
    void copyInto(QXEObject& copy) const;

private:
    Text* slot(const std::string& name);
    void storeRequest(std::shared_ptr<DUZRequest>& slot, const std::shared_ptr<DUZRequest>& r);
    void storePage(std::shared_ptr<QXEObjectPage>& slot, const std::shared_ptr<QXEObjectPage>& p);
    void installHook(QXEObjectPage& page, bool onlyWhenDifferent);
    bool takeRequest(std::shared_ptr<DUZRequest>& mine, const std::shared_ptr<DUZRequest>& theirs);

    Text vip_, status_, oid_, title_, icon_, author_, authorid_, authorurl_, authorimg_, desc_, lastdesc_, from_, fromurl_,
        orignalurl_, pdate_, udate_, type_, ctype_, subtype_, previousoid_, previoustitle_, parentoid_, parenttitle_, suboid_,
        subtitle_;
    Text access_, reply_, text_;
    std::optional<std::string> objName_;
    std::uint64_t siteType_ = 0;
    std::optional<pf::Dictionary> inlineObjectMaps_;
    pf::Dictionary others_, userInfo_;
    std::vector<std::shared_ptr<QXEImageItem>> images_;
    std::shared_ptr<DUZRequest> request_, childRequest_;
    std::shared_ptr<QXEObjectPage> page_, childPage_;
    mutable std::mutex requestBaseLock_;
    BasePtr requestBase_;
};

// The classes an archive of engine objects may name.
const pf::ClassSet& engineArchiveClasses();
pf::Data archiveEngineObject(const pf::ObjectPtr& object, pf::ErrorOut error = nullptr);
// Null (and the error) when the archive names a class that is not registered.
pf::Value unarchiveEngineObject(const pf::Data& data, pf::ErrorOut error = nullptr);

}  // namespace lunvex
