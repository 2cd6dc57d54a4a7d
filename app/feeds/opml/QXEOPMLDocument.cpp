#include "app/feeds/opml/QXEOPMLDocument.h"

#include <algorithm>
#include <filesystem>

#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"
#include "app/feeds/opml/QXEOPMLBuilder.h"
#include "app/feeds/opml/QXEOPMLUtils.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

QXEOPMLDocument::QXEOPMLDocument(std::string fileURL) : fileURL_(std::move(fileURL)) {}

std::string QXEOPMLDocument::fileType() const {
    std::string ext = std::filesystem::path(QXEOPMLUtils::pathOfFileUrl(fileURL_)).extension().string();
    if (ext.size() <= 1) return "public.data";
    ext.erase(0, 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

void QXEOPMLDocument::setCancelBlock(CancelBlock block) {
    std::lock_guard lock(blocksLock_);
    cancelBlock_ = std::move(block);
}

QXEOPMLDocument::CancelBlock QXEOPMLDocument::cancelBlock() const {
    std::lock_guard lock(blocksLock_);
    return cancelBlock_;
}

void QXEOPMLDocument::setCustomParserOutline(CustomParserOutline block) {
    std::lock_guard lock(blocksLock_);
    customParserOutline_ = std::move(block);
}

QXEOPMLDocument::CustomParserOutline QXEOPMLDocument::customParserOutline() const {
    std::lock_guard lock(blocksLock_);
    return customParserOutline_;
}

void QXEOPMLDocument::openWithCompletionHandler(const Completion& completion) {
    std::optional<pf::Error> error;
    bool ok = false;
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(QXEOPMLUtils::pathOfFileUrl(fileURL_));
    if (!bytes) {
        error = pf::Error::make("NSCocoaErrorDomain", 260, "The file couldn’t be opened.");
    } else {
        ok = loadFromContents(*bytes, fileType(), &error);
    }
    if (!ok && error) handleError(*error, false);
    if (completion) completion(ok);
}

void QXEOPMLDocument::saveToURL(const std::string& url, const Completion& completion) {
    pf::Data bytes = contentsForType(fileType());
    bool ok = pf::FileManager::defaultManager().createFileAtPath(QXEOPMLUtils::pathOfFileUrl(url), &bytes);
    if (!ok) handleError(pf::Error::make("NSCocoaErrorDomain", 513, "The file couldn’t be saved."), false);
    if (completion) completion(ok);
}

void QXEOPMLDocument::closeWithCompletionHandler(const Completion& completion) {
    if (completion) completion(true);
}

bool QXEOPMLDocument::loadFromContents(const pf::Data& contents, const std::string& typeName, pf::ErrorOut error) {
    outHeader = std::make_shared<QXEOPMLFileOutHeader>();
    outHeader->fromFileUrl = fileURL_;
    outHeader->fromFileType = typeName;
    outHeader->fromFileUrlName = std::filesystem::path(QXEOPMLUtils::pathOfFileUrl(fileURL_)).filename().string();
    contentData = contents;
    content.clear();

    std::optional<pf::Error> parseError;
    std::string text;
    if (pf::text::isValidUtf8(contents.view())) text.assign(contents.view());
    pf::xml::DocumentPtr doc;
    if (!text.empty()) {
        doc = QXEOPMLUtils::withRoot(yw::XMLDocumentInit::initWithXMLString(text, 0, &parseError), parseError);
        if (doc) content = text;
    }
    if (!doc) {
        doc = QXEOPMLUtils::withRoot(yw::XMLDocumentInit::initWithData(contents, 0, &parseError), parseError);
        if (!doc) doc = QXEOPMLUtils::withRoot(yw::XMLDocumentInit::initWithData(contents, &parseError), parseError);
        if (doc) {
            std::string printed = doc->XMLStringWithDeclaration();
            if (!printed.empty()) content = printed;
        }
    }
    if (!doc) {
        content = text;
        if (error) *error = parseError;
        return false;
    }
    xmlDocument = doc;

    auto root = doc->rootElement();
    outHeader->head = QXEOPMLOutHeader::initWithElement(QXEOPMLUtils::firstChildElement(root, "head"));
    auto body = QXEOPMLUtils::firstChildElement(root, "body");
    if (!body) return true;
    if (auto limit = QXEOPMLUtils::checkOutlineLimits(body)) {
        if (error) *error = limit;
        return false;
    }
    const auto custom = customParserOutline();
    const auto cancel = cancelBlock();
    for (const auto& element : body->elementsForName("outline")) {
        if (canclled) break;
        auto entry = custom ? custom(element) : QXEOPMLOutline::initWithElement(element);
        if (entry) outlines.push_back(std::move(entry));
        if (cancel && cancel(*this)) {
            canclled = true;
            break;
        }
    }
    return true;
}

pf::Data QXEOPMLDocument::contentsForType(const std::string&, pf::ErrorOut) {
    QXEOPMLBuilder builder(1.1f);
    OptText title;
    if (outHeader && outHeader->head) title = outHeader->head->title;
    builder.setHeaderTilte(title ? title : OptText(kQXEOPMLDefaultExportTitle));
    for (const auto& outline : outlines) builder.addOutLineObject(outline, nullptr);
    content = builder.outXML();
    return pf::Data(content);
}

QXEOPMLOutlinePtr QXEOPMLDocument::outlineWithText(const OptText& text, const OptText& title, const OptText& type,
                                                   const OptText& xmlUrl, const OptText& htmlUrl, const OptText& desc,
                                                   const OptText& icon, std::int64_t ttl) {
    auto o = QXEOPMLOutline::make();
    o->text = text;
    o->title = title;
    o->type = type;
    o->xmlUrl = xmlUrl;
    o->htmlUrl = htmlUrl;
    o->desc = desc;
    if (ttl >= 0) o->interval = ttl;
    o->ex_icon = icon;
    return o;
}

void QXEOPMLDocument::addOutlineWithText(const OptText& text, const OptText& title, const OptText& type,
                                         const OptText& xmlUrl, const OptText& htmlUrl, const OptText& desc,
                                         const OptText& icon, std::int64_t ttl) {
    outlines.push_back(outlineWithText(text, title, type, xmlUrl, htmlUrl, desc, icon, ttl));
}

void QXEOPMLDocument::addFolderOutlineWithText(const OptText& text, std::vector<QXEOPMLOutlinePtr> members) {
    auto folder = QXEOPMLOutline::make();
    folder->text = text;
    folder->title = text;
    folder->subOutlines = std::move(members);
    outlines.push_back(std::move(folder));
}

void QXEOPMLDocument::handleError(const pf::Error& error, bool) { pf::log::write(error.localizedDescription()); }
void QXEOPMLDocument::finishedHandlingError(const pf::Error& error, bool) {
    pf::log::write(error.localizedDescription());
}
void QXEOPMLDocument::userInteractionNoLongerPermittedForError(const pf::Error& error) {
    pf::log::write(error.localizedDescription());
}

}  // namespace lunvex
