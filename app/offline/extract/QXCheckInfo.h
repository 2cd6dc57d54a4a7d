#pragma once
// QXCheckInfo: the page under test of the extraction test screens: it picks
// the address (the one last tested for the source in this process, else a
// random article of the source), keeps the page in the temporary folder
// (named by the address's MD5), turns it into a document and downloads it
// again on request. Lives on the main thread, which alone changes it:
// startLoad reads on a utility queue and hands its findings, the change
// blocks and the download completion back on the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/offline/extract/QXEGceDownloader.h"
#include "app/offline/ops/QXEOfflineSource.h"

namespace lunvex {

class QXCheckInfo : public std::enable_shared_from_this<QXCheckInfo> {
public:
    // A random article of the source: {"url": text, "data": page bytes (optional)}.
    using RandomArticle = std::function<std::optional<pf::Dictionary>(const QXEOfflineSource&)>;
    using URLChanged = std::function<void(const std::shared_ptr<QXCheckInfo>&, const std::string& url)>;
    using DataReady =
        std::function<void(const std::shared_ptr<QXCheckInfo>&, const std::string& url, const std::optional<pf::Data>&)>;
    using DownloadCompletion = std::function<void(const std::shared_ptr<QXCheckInfo>&, bool busy, bool success)>;

    static std::shared_ptr<QXCheckInfo> create(QXEOfflineSourcePtr itemset, std::optional<QXEItOfflineScript> script,
                                               RandomArticle randomArticle = nullptr);
    ~QXCheckInfo();

    void startLoad();
    void updateUrl(const std::string& url);
    bool validURL() const;
    void downloadData(std::function<void(float)> progress, DownloadCompletion completion);
    void cancel();
    void convertToDoc();
    bool saveCacheDataToTempDir();
    bool readCacheDataFromTempDir();

    const std::string& url() const { return url_; }
    const std::optional<pf::Data>& data() const { return cacheData_; }
    std::shared_ptr<yw::YWHTMLDocument> document() const { return document_; }
    bool isDownoad() const { return downloading_; }
    const std::optional<QXEItOfflineScript>& script() const { return script_; }
    std::string cacheFileName();
    std::optional<std::string> cachePath();
    void setUrlChanged(URLChanged b) { urlChanged_ = std::move(b); }
    void setUrlDataReady(DataReady b) { urlDataReady_ = std::move(b); }

    // The address last tested for a source, for this process.
    static std::optional<std::string> siteCaceUrl(std::int64_t rid);
    static void setSiteCaceUrl(std::int64_t rid, const std::string& url);

private:
    QXCheckInfo() = default;

    std::string url_;
    QXEOfflineSourcePtr itemset_;
    std::optional<QXEItOfflineScript> script_;
    RandomArticle randomArticle_;
    std::optional<pf::Data> cacheData_;
    std::optional<std::string> cacheFileName_;
    std::shared_ptr<yw::YWHTMLDocument> document_;
    bool downloading_ = false;
    std::shared_ptr<QXEGceDownloader> request_;
    URLChanged urlChanged_;
    DataReady urlDataReady_;
};

}  // namespace lunvex
