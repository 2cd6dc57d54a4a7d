// RBRouter's reading road: a read model opens by its open type, in the
// reader of the detail column (reused while one is there), the in-app
// browser view or the desktop's browser; the reader's options are served
// by the list it came from.
#include <gio/gio.h>

#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "corvik/QXDispatch.h"

namespace lunvex::shell {

namespace rb_router_reading_detail {

// The reader until the reading views bring theirs: the article's address on
// an empty page.
class RBPlaceholderReader : public RBPlaceholderScreen, public RBReaderScreen {
public:
    explicit RBPlaceholderReader(browser::QXPSourcePtr source, const char* className = RBRouter::kReaderClass)
        : RBPlaceholderScreen(className, titleOf(source), {}, "x-office-document-symbolic"),
          source_(std::move(source)) {}
    const browser::QXPSourcePtr& source() const override { return source_; }
    void setSource(browser::QXPSourcePtr source) override { source_ = std::move(source); }
    void resetToSource(browser::QXPSourcePtr source) override { source_ = std::move(source); }
    void showTempSource(browser::QXPSourcePtr source) override { source_ = std::move(source); }
    bool isLoadingFlag() const override { return false; }

private:
    static std::string titleOf(const browser::QXPSourcePtr& source) {
        auto model = lastReadMode(source);
        return model && !model->webURL().empty() ? model->webURL() : "Reader";
    }
    browser::QXPSourcePtr source_;
};

// A new reader screen: the registered class when it is a reader, else the placeholder.
RBScreenPtr newReader(const browser::QXPSourcePtr& source, const char* className = RBRouter::kReaderClass) {
    // The screen is handed its source once made.
    auto screen = RBRouter::NewViewController(className, pf::Dictionary{});
    if (auto* reader = dynamic_cast<RBReaderScreen*>(screen.get())) {
        reader->setSource(source);
        return screen;
    }
    return std::make_shared<RBPlaceholderReader>(source, className);
}

void placeReader(const RBReadModelPtr& model, const browser::QXPSourcePtr& source);

// The reader, brought to the top of the detail navigation.
void bringForward(RBNavigation* nav, const RBScreen* reader) {
    if (nav && reader && nav->topViewController() != reader) nav->popToViewController(reader, true);
}

}  // namespace rb_router_reading_detail

void RBRouter::RouterToRssModel(const QXEModelPtr& article, NavOptions navOptions) {
    RouterToRssModel(article, nullptr, std::move(navOptions));
}

void RBRouter::RouterToRssModel(const QXEModelPtr& article, const RBRssPtr& aggregate, NavOptions navOptions) {
    if (!article || !readModelHooks.initWithModel) return;
    if (auto model = readModelHooks.initWithModel(article, aggregate)) RouterToRssReadMode(model, std::move(navOptions));
}

bool RBRouter::RouterToRssModelId(std::int64_t articleId, NavOptions navOptions) {
    auto model = readModelHooks.initWithModelId ? readModelHooks.initWithModelId(articleId) : nullptr;
    return model && RouterToRssReadMode(model, std::move(navOptions));
}

RBScreenPtr RBRouter::getRouterVCForReadModel(const RBReadModelPtr& model) {
    if (!model) return nullptr;
    return rb_router_reading_detail::newReader(readerSource(model), kNormalReaderClass);
}

RBScreenPtr RBRouter::getRouterVCForModel(const QXEModelPtr& article) {
    if (!article || !readModelHooks.initWithModel) return nullptr;
    return getRouterVCForReadModel(readModelHooks.initWithModel(article, nullptr));
}

RBScreenPtr RBRouter::getRouterVCForModelAllDetail(const QXEModelPtr& article) {
    if (!article || !readModelHooks.initWithModel) return nullptr;
    auto model = readModelHooks.initWithModel(article, nullptr);
    if (model && readModelHooks.setShowAllDesc) readModelHooks.setShowAllDesc(model, true);
    return getRouterVCForReadModel(model);
}

void RBRouter::RouterVCForModelAllDetail(const QXEModelPtr& article) {
    auto screen = getRouterVCForModelAllDetail(article);
    auto* nav = RootDetailNav();
    if (!screen || !nav) return;
    // Always a new reader, from the detail's root (the desktop is the pad idiom).
    auto place = [screen] {
        auto* detail = RootDetailNav();
        if (!detail) return;
        if (detail->stackCount() >= 2) detail->popToRootViewController(false);
        if (RootNavPushViewController(screen, true, false, true))
            rb_router_reading_detail::bringForward(detail, screen.get());
    };
    auto* root = RootVC();
    if (auto* presented = root ? root->presentation().presentedViewController() : nullptr) {
        _DismissVC(presented, false, place);
        return;
    }
    place();
}

bool RBRouter::RouterToRssReadMode(const RBReadModelPtr& model, NavOptions navOptions) {
    if (!model) return false;
    auto list = std::make_shared<NavOptions>(std::move(navOptions));
    return RouterToShow(model, [list](const pf::ObjectPtr& object, std::int64_t option, RBReaderAnswer answer) {
        auto current = std::dynamic_pointer_cast<RBReadModel>(object);
        if (option == 0 || option == 1) {
            if (!*list) return;
            (*list)(current, option, [answer](const RBReadModelPtr& next) {
                corvik::QXDispatch::ASYN_Task([answer, next] {
                    if (answer) answer(next, next ? 0 : 1);
                });
            });
            return;
        }
        if (option != 2 || !current) return;
        current->tryOption(3, [list, answer](const RBReadModelPtr& deleted, std::int64_t, std::int64_t result) {
            corvik::QXDispatch::ASYN_Main([list, answer, deleted, result] {
                if (!*list) return;
                (*list)(deleted, -1, [answer, result](const RBReadModelPtr& next) {
                    corvik::QXDispatch::ASYN_Task([answer, next, result] {
                        if (!answer) return;
                        if (next) answer(next, 0);
                        else answer(nullptr, result == 1 ? -9 : 2);
                    });
                });
            });
        });
    });
}

bool RBRouter::RouterToShow(const pf::ObjectPtr& object, MoreModelsBlock moreModels) {
    auto model = std::dynamic_pointer_cast<RBReadModel>(object);
    if (!model) {
        if (moreModels) moreModels(object, -1, nullptr);
        return false;
    }
    const std::string url = model->webURL();
    switch (model->webOpenType()) {
    case -1:
        if (moreModels) moreModels(model, -1, nullptr);
        break;
    case 2: {
        std::weak_ptr<RBReadModel> weak = model;
        RouterToAppInSafari(url, [](bool) {}, [weak](const std::string&, const std::string&, bool loaded) {
            if (auto m = weak.lock(); m && loaded) m->tryAddModelAccess();
        });
        break;
    }
    case 3: {
        std::weak_ptr<RBReadModel> weak = model;
        RouterToDeviceSafari(url, [weak](const std::string&, const std::string&, bool opened) {
            if (auto m = weak.lock(); m && opened) m->tryAddModelAccess();
        });
        break;
    }
    default: RouterToReadMode(model, std::move(moreModels)); break;
    }
    return true;
}

void RBRouter::RouterToReadMode(const RBReadModelPtr& model, MoreModelsBlock moreModels) {
    using namespace rb_router_reading_detail;
    corvik::QXDispatch::ASYN_Main([model, moreModels] {
        auto source = readerSource(model);
        setReaderOptions(source, [moreModels](const RBReadModelPtr& shown, std::int64_t option, RBReaderAnswer answer) {
            if (moreModels) moreModels(shown, option, std::move(answer));
        });
        if (!RootDetailNav()) return;
        // A screen presented over the window goes first: a reader placed into
        // it would go with it.
        auto* root = RootVC();
        if (auto* presented = root ? root->presentation().presentedViewController() : nullptr) {
            _DismissVC(presented, false, [model, source] { placeReader(model, source); });
            return;
        }
        placeReader(model, source);
    });
}

namespace rb_router_reading_detail {

void placeReader(const RBReadModelPtr& model, const browser::QXPSourcePtr& source) {
    auto* nav = RBRouter::RootDetailNav();
    if (!nav) return;
    RBScreen* existing = RBRouter::_getExistControllerFromDetailNav(RBRouter::kReaderClass);
    auto* reader = dynamic_cast<RBReaderScreen*>(existing);
    if (reader) {
        auto current = lastReadMode(reader->source());
        // The same article still loading: nothing to do.
        if (current && model->qxemode() && current->qxemode() == model->qxemode() && reader->isLoadingFlag())
            return;
        if (model->tempSource())
            reader->showTempSource(source);
        else
            reader->resetToSource(source);
        bringForward(nav, existing);
        return;
    }
    // The desktop is the pad idiom: a new reader starts from the detail's root.
    if (nav->stackCount() >= 2) nav->popToRootViewController(false);
    auto screen = newReader(source);
    if (!RBRouter::RootNavPushViewController(screen, true, false, true)) return;
    bringForward(nav, screen.get());
}

}  // namespace rb_router_reading_detail

void RBRouter::RouterToAppInSafari(const std::string& url, std::function<void(bool)> presented,
                                   std::function<void(const std::string&, const std::string&, bool)> completion) {
    corvik::QXDispatch::ASYN_Main([url, presented, completion] {
        pf::Dictionary p;
        p.set("title", pf::Value(url));
        p.set("url", pf::Value(url));
        // Presented over whatever is on show; presented(YES) once it is up.
        auto view = RBPresented::withScreen(NewViewController("RBSafariViewController", p));
        if (PresentViewController(view, true, [presented] {
                if (presented) presented(true);
            }))
            return;
        if (presented) presented(false);
        if (completion) completion(url, url, false);
    });
}

void RBRouter::RouterToDeviceSafari(const std::string& url,
                                    std::function<void(const std::string&, const std::string&, bool)> completion) {
    corvik::QXDispatch::ASYN_Main([url, completion] {
        // Only web addresses go to the desktop's handler.
        const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
        const bool opened = web && g_app_info_launch_default_for_uri(url.c_str(), nullptr, nullptr);
        if (completion) completion(url, url, opened);
    });
}

}  // namespace lunvex::shell
