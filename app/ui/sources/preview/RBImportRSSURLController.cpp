#include "app/ui/sources/preview/RBImportRSSURLController.h"

#include <filesystem>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

namespace rb_import_rss_detail {

// The file name of a path or file: URL without its extension.
std::string baseName(const std::string& location) {
    std::string path = location;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    path = path.substr(0, path.find_first_of("?#"));
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return std::filesystem::path(path).stem().string();
}

bool present(const OptText& text) { return text && !text->empty(); }

}  // namespace rb_import_rss_detail

std::shared_ptr<RBImportRSSURLController> RBImportRSSURLController::NewImportFileController(
    std::optional<std::string> fileUrl, std::string originUrl, std::optional<pf::HTTPURLResponse> originResponse,
    Environment environment) {
    return std::shared_ptr<RBImportRSSURLController>(new RBImportRSSURLController(
        std::move(fileUrl), std::move(originUrl), std::move(originResponse), std::move(environment)));
}

RBImportRSSURLController::RBImportRSSURLController(std::optional<std::string> file, std::string origin,
                                                   std::optional<pf::HTTPURLResponse> response,
                                                   Environment environment)
    : fileUrl(std::move(file)), originUrl(std::move(origin)), originResponse(std::move(response)),
      env_(std::move(environment)) {
    if (!env_.manager) env_.manager = RBSourceManager::mg();
    if (!env_.news) env_.news = env_.manager->news();
    if (!env_.engine) env_.engine = env_.manager->engine();
}

RBImportRSSURLController::~RBImportRSSURLController() {
    // The document goes with the screen and cancels its run.
    std::shared_ptr<QXERssDocument> document;
    {
        std::lock_guard lock(stateLock_);
        document = std::move(document_);
    }
    if (document) document->close();
}

RBSourceManager& RBImportRSSURLController::manager() const { return *env_.manager; }
QXNewsManager& RBImportRSSURLController::news() const { return *env_.news; }

QXEItemChannelPtr RBImportRSSURLController::channel() const {
    std::lock_guard lock(stateLock_);
    return channel_;
}
RBSourceItemPtr RBImportRSSURLController::sourceItem() const {
    std::lock_guard lock(stateLock_);
    return sourceItem_;
}
QXEItemPtr RBImportRSSURLController::qxeItem() const {
    std::lock_guard lock(stateLock_);
    return qxeItem_;
}

void RBImportRSSURLController::changed() {
    if (onChange) onChange();
}

// ---------------------------------------------------------------- rows

bool RBImportRSSURLController::hasData() const {
    std::lock_guard lock(locker_);
    return hasData_;
}

std::size_t RBImportRSSURLController::numberOfSections() const { return hasData() ? 2 : 0; }

std::size_t RBImportRSSURLController::numberOfRows(std::size_t section) const {
    std::lock_guard lock(locker_);
    if (!hasData_) return 0;
    if (section == 0) return channelRows_.size();
    if (section == 1) return articles_.size();
    return 0;
}

std::vector<RBImportRSSURLController::ChannelRow> RBImportRSSURLController::channelRows() const {
    std::lock_guard lock(locker_);
    return channelRows_;
}

QXEModels RBImportRSSURLController::articles() const {
    std::lock_guard lock(locker_);
    return articles_;
}

int RBImportRSSURLController::cornerType(std::size_t section, std::size_t row) const {
    const std::size_t rows = numberOfRows(section);
    int type = 0;
    if (row == 0) type |= 1;
    if (row + 1 == rows) type |= 2;
    return type;
}

QXEModelPtr RBImportRSSURLController::_rowDataAtIndexPath(std::size_t section, std::size_t row) const {
    std::lock_guard lock(locker_);
    if (!hasData_ || section != 1 || row >= articles_.size()) return nullptr;
    return articles_[row];
}

std::optional<std::size_t> RBImportRSSURLController::indexPathForModel(const QXEModelPtr& article) const {
    std::lock_guard lock(locker_);
    for (std::size_t i = 0; i < articles_.size(); ++i)
        if (articles_[i] == article) return i;
    return std::nullopt;
}

// ---------------------------------------------------------------- title

std::optional<std::string> RBImportRSSURLController::rssTitle() const {
    auto c = channel();
    if (!c || !c->title()) return std::nullopt;
    return *c->title();
}

void RBImportRSSURLController::updateNavTopTitle() {
    std::string base;
    if (auto t = rssTitle(); t && !t->empty()) {
        base = *t;
    } else if (fileUrl && !fileUrl->empty()) {
        base = rb_import_rss_detail::baseName(*fileUrl);
    } else if (!originUrl.empty()) {
        base = rb_import_rss_detail::baseName(originUrl);
    }
    std::string suffix;
    if (!documentLoading()) {
        // The count shown is the number of articles: what a reader expects of
        // "(n)" beside a feed's name.
        if (hasData())
            suffix = "(" + std::to_string(articles().size()) + ")";
        else if (state() != 0)
            suffix = yw::localized("(0)");
    }
    title_ = suffix.empty() || base.empty() ? base : base + "," + suffix;
}

// ---------------------------------------------------------------- loading

void RBImportRSSURLController::startLoading() {
    {
        std::lock_guard lock(stateLock_);
        if (document_) return;
    }
    std::weak_ptr<RBImportRSSURLController> weak = weak_from_this();
    pf::DispatchQueue::global(pf::QoS::Background)->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        // The engine joins the manager after start-up: asked for at the load.
        auto engine = self->env_.engine ? self->env_.engine : self->env_.manager->engine();
        auto document = QXERssDocument::make(engine, self->originUrl, self->fileUrl);
        document->fromResponse = self->originResponse;
        {
            std::lock_guard lock(self->stateLock_);
            if (self->document_) return;
            self->document_ = document;
        }
        self->documentLoading_ = true;
        // Toasts are drawn on the main thread.
        pf::DispatchQueue::main()->async([weak] {
            if (auto me = weak.lock()) me->feedback.show(RBToastKind::Wait, yw::localized("Loading"));
        });
        document->configQXEItem = [weak](QXERssDocument&, const QXEItemPtr& offered) -> QXEItemPtr {
            auto me = weak.lock();
            return me ? me->configPreviewRecord(offered) : offered;
        };
        document->autoHandleQXEItem = [weak](QXERssDocument&, const QXEItemPtr& record,
                                             const QXEItemChannelPtr& channel, bool hasArticle) {
            if (auto me = weak.lock()) me->handleChannel(record, channel, hasArticle);
        };
        document->openWithCompletionHandler(
            [weak](QXERssDocument& doc, const std::optional<QXEModels>& models, bool) {
                // The completion may come before the queue hop below returns;
                // the main queue orders it after the load's start.
                QXEModels copy = models.value_or(QXEModels{});
                auto ch = doc.channel;
                pf::DispatchQueue::main()->async([weak, copy = std::move(copy), ch] {
                    auto me = weak.lock();
                    if (!me) return;
                    me->documentLoading_ = false;
                    {
                        std::lock_guard lock(me->stateLock_);
                        if (ch) me->channel_ = ch;
                    }
                    me->feedback.show(RBToastKind::Success, yw::localized("Loading Completed"));
                    if (!copy.empty()) {
                        me->state_ = 1;
                        auto section = me->channel_ ? me->channel_->showInformations() : pf::Dictionary();
                        std::vector<ChannelRow> rows;
                        for (const auto& key : section.keys()) {
                            const auto& value = section.get(key);
                            rows.push_back({yw::localized(key), value.isString() ? value.asString() : std::string()});
                        }
                        std::lock_guard lock(me->locker_);
                        me->hasData_ = true;
                        me->channelRows_ = std::move(rows);
                        me->articles_ = copy;
                    } else {
                        me->state_ = -1;
                    }
                    me->endLoading();
                });
            });
        pf::DispatchQueue::main()->async([weak] {
            if (auto me = weak.lock())
                if (me->state() != 1) me->updateEmpty();
        });
    });
}

void RBImportRSSURLController::endLoading() {
    std::shared_ptr<QXERssDocument> document;
    {
        std::lock_guard lock(stateLock_);
        document = std::move(document_);
    }
    if (document && documentLoading_.exchange(false)) document->close();
    updateEmpty();
    updateNavTopTitle();
    readyDataEnd();
    changed();
}

void RBImportRSSURLController::updateEmpty() {
    const bool show = !hasData() && !documentLoading() && state() != 0;
    if (show == emptyShown_) return;
    emptyShown_ = show;
    changed();
}

void RBImportRSSURLController::emptyAction() {
    if (feedback.leave) feedback.leave();
}

QXEItemPtr RBImportRSSURLController::configPreviewRecord(const QXEItemPtr& offered) {
    if (!offered) return offered;
    offered->disable = 1;
    offered->bSubscribe = 0;
    offered->del = 0;
    const std::string url = offered->url.value_or("");
    QXEItemPtr result = offered;
    if (auto live = manager().getExistSourceItemFromURL(url)) {
        if (auto record = std::dynamic_pointer_cast<QXEItem>(live->item())) {
            std::lock_guard lock(stateLock_);
            sourceItem_ = live;
            result = record;
        } else if (auto engineRecord = RBSourceManager::engineRecordOfSource(live)) {
            std::lock_guard lock(stateLock_);
            sourceItem_ = live;
            result = engineRecord;
        }
    } else if (auto stored = manager().getDBItemFromWebPluginURL(url)) {
        int changes = 0;
        if (stored->disable.value_or(0) != 1) {
            stored->disable = 1;
            ++changes;
        }
        if (!stored->bSubscribe || *stored->bSubscribe != 0) {
            stored->bSubscribe = 0;
            ++changes;
        }
        bool write = changes > 0;
        if (!stored->del || *stored->del != 0) {
            stored->del = 0;
            write = true;
        }
        if (write) {
            pf::Dictionary info;
            info.set("disable", pf::Value(std::int64_t(1)));
            info.set("subscribe", pf::Value(std::int64_t(0)));
            info.set("del", pf::Value(std::int64_t(0)));
            news().synItem(*stored, info);
        }
        if (auto record = std::dynamic_pointer_cast<QXEItem>(stored)) {
            result = record;
        } else {
            auto copy = std::make_shared<QXEItem>();
            copy->updateFromObject(*stored);
            copy->title = stored->title;
            result = copy;
        }
    }
    std::lock_guard lock(stateLock_);
    qxeItem_ = result;
    return result;
}

void RBImportRSSURLController::handleChannel(const QXEItemPtr& record, const QXEItemChannelPtr& channel,
                                             bool hasArticle) {
    if (!record || (!channel && !hasArticle)) return;
    pf::Dictionary changedColumns;
    if (channel) changedColumns = record->updateInfoFromChannel(*channel);
    if (!record->isSubscribed() && !record->rid) {
        manager().addWebPluginItem(record);
    } else if (changedColumns.size() > 0) {
        news().synItem(*record, changedColumns);
    }
    if (channel && !channel->rid() && record->rid) channel->setRid(record->rid);
}

// ---------------------------------------------------------------- taps

void RBImportRSSURLController::selectChannelRow(std::size_t row) {
    const auto rows = channelRows();
    if (row >= rows.size()) return;
    const ChannelRow entry = rows[row];
    const std::string text = entry.value.empty() ? entry.name : entry.value;
    if (!entry.canCopy || !feedback.message) return;
    std::weak_ptr<RBImportRSSURLController> weak = weak_from_this();
    feedback.message(yw::localized("Select Option"), yw::localized("Copy"), [weak, text](bool confirmed) {
        auto self = weak.lock();
        if (!self || !confirmed) return;
        if (self->feedback.copy) self->feedback.copy(text);
        self->feedback.show(RBToastKind::Success, yw::localized("Succeed"));
    });
}

void RBImportRSSURLController::selectArticle(std::size_t row) {
    auto article = _rowDataAtIndexPath(1, row);
    std::weak_ptr<RBImportRSSURLController> weak = weak_from_this();
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([weak, article] {
        pf::DispatchQueue::main()->async([weak, article] {
            if (auto self = weak.lock()) self->_gotoShowMode(article);
        });
    });
}

namespace rb_import_rss_detail {
bool canOpen(const QXEModel& article) {
    if (const auto& row = article.cacheDBObject(); row && row->dbIfcontentid().value_or(0) > 0) return true;
    if (present(article.showDesc())) return true;
    return !article.isSimulateWebURL();
}
}  // namespace rb_import_rss_detail

void RBImportRSSURLController::_gotoShowMode(const pf::ObjectPtr& object) {
    auto article = std::dynamic_pointer_cast<QXEModel>(object);
    if (!article || !rb_import_rss_detail::canOpen(*article)) {
        feedback.show(RBToastKind::Failure, yw::localized("没有详细内容"));
        return;
    }
    const auto& show = showArticle ? showArticle : openArticle;
    if (show) show(Page{article, sourceItem(), tempSource()}, pagingBlock());
}

std::optional<RBImportRSSURLController::Page> RBImportRSSURLController::_getDataFromObject(const Page& current,
                                                                                         bool previous) const {
    if (current.source != sourceItem()) return std::nullopt;
    QXEModelPtr neighbour;
    {
        std::lock_guard lock(locker_);
        for (std::size_t i = 0; i < articles_.size(); ++i) {
            if (articles_[i] != current.article) continue;
            if (previous && i > 0) neighbour = articles_[i - 1];
            if (!previous && i + 1 < articles_.size()) neighbour = articles_[i + 1];
            break;
        }
    }
    if (!neighbour) return std::nullopt;
    Page next{neighbour, current.source, current.tempSource};
    // Articles with nothing to show are stepped over.
    if (!rb_import_rss_detail::canOpen(*neighbour)) return _getDataFromObject(next, previous);
    return next;
}

RBImportRSSURLController::PagingBlock RBImportRSSURLController::pagingBlock() {
    std::weak_ptr<RBImportRSSURLController> weak = weak_from_this();
    return [weak](const Page& current, std::int64_t direction, PagingReply reply) {
        if (!reply) return;
        if (direction == 2) return reply(std::nullopt, -1);
        if (direction != 0 && direction != 1) return reply(std::nullopt, 2);
        auto self = weak.lock();
        if (!self) return reply(std::nullopt, 2);
        if (auto page = self->_getDataFromObject(current, direction == 0)) return reply(page, 0);
        // A feed preview has nothing further to load.
        reply(std::nullopt, 1);
    };
}

// ---------------------------------------------------------------- subscribing

void RBImportRSSURLController::subscribeRss() {
    auto source = sourceItem();
    auto record = qxeItem();
    if ((source && source->isSubscribed()) || (record && record->isSubscribed())) {
        feedback.show(RBToastKind::Information, yw::localized("Subscribed"));
        return;
    }
    if (!source && record && record->url) {
        source = manager().getExistSourceItemFromURL(*record->url);
        if (source) {
            {
                std::lock_guard lock(stateLock_);
                sourceItem_ = source;
            }
            feedback.show(RBToastKind::Information, yw::localized("Subscribed"));
            return;
        }
    }
    if (!source) {
        source = RBSourceItem::make(record);
        std::lock_guard lock(stateLock_);
        sourceItem_ = source;
    }
    if (!record || !record->rid) feedback.show(RBToastKind::Information, yw::localized("无效订阅"));
    if (!feedback.sheet) return;
    std::weak_ptr<RBImportRSSURLController> weak = weak_from_this();
    feedback.sheet({yw::localized("加入兴趣夹"), yw::localized("Subscribe")}, [weak, source](int index) {
        auto self = weak.lock();
        if (!self) return;
        auto toastOf = [weak](std::int64_t added, std::int64_t existed) {
            if (auto me = weak.lock())
                me->feedback.show(added > 0 ? RBToastKind::Success : RBToastKind::Information,
                                  yw::localized(added > 0 ? "订阅成功" : existed > 0 ? "已经添加" : "添加失败"));
        };
        auto manager = self->env_.manager;
        if (index == 3) {
            // Stored and subscribed off the main thread; the answer comes back to it.
            pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([manager, source, toastOf] {
                manager->subscribeRSSWebPluginSourceItems(
                    {source}, [toastOf](const auto&, std::int64_t added, std::int64_t existed, std::int64_t,
                                        std::int64_t) {
                        pf::DispatchQueue::main()->async([=] { toastOf(added, existed); });
                    });
            });
        } else if (index == 2 && self->chooseFolder) {
            self->chooseFolder([manager, source, toastOf](const RBSourceAggregateItemPtr& folder) {
                if (!folder) return;
                pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([manager, source, folder, toastOf] {
                    manager->addRSSWebPluginSourceItems(
                        {source}, folder,
                        [toastOf](const auto&, std::int64_t added, std::int64_t existed, std::int64_t, bool) {
                            pf::DispatchQueue::main()->async([=] { toastOf(added, existed); });
                        });
                });
            });
        }
    });
}

}  // namespace lunvex::ui
