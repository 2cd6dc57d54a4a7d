#pragma once
// QXEOPMLDocument: one OPML file as a document. Opening reads the file into a
// header and its top-level outlines; saving writes the outlines added to it.
// Open and save run on the calling thread and call their completion there.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEOPMLOutline.h"
#include "app/feeds/opml/QXEOPMLFileOutHeader.h"

namespace lunvex {

inline constexpr const char* kQXEOPMLDefaultExportTitle = "RSS Zaraza Lunvex Export";

class QXEOPMLDocument {
public:
    using CancelBlock = std::function<bool(QXEOPMLDocument& document)>;
    using CustomParserOutline = std::function<QXEOPMLOutlinePtr(const pf::xml::ElementPtr& outline)>;
    using Completion = std::function<void(bool success)>;

    // fileURL is a path or a file: URL.
    explicit QXEOPMLDocument(std::string fileURL);
    static std::shared_ptr<QXEOPMLDocument> initWithFileURL(std::string fileURL) {
        return std::make_shared<QXEOPMLDocument>(std::move(fileURL));
    }

    const std::string& fileURL() const { return fileURL_; }
    // The file's type name: its extension in lower case ("opml", "xml"), else "public.data".
    std::string fileType() const;

    void openWithCompletionHandler(const Completion& completion);
    void saveToURL(const std::string& url, const Completion& completion);
    void closeWithCompletionHandler(const Completion& completion);

    bool loadFromContents(const pf::Data& contents, const std::string& typeName, pf::ErrorOut error = nullptr);
    pf::Data contentsForType(const std::string& typeName, pf::ErrorOut error = nullptr);

    void Cancel() { canclled = true; }
    void setExportOutlineHeader(const QXEOPMLFileOutHeaderPtr& header) { outHeader = header; }
    void addOutlineWithText(const OptText& text, const OptText& title, const OptText& type, const OptText& xmlUrl,
                            const OptText& htmlUrl, const OptText& desc, const OptText& icon, std::int64_t ttl);
    // A feed outline (ttl below 0: none written).
    static QXEOPMLOutlinePtr outlineWithText(const OptText& text, const OptText& title, const OptText& type,
                                             const OptText& xmlUrl, const OptText& htmlUrl, const OptText& desc,
                                             const OptText& icon, std::int64_t ttl);
    // A folder outline named text holding the members in order.
    void addFolderOutlineWithText(const OptText& text, std::vector<QXEOPMLOutlinePtr> members);

    void setCancelBlock(CancelBlock block);
    CancelBlock cancelBlock() const;
    void setCustomParserOutline(CustomParserOutline block);
    CustomParserOutline customParserOutline() const;

    void handleError(const pf::Error& error, bool userInteractionPermitted);
    void finishedHandlingError(const pf::Error& error, bool recovered);
    void userInteractionNoLongerPermittedForError(const pf::Error& error);

    std::string content;
    pf::Data contentData;
    pf::xml::DocumentPtr xmlDocument;
    QXEOPMLFileOutHeaderPtr outHeader;
    std::vector<QXEOPMLOutlinePtr> outlines;
    std::atomic<bool> canclled{false};

private:
    std::string fileURL_;
    mutable std::mutex blocksLock_;
    CancelBlock cancelBlock_;
    CustomParserOutline customParserOutline_;
};
using QXEOPMLDocumentPtr = std::shared_ptr<QXEOPMLDocument>;

}  // namespace lunvex
