#include "YWKit/Network/Category/QXURLResponse.h"

#include <map>

namespace yw {

namespace {

// Keyed by the object's control block, so a new response that reuses a dead
// one's address never inherits its record.
struct AttachmentTable {
    std::mutex mutex;
    std::map<std::weak_ptr<const void>, std::shared_ptr<QXResponseAttachment>, std::owner_less<>> entries;
    std::size_t insertsSincePurge = 0;
};

AttachmentTable& table() {
    static auto* t = new AttachmentTable;  // never released: used until exit
    return *t;
}

}  // namespace

std::shared_ptr<QXResponseAttachment> attachmentOf(const HTTPResponsePtr& response) {
    if (!response) return nullptr;
    auto& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    std::weak_ptr<const void> key = std::static_pointer_cast<const void>(response);
    auto it = t.entries.find(key);
    if (it != t.entries.end()) return it->second;
    if (++t.insertsSincePurge >= 256) {
        t.insertsSincePurge = 0;
        for (auto e = t.entries.begin(); e != t.entries.end();) e = e->first.expired() ? t.entries.erase(e) : std::next(e);
    }
    auto record = std::make_shared<QXResponseAttachment>();
    t.entries.emplace(std::move(key), record);
    return record;
}

std::optional<pf::URL> QXResponseAttachment::resDestinationPath() const { return destination_.get(); }
void QXResponseAttachment::setResDestinationPath(std::optional<pf::URL> url) { destination_.set(std::move(url)); }
std::optional<pf::URL> QXResponseAttachment::resDownloadSourcePath() const { return source_.get(); }
void QXResponseAttachment::setResDownloadSourcePath(std::optional<pf::URL> url) { source_.set(std::move(url)); }
std::optional<pf::Data> QXResponseAttachment::resDownloadData() const { return data_.get(); }
void QXResponseAttachment::setResDownloadData(std::optional<pf::Data> data) { data_.set(std::move(data)); }

}  // namespace yw
