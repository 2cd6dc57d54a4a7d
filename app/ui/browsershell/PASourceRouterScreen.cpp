#include "app/ui/browsershell/PASourceRouterScreen.h"

#include <gtkmm.h>

#include "app/shell/router/RBRouter.h"
#include "app/ui/browsershell/PA_SMViewController.h"
#include "ui/ViewPeer.h"

namespace lunvex::browser {

namespace pa_source_router_screen_detail {

// Holds the page's view peer and gives it the widget's whole size.
class PageHostWidget : public Gtk::Widget {
public:
    explicit PageHostWidget(std::shared_ptr<PABaseViewController> page) : page_(std::move(page)) {
        set_name(page_->className());
        set_hexpand(true);
        set_vexpand(true);
        auto view = page_->view();
        view->attachPeers();
        if (auto* peer = view->peer()) {
            child_ = static_cast<GtkWidget*>(peer->widget());
            gtk_widget_set_parent(child_, gobj());
        }
    }
    ~PageHostWidget() override {
        if (shown_) appear(false);
        if (child_) gtk_widget_unparent(child_);
        child_ = nullptr;
        if (page_->isViewLoaded()) page_->view()->detachPeers();
    }

protected:
    void measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override {
        minimum = 0;
        natural = 400;
        minimumBaseline = naturalBaseline = -1;
    }
    void size_allocate_vfunc(int width, int height, int baseline) override {
        page_->view()->setFrame(pf::makeRect(0, 0, width, height));
        page_->view()->layoutIfNeeded();
        if (child_) gtk_widget_allocate(child_, width, height, baseline, nullptr);
    }
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        if (child_) gtk_widget_snapshot_child(gobj(), child_, snapshot->gobj());
    }
    void on_map() override {
        Gtk::Widget::on_map();
        appear(true);
    }
    void on_unmap() override {
        appear(false);
        Gtk::Widget::on_unmap();
    }

private:
    void appear(bool on) {
        if (shown_ == on) return;
        shown_ = on;
        page_->beginAppearanceTransition(on, false);
        page_->endAppearanceTransition();
    }
    std::shared_ptr<PABaseViewController> page_;
    GtkWidget* child_ = nullptr;
    bool shown_ = false;
};

std::optional<std::string> stringParameter(const pf::Dictionary& parameters, const char* key) {
    const pf::Value* value = parameters.find(key);
    if (!value || !value->isString() || value->asString().empty()) return std::nullopt;
    return value->asString();
}

bool boolParameter(const pf::Dictionary& parameters, const char* key, bool fallback) {
    const pf::Value* value = parameters.find(key);
    return value && value->isNumber() ? value->boolValue() : fallback;
}

}  // namespace pa_source_router_screen_detail

namespace pasrs = pa_source_router_screen_detail;

std::string PASourceRouterScreen::title() const {
    if (!page_->title().empty()) return page_->title();
    if (page_->startURLTitle && !page_->startURLTitle->empty()) return *page_->startURLTitle;
    return page_->className();
}

std::unique_ptr<Gtk::Widget> PASourceRouterScreen::makeWidget() {
    return std::make_unique<pasrs::PageHostWidget>(page_);
}

std::shared_ptr<PABaseViewController> makeRoutedSourcePage(const pf::Dictionary& parameters) {
    auto text = pasrs::stringParameter(parameters, "url");
    auto url = text ? pf::URL::parse(*text) : std::nullopt;
    if (!url) return nullptr;
    auto title = pasrs::stringParameter(parameters, "title");
    auto page = PA_SMViewController::NewViewController(url, title, std::nullopt, true);
    // A fixed title stays over the page's own.
    page->source()->fixedInitTitle = pasrs::boolParameter(parameters, "fixedInitTitle", title.has_value());
    page->simpleModal = pasrs::boolParameter(parameters, "simpleModal", false);
    return page;
}

void registerBrowserScreens() {
    shell::RBRouter::registerScreen("PA_SMViewController", [](const pf::Dictionary& parameters) -> shell::RBScreenPtr {
        auto page = makeRoutedSourcePage(parameters);
        if (!page) return std::make_shared<shell::RBPlaceholderScreen>("PA_SMViewController", "", parameters);
        return std::make_shared<PASourceRouterScreen>(page);
    });
}

}  // namespace lunvex::browser
