// OPML of a list of sources, and the hand-over of OPML files to the
// document queue for import.
#include <algorithm>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/opml/QXEOPMLDocument.h"
#include "app/feeds/opml/QXEOPMLDocumentQueue.h"

namespace lunvex {

void QXNewsManager::exportItemList(const std::vector<BTDBItemPtr>& items, const OptText& title, const OptText& url,
                                   const OPMLExportCompletion& completion, const QXOPMLItemTraits& traits) {
    exportItemGroups({QXOPMLExportGroup{std::nullopt, items}}, title, url, completion, traits);
}

void QXNewsManager::exportItemGroups(const std::vector<QXOPMLExportGroup>& groups, const OptText& title,
                                     const OptText& url, const OPMLExportCompletion& completion,
                                     const QXOPMLItemTraits& traits) {
    auto outlineOf = [&](const BTDBItem& item) {
        bool atom = traits.isAtom && traits.isAtom(item);
        OptText icon = item.icon;
        if (!icon && traits.othersIconUrl) icon = traits.othersIconUrl(item);
        std::int64_t ttl = item.ttl && *item.ttl >= 1 ? *item.ttl : -1;
        return QXEOPMLDocument::outlineWithText(item.name, item.name ? item.name : item.title,
                                                std::string(atom ? "atom" : "rss"), item.url, item.link, item.desc,
                                                icon, ttl);
    };
    std::size_t total = 0;
    for (const auto& g : groups)
        for (const auto& item : g.items) total += item ? 1 : 0;
    if (!url || url->empty() || total == 0) {
        if (completion) completion(url.value_or(""), false, 0);
        return;
    }
    auto doc = QXEOPMLDocument::initWithFileURL(*url);
    doc->setExportOutlineHeader(QXEOPMLFileOutHeader::initWithTilte(title));
    std::int64_t outlines = 0;
    for (const auto& g : groups) {
        std::vector<QXEOPMLOutlinePtr> members;
        for (const auto& item : g.items) {
            if (!item) continue;
            members.push_back(outlineOf(*item));
            ++outlines;
        }
        if (g.folder) {
            if (!members.empty()) doc->addFolderOutlineWithText(g.folder, std::move(members));
        } else {
            for (auto& m : members) doc->outlines.push_back(std::move(m));
        }
    }
    std::string target = *url;
    doc->saveToURL(target, [&](bool ok) {
        if (completion) completion(target, ok, outlines);
    });
}

void QXNewsManager::_paserOPMLFiles(const std::vector<std::string>& files, std::function<bool()> cancel,
                                    OPMLImportCompletion completion) {
    auto queue = QXEOPMLDocumentQueue::init();
    // The queue holds itself only weakly; it is kept here until its run ends.
    {
        std::lock_guard lk(opmlLock_);
        opmlRunningQueues_.push_back(queue);
    }
    // The documents of this run, filled on the queue's thread one file after another.
    auto read = std::make_shared<std::vector<std::shared_ptr<QXEOPMLDocument>>>();
    std::weak_ptr<QXNewsManager> weak = weak_from_this();
    queue->documentQueueHandle(
        files, nullptr,
        [weak, read](QXEOPMLDocumentQueue& q, const std::string&, const QXEOPMLFileOutHeaderPtr&,
                     const std::vector<QXEOPMLOutlinePtr>&, const pf::Value&) {
            auto doc = q.document();
            if (!doc) return;
            read->push_back(doc);
            if (auto self = weak.lock()) {
                std::lock_guard lk(self->opmlLock_);
                self->opmlImportDocuments_.push_back(doc);
            }
        },
        nullptr, std::move(cancel),
        [weak, read, completion = std::move(completion)](QXEOPMLDocumentQueue& q, long success, long failed,
                                                         bool cancelled) {
            // Keeps the queue alive while its completion runs.
            std::shared_ptr<pf::Object> keep;
            if (auto self = weak.lock()) {
                std::lock_guard lk(self->opmlLock_);
                std::erase_if(self->opmlImportDocuments_, [&](const std::shared_ptr<QXEOPMLDocument>& d) {
                    return std::find(read->begin(), read->end(), d) != read->end();
                });
                auto it = std::find_if(self->opmlRunningQueues_.begin(), self->opmlRunningQueues_.end(),
                                       [&q](const std::shared_ptr<pf::Object>& o) { return o.get() == &q; });
                if (it != self->opmlRunningQueues_.end()) {
                    keep = *it;
                    self->opmlRunningQueues_.erase(it);
                }
            }
            if (completion) completion(*read, success, failed, cancelled);
        });
}

std::vector<std::shared_ptr<QXEOPMLDocument>> QXNewsManager::opmlImportDocuments() {
    std::lock_guard lk(opmlLock_);
    return opmlImportDocuments_;
}

}  // namespace lunvex
