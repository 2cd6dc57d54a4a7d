#include "app/ui/browser/PAPageHostWidget.h"

#include <gtkmm.h>

#include "app/ui/browser/PABaseViewController.h"
#include "ui/ViewPeer.h"

namespace lunvex::browser {

namespace pa_page_host_widget_detail {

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

}  // namespace pa_page_host_widget_detail

std::unique_ptr<Gtk::Widget> makePageHostWidget(std::shared_ptr<PABaseViewController> page) {
    return std::make_unique<pa_page_host_widget_detail::PageHostWidget>(std::move(page));
}

}  // namespace lunvex::browser
