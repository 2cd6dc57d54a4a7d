#pragma once
// QXERssDocument: loads one feed for the preview and import screens before
// the user subscribes, from its address or from a local file. It parses
// nothing itself: a provisional source for the feed's address runs through
// the update engine as a one-source download; file content answers the
// engine's request from memory, so a file makes no network request. The
// provisional source has no database id, so nothing is saved unless the
// owner's configQXEItem hands back a stored source.
//
// Threads: open from any thread; the completion comes on the main queue
// (from the engine's end report) or from the file read when the load was
// closed meanwhile. Hooks hold the document weakly; releasing it cancels its run.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/update/QXAppSiteMg.h"
#include "foundation/http/HTTPURLResponse.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXERssDocument : public pf::Object {
public:
    using Completion = std::function<void(QXERssDocument&, const std::optional<QXEModels>&, bool success)>;

    static std::shared_ptr<QXERssDocument> make(std::shared_ptr<QXAppSiteMg> engine, std::string fromURL,
                                                std::optional<std::string> filePath = std::nullopt);
    QXERssDocument(std::shared_ptr<QXAppSiteMg> engine, std::string fromURL, std::optional<std::string> filePath);
    ~QXERssDocument() override;
    std::string className() const override { return "QXERssDocument"; }

    const std::optional<std::string>& fileURL() const { return fileURL_; }
    const std::string& fromURL() const { return fromURL_; }
    std::optional<pf::HTTPURLResponse> fromResponse;
    QXEModels models;
    QXEItemChannelPtr channel;
    QXEItemPtr qxeItem;
    std::function<QXEItemPtr(QXERssDocument&, const QXEItemPtr&)> configQXEItem;
    std::function<void(QXERssDocument&, const QXEItemPtr&, const QXEItemChannelPtr&, bool hasArticle)>
        autoHandleQXEItem;
    pf::Dictionary info;

    void openWithCompletionHandler(Completion completion);
    void close();
    QXEItemPtr getItem();
    bool handling() const { return handling_.load(); }
    bool canclled() const { return cancelled_.load(); }

private:
    void downloadAndParserData(std::optional<pf::Data> data, Completion completion);

    std::weak_ptr<QXAppSiteMg> engine_;
    std::optional<std::string> fileURL_;
    std::string fromURL_;
    std::atomic<bool> handling_{false};
    std::atomic<bool> cancelled_{false};
    bool autoHandled_ = false;
    std::weak_ptr<QXDownloadQueueHandle> run_;
};

}  // namespace lunvex
