#include "app/ui/framework/controllers/QXAutoTopNavProtocol.h"

#include "app/ui/framework/header/NavigationHeaderView.h"
#include "app/ui/framework/placeholder/RBEmptyData.h"
#include "app/ui/framework/theme/QXThemeBars.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "YWKit/UI/Category/NSObject+BarMetrics.h"
#include "corvik/QXDispatch.h"
#include "corvik/QXRUtils.h"
#include "foundation/log/Log.h"
#include "ui/Application.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"

namespace lunvex::ui {

namespace auto_top_nav_detail {

bool barHidden(const pf::ui::ViewController& c) {
    auto* nav = c.navigationController();
    return nav && nav->isNavigationBarHidden();
}

std::shared_ptr<pf::ui::Button> makeButton(const std::optional<std::string>& title,
                                           const std::optional<std::string>& image) {
    auto b = std::make_shared<pf::ui::Button>(pf::makeRect(0, 0, 44, 44));
    b->addStyleClass("flat");
    if (title) b->setTitle(*title);
    else if (image) b->setImageName(ThemeIcons::iconName(*image));
    return b;
}

}  // namespace auto_top_nav_detail

std::optional<std::string> QXAutoTopNavProtocol::leftNavButtonImage() const {
    return std::string(corvik::IsRTLLanguage() ? "web-next" : "web-prev");
}

void QXAutoTopNavProtocol::leftNavButtonAction(pf::ui::ViewController& self, pf::ui::Control&) {
    if (auto* nav = self.navigationController()) nav->pop(true);
}

bool QXAutoTopNavProtocol::private_willAppearShouldHideNHV(const pf::ui::ViewController& self) const {
    auto* nav = self.navigationController();
    return disableNavigationView || (nav && !nav->isNavigationBarHidden());
}

bool QXAutoTopNavProtocol::private_autoUseNavigationBar(const pf::ui::ViewController& self) const {
    auto* nav = self.navigationController();
    return nav && !nav->isNavigationBarHidden();
}

void QXAutoTopNavProtocol::fillHeader(pf::ui::ViewController& self) {
    configNavigationViewTitle(self);
    bool rtl = corvik::IsRTLLanguage();
    const auto& leftSide = rtl ? header_->rightViews() : header_->leftViews();
    const auto& rightSide = rtl ? header_->leftViews() : header_->rightViews();
    if (leftSide.empty()) configLeftNavButton(self);
    if (rightSide.empty()) configRightNavButton(self);
    navShowCount = 0;
}

void QXAutoTopNavProtocol::navigationViewWillAppear(pf::ui::ViewController& self, bool animated) {
    (void)animated;
    if (!disableNavigationView) {
        if (enableAutoNavigationView()) {
            if (!auto_top_nav_detail::barHidden(self)) {
                pf::log::write(" navigation bar show");
            } else if (!header_) {
                header_ = NavigationHeaderView::create(pf::makeRect(0, 0, self.view()->bounds().size.width, 44));
                // No status bar on the desktop: the header sits at the top.
                self.view()->addSubview(header_);
                configNavigationViewTitle(self);
                configLeftNavButton(self);
                configRightNavButton(self);
                navShowCount = 0;
            } else if (enableConfigNavigationView() && navShowCount < 0) {
                fillHeader(self);
            }
        } else if (enableConfigNavigationView() && header_ && !header_->isHidden() &&
                   auto_top_nav_detail::barHidden(self) && navShowCount < 0) {
            fillHeader(self);
        }
    }
    private_navItemsConfig(self);
}

void QXAutoTopNavProtocol::navigationViewSwitchWillAppear(pf::ui::ViewController& self, bool animated) {
    if (private_willAppearShouldHideNHV(self) && header_ && !header_->isHidden()) {
        // Hidden for good once the bar took over.
        header_->setAlpha(0);
        header_->setUserInteractionEnabled(false);
        header_->setHidden(true);
    }
    configNavigationViewTitle(self);
    navItemsLoadWillAppear(self, animated);
}

void QXAutoTopNavProtocol::navigationViewDidAppear(pf::ui::ViewController& self, bool animated) {
    (void)animated;
    if (disableNavigationView) return;
    bool hidden = auto_top_nav_detail::barHidden(self);
    if (enableAutoNavigationView()) {
        if (!hidden) {
            if (header_) navigationViewSwitchWillAppear(self, false);
            return;
        }
        if (header_ && enableConfigNavigationView() && didNavShowCount < 0) didNavShowCount = 0;
        return;
    }
    if (enableConfigNavigationView() && header_ && !header_->isHidden()) {
        if (hidden) {
            if (didNavShowCount < 0) didNavShowCount = 0;
        } else if (self.navigationController()) {
            navigationViewSwitchWillAppear(self, false);
        }
    }
}

void QXAutoTopNavProtocol::configNavigationViewTitle(pf::ui::ViewController& self) {
    if (!navTitleString && !self.title().empty()) navTitleString = self.title();
    if (!navTitleString) return;
    self.navigationItem().title = *navTitleString;
    if (header_) header_->setTitle(*navTitleString);
}

void QXAutoTopNavProtocol::configLeftNavButton(pf::ui::ViewController& self) {
    if (navLeftButton || !header_) return;
    auto title = leftNavButtonTitle();
    auto image = title ? std::nullopt : leftNavButtonImage();
    if (!title && !image) return;
    auto button = auto_top_nav_detail::makeButton(title, image);
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&self);
    bool titled = title.has_value();
    button->addAction(pf::ui::kControlEventPrimaryActionTriggered, [this, weak, titled](pf::ui::Control& b) {
        auto s = weak.lock();
        if (!s) return;
        // An image (back) button acts only when going back is allowed.
        if (!titled && !canBack()) return;
        leftNavButtonAction(*s, b);
    });
    if (corvik::IsRTLLanguage()) header_->addRightView(button);
    else header_->addLeftView(button);
    navLeftButton = button;
}

void QXAutoTopNavProtocol::configRightNavButton(pf::ui::ViewController& self) {
    if (!header_) return;
    auto image = rightNavButtonImage(), selImage = rightNavButtonSelectedImage();
    auto title = rightNavButtonTitle(), selTitle = rightNavButtonSelectedTitle();
    bool rtl = corvik::IsRTLLanguage();
    if (!image && !selImage && !title && !selTitle) {
        if (navRightButton) {
            if (rtl) header_->removeLeftView(navRightButton);
            else header_->removeRightView(navRightButton);
            navRightButton = nullptr;
        }
        return;
    }
    if (navRightButton) {
        if (!navRightButton->title().empty()) {
            if (title) navRightButton->setTitle(*title);
            header_->setNeedsLayout();
        } else if (image || selImage) {
            navRightButton->setImageName(ThemeIcons::iconName(image ? *image : *selImage));
        }
        return;
    }
    std::shared_ptr<pf::ui::Button> button;
    if (title || selTitle) button = auto_top_nav_detail::makeButton(title ? title : selTitle, std::nullopt);
    else button = auto_top_nav_detail::makeButton(std::nullopt, image ? image : selImage);
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&self);
    button->addAction(pf::ui::kControlEventPrimaryActionTriggered, [this, weak](pf::ui::Control& b) {
        if (weak.lock()) rightNavButtonAction(nullptr, &b);
    });
    if (rtl) header_->addLeftView(button);
    else header_->addRightView(button);
    navRightButton = button;
}

void QXAutoTopNavProtocol::private_navItemsConfig(pf::ui::ViewController& self) {
    navItemsConfig();
    if (!header_ || header_->isHidden() || enableConfigNavigationView() || private_willAppearShouldHideNHV(self)) {
        if (private_autoUseNavigationBar(self)) {
            configRightNavigationButtonItem(self);
        } else if (auto* nav = self.navigationController()) {
            // The primary column's bar item stays even while its bar is hidden.
            auto* split = nav->splitViewController();
            if (split && split->primary().get() == nav) configRightNavigationButtonItem(self);
        }
    }
}

void QXAutoTopNavProtocol::configRightNavigationButtonItem(pf::ui::ViewController& self) {
    auto image = rightNavButtonImage();
    auto title = rightNavButtonTitle();
    if (image || title) {
        if (navRightItem) {
            if (!navRightItem->title().empty() && title) navRightItem->setTitle(*title);
            else if (!navRightItem->imageName().empty() && image) navRightItem->setImageName(ThemeIcons::iconName(*image));
            return;
        }
        std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&self);
        auto item = std::make_shared<pf::ui::BarButtonItem>(title.value_or(""), [this, weak](pf::ui::BarButtonItem& i) {
            if (weak.lock()) rightNavButtonAction(&i, nullptr);
        });
        if (!title && image) item->setImageName(ThemeIcons::iconName(*image));
        navRightItem = item;
        navRightItemFlag = true;
        return;
    }
    if (navRightItem && navRightItemFlag) {
        auto& right = self.navigationItem().rightBarButtonItems;
        if (!right.empty() && right.front() == navRightItem) right.clear();
        navRightItem = nullptr;
    }
}

void QXAutoTopNavProtocol::navItemsLoadWillAppear(pf::ui::ViewController& self, bool animated) {
    (void)animated;
    auto& item = self.navigationItem();
    if (navLeftItem || navLeftItemFillWillAppear()) {
        item.leftBarButtonItems.clear();
        if (navLeftItem) item.leftBarButtonItems.push_back(navLeftItem);
    }
    item.rightBarButtonItems.clear();
    if (navRightItem) item.rightBarButtonItems.push_back(navRightItem);
}

void QXAutoTopNavProtocol::autoSetRightButtonEnable(bool enable) {
    if (navRightItem) navRightItem->setEnabled(enable);
    if (navRightButton) navRightButton->setEnabled(enable);
}

void QXAutoTopNavProtocol::autoSetRightButtonTilte(const std::string& title) {
    if (navRightItem) navRightItem->setTitle(title);
    if (navRightButton) {
        navRightButton->setTitle(title);
        if (header_) header_->setNeedsLayout();
    }
}

void QXAutoTopNavProtocol::resetRightNavButton(pf::ui::ViewController& self) {
    if (private_autoUseNavigationBar(self)) configRightNavigationButtonItem(self);
    else configRightNavButton(self);
}

void QXAutoTopNavProtocol::private_autoTopNav_UpdateBackground() {
    if (disableNavigationView) return;
    qx_updateNavButtonColors();
    if (navRightButton) navRightButton->addStyleClass(kQXNavRightButtonClass);
    if (header_) header_->updateBackground();
}

pf::Rect currentStatusBarFrame(pf::ui::ViewController& controller) {
    const auto reported = yw::windowStatusBarFrame();
    const auto inWindow = [](pf::ui::ViewController* c) { return c && c->isViewLoaded() && c->view()->window(); };
    auto* nav = controller.navigationController();
    if (inWindow(nav) && reported) {
        if (reported->size.height < 1) return pf::makeRect(0, 0, controller.view()->bounds().size.width, 36);
        return *reported;
    }
    if (inWindow(&controller) && reported) return *reported;
    if (!pf::ui::Application::shared().windows().empty() && reported) return *reported;
    pf::log::write("app 窗口为nil");
    return {};
}

void RBEmptyDataProtocol::updateEmptyData(pf::ui::ViewController& self, std::shared_ptr<RB_Empty> data) {
    if (data == emptyData_) return;
    auto scroll = emptyScrollView();
    if (emptyData_ && scroll) emptyData_->detachScrollView(*scroll);
    emptyData_ = std::move(data);
    if (!emptyData_) return;
    if (!emptyData_->actionBlock) {
        std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&self);
        emptyData_->actionBlock = [this, weak](pf::ui::Button& b) {
            if (weak.lock()) emptyAction(b, emptyData_);
        };
    }
    if (scroll) emptyData_->attachScrollView(*scroll);
}

void RBEmptyDataProtocol::updateEmpty(pf::ui::ViewController& self) {
    if (!pf::ui::isMainThread()) {
        std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&self);
        corvik::QXDispatch::ASYN_Main([weak] {
            auto screen = weak.lock();
            if (auto* empty = dynamic_cast<RBEmptyDataProtocol*>(screen.get())) empty->updateEmpty(*screen);
        });
        return;
    }
    if (!enableEmptyData() || !emptyData_ || !shouldEmptyData()) return;
    if (auto scroll = emptyScrollView()) reloadEmptyDataSet(*scroll);
}

bool RBEmptyDataProtocol::isEmptyDataSetVisible() const {
    auto scroll = emptyScrollView();
    return scroll && lunvex::ui::isEmptyDataSetVisible(*scroll);
}

}  // namespace lunvex::ui
