#pragma once
// QXEDownloadableObject: an engine object that fetches and parses its own
// page. Every download works on a working copy of the object with a copy of
// the request: through the download base, or through an interface download,
// in which the screen showing the object fetches the page in its web view and
// answers through the content request's call block. The parse hands the
// output groups back, once for the page and once for each data page on it.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/site/objects/QXEKind.h"

namespace lunvex {

class DUZData;
class QXEDownloadableObject;
using QXEDownloadableObjectPtr = std::shared_ptr<QXEDownloadableObject>;

// The content request of an interface download, shared between the object and
// the screen: "type", "timeout", "param" and "sourceObject" (the working copy)
// and the call block. Emptying it (a cancel or a newer download) makes a late
// answer find no "sourceObject", so it is dropped.
class QXEWebContentRequest : public pf::Object {
public:
    // (requested URL, final URL, content, result {"c", "cv", "u"})
    using CallBlock = std::function<void(const std::optional<std::string>&, const std::optional<std::string>&,
                                         const std::optional<std::string>&, const pf::Dictionary&)>;
    // (object, dictionary {"getWebContent": content request}) -> accepted
    using ConfigBlock = std::function<bool(const QXEObjectPtr&, const pf::Dictionary&)>;
    std::string className() const override { return "QXEWebContentRequest"; }

    pf::Value get(const std::string& key) const;
    void set(const std::string& key, pf::Value value);
    pf::Dictionary values() const;
    bool empty() const;
    // Drops every entry and both blocks.
    void clear();
    // The working copy under "sourceObject", when it is still there.
    QXEObjectPtr sourceObject() const;

    CallBlock callblock() const;
    void setCallblock(CallBlock block);
    // The interface config ("block" of a cancel dictionary).
    ConfigBlock block() const;
    void setBlock(ConfigBlock block);
    // A copy of the entries, without the blocks.
    std::shared_ptr<QXEWebContentRequest> copyRequest() const;

private:
    mutable std::mutex lock_;
    pf::Dictionary values_;
    QXEObjectPtr source_;
    CallBlock callblock_;
    ConfigBlock block_;
};
using QXEWebContentRequestPtr = std::shared_ptr<QXEWebContentRequest>;

// Delivers the cancel of an interface download: calls the cancel request's
// config block with (object, {"getWebContent": cancel request}) and keeps its
// answer (NO without a block), then empties the cancel request.
bool qxe_download_cancel(const QXEWebContentRequestPtr& cancel, const QXEObjectPtr& object);

class QXEDownloadableObject : public QXEKind<QXEDownloadableObject, QXEObject> {
public:
    static constexpr const char* kClassName = "QXEDownloadableObject";
    static std::uint64_t SiteType() { return 0; }
    QXEDownloadableObject() = default;
    ~QXEDownloadableObject() override;

    using ConfigBlock = QXEWebContentRequest::ConfigBlock;
    // (object asked, working copy, page data or null, parser or null)
    using DownloadBlock = std::function<void(const QXEObjectPtr&, const QXEObjectPtr&, const std::shared_ptr<DUZData>&,
                                             const std::shared_ptr<DUZCommonParser>&)>;
    // (output groups, or none when the parse gave none; object)
    using ObjectsBlock = std::function<void(const std::optional<std::vector<pf::ObjectPtr>>&, const QXEObjectPtr&)>;

    void download(const std::shared_ptr<DUZRequest>& request, const ConfigBlock& config, const DownloadBlock& block);
    void download(const DownloadBlock& block) { download(request(), nullptr, block); }
    void download(const std::shared_ptr<DUZRequest>& request, const DownloadBlock& block) { download(request, nullptr, block); }
    void downloadInterfaceConfig(const ConfigBlock& config, const DownloadBlock& block) { download(request(), config, block); }

    void getObjectsWithSite(const std::shared_ptr<QXSite>& site, const pf::Dictionary& para, const ConfigBlock& config,
                            const ObjectsBlock& block) {
        getObjectsWithRequest(request(), site, para, config, false, block);
    }
    void getObjectsWithRequest(const std::shared_ptr<DUZRequest>& request, const std::shared_ptr<QXSite>& site,
                               const pf::Dictionary& para, const ConfigBlock& config, const ObjectsBlock& block) {
        getObjectsWithRequest(request, site, para, config, false, block);
    }
    void getObjectsWithRequest(const std::shared_ptr<DUZRequest>& request, const std::shared_ptr<QXSite>& site,
                               const pf::Dictionary& para, const ConfigBlock& config, bool datapage, const ObjectsBlock& block);
    void handleWithParser(const std::shared_ptr<DUZCommonParser>& parser, const std::shared_ptr<QXSite>& site,
                          const pf::Dictionary& para, const ConfigBlock& config, bool datapage, const ObjectsBlock& block);
    // Parses page HTML the caller holds, never on the main thread; downloads
    // only when no HTML is given.
    void downloadOrParseContent(const std::optional<std::string>& content, const std::shared_ptr<QXSite>& site,
                                const pf::Dictionary& para, const ConfigBlock& config, const ObjectsBlock& block);

    bool isDownloading() const;
    void cancelDownload(bool clear);
    void cancelChildDownload(bool clear);
    void cancelInterfaceDownload();

    std::shared_ptr<DUZBase> downloader() const;
    std::shared_ptr<DUZBase> childDownloader() const;
    void setChildDownloader(const std::shared_ptr<DUZBase>& base);
    QXEObjectPtr interfaceDownloadObject() const;
    QXEWebContentRequestPtr interfaceDownloadCancel() const;
    QXEWebContentRequestPtr interfaceDownloadInfo() const;

private:
    std::shared_ptr<QXEDownloadableObject> selfPtr();
    mutable std::mutex downloadLock_;
    std::shared_ptr<DUZBase> downloader_, childDownloader_;
    QXEObjectPtr interfaceDownloadObject_;
    QXEWebContentRequestPtr interfaceDownloadCancel_, interfaceDownloadInfo_;
};

}  // namespace lunvex
