#pragma once
// RBReaderRouterScreen: the article reader as the router places it. The
// screen owns an RBWebViewController (or the stand-alone kind) and hosts its
// view in a GTK widget made on first show: the widget's size becomes the
// view's frame, and mapping the widget is the controller's appearance.
// Main thread only.
#include <memory>

#include "app/shell/router/RBReaderSource.h"
#include "app/shell/router/RBScreen.h"
#include "app/ui/reader/RBBaseWebViewController.h"

namespace lunvex::reader {

class RBReaderRouterScreen : public shell::RBScreen, public shell::RBReaderScreen {
public:
    explicit RBReaderRouterScreen(std::shared_ptr<RBBaseWebViewController> reader);
    ~RBReaderRouterScreen() override;

    std::string className() const override { return reader_->className(); }
    std::string title() const override;
    const std::shared_ptr<RBBaseWebViewController>& reader() const { return reader_; }

    const browser::QXPSourcePtr& source() const override { return reader_->source(); }
    void setSource(browser::QXPSourcePtr source) override { reader_->setSource(std::move(source)); }
    void resetToSource(browser::QXPSourcePtr source) override { reader_->resetToSource(std::move(source)); }
    void showTempSource(browser::QXPSourcePtr source) override { reader_->showTempSource(std::move(source)); }
    bool isLoadingFlag() const override { return reader_->isLoadingFlag(); }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    std::shared_ptr<RBBaseWebViewController> reader_;
};

}  // namespace lunvex::reader
