#include "app/ui/reader/RBReaderRouterScreen.h"

#include <gtkmm.h>

#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBRouter.h"

#include "ui/ViewPeer.h"

namespace lunvex::reader {

namespace rb_reader_router_screen_detail {

// Holds the controller's view peer and gives it the widget's whole size.
class ReaderHostWidget : public Gtk::Widget {
public:
    explicit ReaderHostWidget(std::shared_ptr<RBBaseWebViewController> reader) : reader_(std::move(reader)) {
        set_name(reader_->className());
        set_hexpand(true);
        set_vexpand(true);
        auto view = reader_->view();
        view->attachPeers();
        if (auto* peer = view->peer()) {
            child_ = static_cast<GtkWidget*>(peer->widget());
            gtk_widget_set_parent(child_, gobj());
        }
    }
    ~ReaderHostWidget() override {
        if (shown_) appear(false);
        if (child_) gtk_widget_unparent(child_);
        child_ = nullptr;
        if (reader_->isViewLoaded()) reader_->view()->detachPeers();
    }

protected:
    void measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override {
        minimum = 0;
        natural = 400;
        minimumBaseline = naturalBaseline = -1;
    }
    void size_allocate_vfunc(int width, int height, int baseline) override {
        reader_->view()->setFrame(pf::makeRect(0, 0, width, height));
        reader_->view()->layoutIfNeeded();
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
        reader_->beginAppearanceTransition(on, false);
        reader_->endAppearanceTransition();
    }
    std::shared_ptr<RBBaseWebViewController> reader_;
    GtkWidget* child_ = nullptr;
    bool shown_ = false;
};

}  // namespace rb_reader_router_screen_detail

RBReaderRouterScreen::RBReaderRouterScreen(std::shared_ptr<RBBaseWebViewController> reader)
    : reader_(std::move(reader)) {
    // Closing takes the screen out of the detail navigation.
    reader_->closeReader = [this] {
        auto* nav = shell::RBRouter::RootDetailNav();
        if (nav && nav->popToViewController(this, false)) nav->popViewController(true);
    };
}

RBReaderRouterScreen::~RBReaderRouterScreen() { reader_->closeReader = nullptr; }

std::string RBReaderRouterScreen::title() const {
    auto model = reader_->readMode();
    auto text = model ? model->title() : std::nullopt;
    return text && !text->empty() ? *text : std::string("Reader");
}

std::unique_ptr<Gtk::Widget> RBReaderRouterScreen::makeWidget() {
    return std::make_unique<rb_reader_router_screen_detail::ReaderHostWidget>(reader_);
}

}  // namespace lunvex::reader
