#include "app/offline/extract/QXCheckInfo.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "foundation/crypto/Digest.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/Folders.h"
#include "foundation/files/Path.h"

namespace lunvex {

namespace {

constexpr unsigned char kBOM[] = {0xEF, 0xBB, 0xBF};

std::mutex& siteMutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, std::string>& siteCache() {
    static std::map<std::string, std::string> cache;
    return cache;
}

std::string siteKey(std::int64_t rid) { return "Check_info_Site_" + std::to_string(rid); }

void onMain(std::function<void()> block) {
    if (pf::DispatchQueue::isMainThread())
        block();
    else
        pf::DispatchQueue::main()->async(std::move(block));
}

}  // namespace

std::shared_ptr<QXCheckInfo> QXCheckInfo::create(QXEOfflineSourcePtr itemset, std::optional<QXEItOfflineScript> script,
                                                 RandomArticle randomArticle) {
    auto info = std::shared_ptr<QXCheckInfo>(new QXCheckInfo());
    info->itemset_ = std::move(itemset);
    info->script_ = std::move(script);
    info->randomArticle_ = std::move(randomArticle);
    return info;
}

QXCheckInfo::~QXCheckInfo() {
    if (request_) request_->cancel();
}

std::optional<std::string> QXCheckInfo::siteCaceUrl(std::int64_t rid) {
    std::lock_guard lock(siteMutex());
    auto it = siteCache().find(siteKey(rid));
    if (it == siteCache().end()) return std::nullopt;
    return it->second;
}

void QXCheckInfo::setSiteCaceUrl(std::int64_t rid, const std::string& url) {
    std::lock_guard lock(siteMutex());
    siteCache()[siteKey(rid)] = url;
}

std::string QXCheckInfo::cacheFileName() {
    if (!cacheFileName_) cacheFileName_ = pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, url_));
    return *cacheFileName_;
}

std::optional<std::string> QXCheckInfo::cachePath() {
    if (url_.empty()) return std::nullopt;
    return pf::path::appendComponent(pf::folders::tmpDir(), cacheFileName() + ".html");
}

bool QXCheckInfo::validURL() const { return !url_.empty() && fetchableAddress(url_).has_value(); }

void QXCheckInfo::convertToDoc() {
    if (cacheData_ && !document_) document_ = QXEGceDownloader::DocumentFromData(*cacheData_, fetchableAddress(url_));
}

bool QXCheckInfo::saveCacheDataToTempDir() {
    auto path = cachePath();
    if (!path || !cacheData_) return false;
    std::string bytes(cacheData_->begin(), cacheData_->end());
    if (bytes.compare(0, 3, reinterpret_cast<const char*>(kBOM), 3) != 0) bytes.insert(0, reinterpret_cast<const char*>(kBOM), 3);
    const std::string temp = *path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, *path, ec);
    return !ec;
}

bool QXCheckInfo::readCacheDataFromTempDir() {
    auto path = cachePath();
    if (!path) return false;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    if (bytes.compare(0, 3, reinterpret_cast<const char*>(kBOM), 3) == 0) bytes.erase(0, 3);
    cacheData_ = pf::Data(std::string_view(bytes));
    return !bytes.empty();
}

void QXCheckInfo::startLoad() {
    // The worker reads a snapshot and hands what it found back to the main
    // queue, so the screen's thread alone changes the check info.
    struct Found {
        std::string url;
        bool urlChanged = false;
        std::optional<pf::Data> data;
        std::shared_ptr<yw::YWHTMLDocument> document;
    };
    const std::string url = url_;
    const auto cached = cacheData_;
    const auto itemset = itemset_;
    const auto random = randomArticle_;
    const bool hasDocument = document_ != nullptr;
    std::weak_ptr<QXCheckInfo> weak = weak_from_this();
    pf::DispatchQueue::global(pf::QoS::Utility)->async([weak, url, cached, itemset, random, hasDocument] {
        Found found;
        found.url = url;
        found.data = cached;
        if (url.empty()) {
            found.data.reset();
            if (!itemset) return;
            if (auto remembered = siteCaceUrl(itemset->rid)) {
                found.url = *remembered;
            } else {
                auto article = random ? random(*itemset) : std::nullopt;
                const pf::Value* address = article ? article->find("url") : nullptr;
                if (!address || !address->isString() || address->asString().empty()) return;
                found.url = address->asString();
                if (const pf::Value* data = article->find("data"); data && data->isData()) found.data = data->asData();
            }
            found.urlChanged = true;
        }
        if (!found.data || found.data->empty()) {
            found.data.reset();
            const std::string path = pf::path::appendComponent(
                pf::folders::tmpDir(), pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, found.url)) + ".html");
            std::ifstream in(path, std::ios::binary);
            if (in) {
                std::stringstream s;
                s << in.rdbuf();
                std::string bytes = s.str();
                if (bytes.compare(0, 3, reinterpret_cast<const char*>(kBOM), 3) == 0) bytes.erase(0, 3);
                if (!bytes.empty()) found.data = pf::Data(std::string_view(bytes));
            }
        }
        if (found.data && !hasDocument)
            found.document = QXEGceDownloader::DocumentFromData(*found.data, fetchableAddress(found.url));
        pf::DispatchQueue::main()->async([weak, url, found] {
            auto self = weak.lock();
            if (!self || self->url_ != url) return;
            if (found.urlChanged) {
                self->url_ = found.url;
                self->cacheFileName_.reset();
                if (self->urlChanged_) self->urlChanged_(self, self->url_);
            }
            const bool fresh = found.data && !self->cacheData_;
            if (fresh) self->cacheData_ = found.data;
            if (found.document && !self->document_) self->document_ = found.document;
            if (fresh && self->urlDataReady_) self->urlDataReady_(self, self->url_, self->cacheData_);
        });
    });
}

void QXCheckInfo::updateUrl(const std::string& url) {
    if (url == url_) return;
    url_ = url;
    cacheData_.reset();
    cacheFileName_.reset();
    document_.reset();
    cancel();
    if (itemset_) setSiteCaceUrl(itemset_->rid, url);
    startLoad();
}

void QXCheckInfo::cancel() {
    if (!downloading_) return;
    if (request_) request_->cancel();
    request_.reset();
    downloading_ = false;
}

void QXCheckInfo::downloadData(std::function<void(float)> progress, DownloadCompletion completion) {
    if (downloading_) {
        if (completion) completion(nullptr, true, false);
        return;
    }
    auto address = fetchableAddress(url_);
    if (!address) {
        if (completion) completion(nullptr, false, false);
        return;
    }
    if (request_) request_->cancel();
    request_ = QXEGceDownloader::create();
    downloading_ = true;
    const std::string started = url_;
    // The source's offline parameters keep their time-out elsewhere, so the default applies.
    pf::Dictionary header = itemset_ ? itemset_->olParam(false).header : pf::Dictionary{};
    std::weak_ptr<QXCheckInfo> weak = weak_from_this();
    request_->asynTryDownload(
        address, std::nullopt, header,
        [progress](std::int64_t total, std::int64_t completed) {
            if (progress && total > 0) progress(static_cast<float>(completed) / static_cast<float>(total));
        },
        [weak, started, completion](bool, bool success, const std::optional<pf::Data>& data,
                                    const std::shared_ptr<yw::YWHTMLDocument>& doc) {
            onMain([weak, started, completion, success, data, doc] {
                auto self = weak.lock();
                if (!self || self->url_ != started) return;
                if (success && data) {
                    self->cacheData_ = data;
                    self->saveCacheDataToTempDir();
                    self->document_ = doc;
                } else if (success && doc) {
                    self->document_ = doc;
                }
                self->request_.reset();
                self->downloading_ = false;
                if (completion) completion(self, false, success);
            });
        });
}

}  // namespace lunvex
