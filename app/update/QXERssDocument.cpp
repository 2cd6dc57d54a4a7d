#include "app/update/QXERssDocument.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "YWKit/QXUtils/QXFileUtil.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/rules/DUZRequest.h"
#include "corvik/QXDispatch.h"

namespace lunvex {
namespace {

// Feed files larger than this are not read for a preview.
constexpr std::uintmax_t kMaxFeedFileBytes = 32 * 1024 * 1024;

std::optional<pf::Data> readFeedFile(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFeedFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pf::Data::fromString(bytes);
}

}  // namespace

std::shared_ptr<QXERssDocument> QXERssDocument::make(std::shared_ptr<QXAppSiteMg> engine, std::string fromURL,
                                                     std::optional<std::string> filePath) {
    return std::make_shared<QXERssDocument>(std::move(engine), std::move(fromURL), std::move(filePath));
}

QXERssDocument::QXERssDocument(std::shared_ptr<QXAppSiteMg> engine, std::string fromURL,
                               std::optional<std::string> filePath)
    : engine_(std::move(engine)), fileURL_(std::move(filePath)), fromURL_(std::move(fromURL)) {}

QXERssDocument::~QXERssDocument() {
    if (auto run = run_.lock()) run->cancel();
}

void QXERssDocument::close() { cancelled_ = true; }

QXEItemPtr QXERssDocument::getItem() {
    auto item = QXEItem::RSSItemWithUrlString(fromURL_);
    if (auto engine = engine_.lock(); engine && engine->news()) {
        if (auto group = engine->news()->userGroup()) item->gid = group->gid;
        if (auto category = engine->news()->userCategory()) item->cateid = category->cateid;
    }
    item->content_type = 3;
    item->fromId = 7;
    if (configQXEItem) item = configQXEItem(*this, item);
    qxeItem = item;
    return item;
}

void QXERssDocument::openWithCompletionHandler(Completion completion) {
    if (handling_.exchange(true)) {
        if (completion) completion(*this, std::nullopt, false);
        return;
    }
    cancelled_ = false;
    info.clear();
    if (!fileURL_) {
        downloadAndParserData(std::nullopt, std::move(completion));
        return;
    }
    auto weak = std::weak_ptr<QXERssDocument>(std::static_pointer_cast<QXERssDocument>(shared_from_this()));
    const std::string path = *fileURL_;
    corvik::QXDispatch::ASYN_TaskForce([weak, path, completion = std::move(completion)]() mutable {
        auto self = weak.lock();
        if (!self) return;
        auto data = readFeedFile(path);
        if (self->cancelled_) {
            self->handling_ = false;
            if (completion) completion(*self, std::nullopt, false);
            return;
        }
        const std::string type = yw::QXFileUtil::FileMIMEType(path);
        if (!type.empty()) self->info.set("typeName", pf::Value(type));
        self->downloadAndParserData(std::move(data), std::move(completion));
    });
}

void QXERssDocument::downloadAndParserData(std::optional<pf::Data> data, Completion completion) {
    auto engine = engine_.lock();
    auto item = getItem();
    if (!item || !engine) {
        handling_ = false;
        if (completion) completion(*this, models, false);
        return;
    }
    if (data) {
        auto response = std::make_shared<DUZResponseRecord>();
        response->url = fromURL_;
        if (fromResponse) {
            response->statusCode = fromResponse->statusCode;
            for (const auto& [name, value] : fromResponse->headers.fields()) response->headers.set(name, pf::Value(value));
        } else {
            response->statusCode = 200;
            const pf::Value& type = info.get("typeName");
            if (type.isString()) response->headers.set("content-type", pf::Value(type.asString() + "; charset=UTF-8"));
        }
        const std::string address = fromURL_;
        item->configQXEobjectDownloadRequest = [bytes = *data, response, address](const std::shared_ptr<DUZRequest>& r) {
            r->useResponse = true;
            r->responseData = bytes;
            r->responseURL = address;
            r->response = response;
        };
    }
    autoHandled_ = false;
    auto weak = std::weak_ptr<QXERssDocument>(std::static_pointer_cast<QXERssDocument>(shared_from_this()));
    QXDownloadItemBlocks blocks;
    blocks.onCancel = [weak] {
        auto self = weak.lock();
        return !self || self->cancelled_;
    };
    blocks.ignoreDelFlag = [](const QXEItemPtr&) { return false; };
    blocks.discoverTopic = [weak](const QXEItemPtr&, const std::shared_ptr<QXEObject>&, const QXEItemChannelPtr& c) {
        auto self = weak.lock();
        if (!self) return true;
        self->channel = c;
        if (c && !self->autoHandled_) {
            if (self->autoHandleQXEItem) self->autoHandleQXEItem(*self, self->qxeItem, c, true);
            self->autoHandled_ = true;
        }
        return self->cancelled_.load();
    };
    blocks.discoverItem = [weak](const QXEItemPtr&, const QXEModelPtr& m) {
        auto self = weak.lock();
        if (!self) return true;
        if (!self->autoHandled_) {
            if (self->autoHandleQXEItem) self->autoHandleQXEItem(*self, self->qxeItem, self->channel, m != nullptr);
            self->autoHandled_ = true;
        }
        return self->cancelled_.load();
    };
    auto keep = [weak](const QXEItemPtr&, const QXEModels& parsed, const QXEModels&, const pf::Dictionary&) {
        if (auto self = weak.lock()) self->models = parsed;
    };
    blocks.addItems = keep;
    blocks.saveItems = keep;
    blocks.onEnd = [weak, completion](const QXEItemPtr&, std::int64_t, std::int64_t, bool success, bool) {
        auto self = weak.lock();
        if (!self) return;
        self->handling_ = false;
        if (completion) completion(*self, self->models, success);
    };
    run_ = engine->downloadItem(item, 1, shared_from_this(),
                                pf::Dictionary{{"fillexist", pf::Value(true)}, {"forceload", pf::Value(true)}},
                                std::move(blocks));
}

}  // namespace lunvex
