// The reader's toolbar: stepping through the list that opened it, the
// favourite mark, deleting the shown article, and the toolbar keys.
#include "app/ui/reader/RBBaseWebViewController.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/shell/ListMenu.h"
#include "app/ui/framework/feedback/QXStatusHUD.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/View.h"

namespace lunvex::reader {

namespace rb_reader_toolbar_detail {

pf::ui::BarButtonItemPtr button(long tag, const char* icon, std::function<void()> action) {
    auto item = std::make_shared<pf::ui::BarButtonItem>(std::string(), [action](pf::ui::BarButtonItem&) { action(); });
    item->setImageName(icon);
    item->tag = tag;
    return item;
}

pf::ui::BarButtonItemPtr space(bool fixed) {
    auto item = std::make_shared<pf::ui::BarButtonItem>(fixed ? pf::ui::BarButtonSystemItem::FixedSpace
                                                              : pf::ui::BarButtonSystemItem::FlexibleSpace);
    if (fixed) item->width = 16;
    return item;
}

}  // namespace rb_reader_toolbar_detail

void RBBaseWebViewController::InitVCBottomMenu() {
    using rb_reader_toolbar_detail::button;
    if (preItem) return;
    auto weak = weakReader();
    auto call = [weak](void (RBBaseWebViewController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    preItem = button(101, "go-up-symbolic", call(&RBBaseWebViewController::menuToolbarPreAction));
    nextItem = button(102, "go-down-symbolic", call(&RBBaseWebViewController::menuToolbarNextAction));
    menuItem = button(103, "open-menu-symbolic", call(&RBBaseWebViewController::menuToolbarMenuAction));
    favorItem = button(104, "non-starred-symbolic", call(&RBBaseWebViewController::menuToolbarStarAction));
    deleteItem = button(105, "user-trash-symbolic", call(&RBBaseWebViewController::menuToolbarDelAction));
    if (!keyObserver_)
        keyObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
            shell::kReaderToolbarNotification, nullptr, pf::DispatchQueue::main(), [weak](const pf::Notification& n) {
                auto self = weak.lock();
                // Only the reader on screen answers the keys.
                if (!self || !self->isViewLoaded() || !self->view()->window()) return;
                for (const char* key : {"previous", "next", "menu", "favourite", "delete"})
                    if (n.userInfo.find(key)) self->handleToolbarKey(key);
            });
}

void RBBaseWebViewController::setVCBottomMenu() {
    using rb_reader_toolbar_detail::space;
    if (!toolbarItems().empty() || !preItem) return;
    setToolbarItems({space(true), preItem, space(false), nextItem, space(false), menuItem, space(false), favorItem,
                     space(false), deleteItem, space(true)},
                    true);
}

void RBBaseWebViewController::viewWillAppear(bool animated) {
    // Not the base's: its navigation toolbar would take the reader's place;
    // its progress bar stays.
    WebViewController::viewWillAppear(animated);
    _setupNavigationProgressView();
    setVCBottomMenu();
}

bool RBBaseWebViewController::handleToolbarKey(const std::string& key) {
    if (key == "previous") menuToolbarPreAction();
    else if (key == "next") menuToolbarNextAction();
    else if (key == "menu") menuToolbarMenuAction();
    else if (key == "favourite") menuToolbarStarAction();
    else if (key == "delete") menuToolbarDelAction();
    else return false;
    return true;
}

void RBBaseWebViewController::updateToolBarItem() {
    corvik::QXDispatch::ASYN_Main([weak = weakReader()] {
        auto self = weak.lock();
        if (!self || !self->favorItem) return;
        self->favorItem->setImageName(self->addedCollection() ? "starred-symbolic" : "non-starred-symbolic");
        // The toolbar shows the items it was given: hand them again to redraw.
        if (!self->toolbarItems().empty()) self->setToolbarItems(self->toolbarItems(), false);
    });
}

void RBBaseWebViewController::menuToolbarMenuAction() {
    if (presentMenu) presentMenu();
}

namespace {
void showText(const std::function<void(const std::string&)>& hook, const std::string& text, bool failure) {
    if (hook) {
        hook(text);
        return;
    }
    if (failure)
        ui::hudFail(text);
    else
        ui::hudInfo(text);
}
// A fetch's answer as the read model and code the reader reacts to: a busy
// source answers 2 without a model; a fetched read model becomes the
// source's current web source on the main queue, anything else ends the fetch.
using FetchAnswer = std::function<void(const shell::RBReadModelPtr& model, std::int64_t code)>;
browser::QXPSource::ShowSourceCompletion fetchAnswer(FetchAnswer answer) {
    return [answer](long, bool busy, long state, const browser::WebSourcePtr& web,
                    browser::QXPSource::HandleSourceCompletion handler) {
        auto model = busy ? nullptr : shell::readModelOf(web);
        if (handler) {
            if (model)
                corvik::QXDispatch::ASYN_MainForce([handler, web] { handler(web, true); });
            else
                handler(nullptr, false);
        }
        // Sources answer on any queue. The answer takes the reader on the main
        // queue only: a reader held on a worker thread while its screen lets go
        // of it would be destroyed there, web view and widgets with it.
        const std::int64_t code = busy ? browser::QXPSource::kShowSourceBusy : state;
        corvik::QXDispatch::ASYN_Main([answer, model, code] { answer(model, code); });
    };
}
}  // namespace

void RBBaseWebViewController::handlePreOrNext(bool previous) {
    if (!source()) return;
    auto weak = weakReader();
    source()->showSource(previous ? 0 : 1, fetchAnswer([weak](const shell::RBReadModelPtr& model, std::int64_t code) {
        auto self = weak.lock();
        if (!self) return;
        if (code == 2 && !model) {
            showText(self->showInfo, yw::localized("请稍后..."), false);
            return;
        }
        if (auto next = std::dynamic_pointer_cast<RBReadModel>(model)) {
            self->_handleNewWebSource(next);
            return;
        }
        if (self->isTempSource())
            self->endTempSource();
        else
            showText(self->showInfo, yw::localized("没有更多了!"), false);
    }));
}

void RBBaseWebViewController::menuToolbarDelAction() {
    if (!source()) return;
    auto weak = weakReader();
    source()->showSource(2, fetchAnswer([weak](const shell::RBReadModelPtr& model, std::int64_t code) {
        auto self = weak.lock();
        if (!self) return;
        auto next = std::dynamic_pointer_cast<RBReadModel>(model);
        if (code == 2 && !next) {
            showText(self->showInfo, yw::localized("请稍后..."), false);
        } else if (code == 0 || code == 1) {
            showText(self->showInfo, yw::localized("Succeed"), false);
            // Without a next article the deleted one stays on screen.
            if (next) self->_handleNewWebSource(next);
        } else if (code == -9) {
            if (self->closeReader) self->closeReader();
        } else if (code == -1) {
            showText(self->showInfo, yw::localized("Failure"), false);
        }
    }));
}

void RBBaseWebViewController::_handleNewWebSource(const RBReadModelPtr& model) {
    if (!model) return;
    corvik::QXDispatch::ASYN_MainForce([weak = weakReader(), model] {
        auto self = weak.lock();
        if (!self || !self->source()) return;
        if (auto old = self->readMode()) old->setReadyDataFinished(nullptr);
        // A fetched model is the source's current web source already.
        if (shell::lastReadMode(self->source()) != model)
            self->source()->StartLoad(shell::RBReadModelWebSource::make(model));
        {
            std::lock_guard lock(self->modelMutex_);
            self->currentModel_ = model;
        }
        self->sourceChanged();
        self->updateToolBarItem();
    });
}

bool RBBaseWebViewController::addedCollection() {
    auto model = readMode();
    return model && model->tryOptionNumber(2, nullptr) > 0;
}

void RBBaseWebViewController::pv_makeAutoCollection(std::function<void(bool marked, bool success)> done) {
    auto model = readMode();
    if (!model) {
        if (done) done(false, false);
        return;
    }
    const bool marked = model->tryOptionNumber(2, nullptr) > 0;
    model->tryOptionNumber(marked ? 0 : 1, [done, marked](const shell::RBReadModelPtr&, std::int64_t, std::int64_t result) {
        if (done) done(marked, result > 0);
    });
}

void RBBaseWebViewController::makeAutoCollection() {
    // The store answers on its own queue: the reader is taken on the main one.
    pv_makeAutoCollection([weak = weakReader()](bool, bool success) {
        corvik::QXDispatch::ASYN_Main([weak, success] {
            auto self = weak.lock();
            if (!self) return;
            if (success)
                self->updateToolBarItem();
            else
                showText(self->showFailure, "", true);
        });
    });
}

}  // namespace lunvex::reader
