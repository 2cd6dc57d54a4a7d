#pragma once
// PluginViewController: a screen of a page's plug-in stack (a site reader's
// first screen, a list, a thread, a chapter). It carries the fields the stack
// reads and the left-edge pan the page installs to drag it off. Screens a
// plug-in names come only from QXPluginScreenRegistry. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/browser/QXPluginProtocol.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "ui/GestureRecognizer.h"

namespace lunvex::browser {

// A pan that may start only on its view's left edge, and only when admitted.
class QXScreenEdgePanGestureRecognizer : public pf::ui::PanGestureRecognizer {
public:
    using pf::ui::PanGestureRecognizer::PanGestureRecognizer;
    double edgeWidth = 30;
    std::function<bool()> shouldBegin;

protected:
    void touch(pf::ui::TouchPhase phase, pf::Point location) override;

private:
    bool fromEdge_ = false;
};

class PluginViewController : public ui::BaseViewController, public QXPluginProtocol {
public:
    PluginViewController();
    std::string className() const override { return "PluginViewController"; }

    long pluginLevel() const override { return pluginLevel_; }
    void setPluginLevel(long level) { pluginLevel_ = level; }
    // A screen answering true is taken again from the stack instead of being made anew.
    virtual bool reuseablePlugin() const { return false; }
    long renderMode() const override { return renderMode_; }
    void setRenderMode(long mode) { renderMode_ = mode; }
    std::optional<std::string> main_url() const override { return mainURL_; }
    std::optional<std::string> url() const override { return url_; }
    std::optional<std::string> url_title() const override { return urlTitle_; }
    std::optional<std::string> mainURL_, url_, urlTitle_;

    // Installed by the page: whether the edge pan may start, and its handler.
    std::function<bool(PluginViewController&)> shouldHandlePluginScreenGuesture;
    std::function<void(pf::ui::GestureRecognizer&, PluginViewController&)> handlePluginScreenGuesture;
    // The pan on the screen's left edge (made with the view).
    const std::shared_ptr<QXScreenEdgePanGestureRecognizer>& pluginScreenPan() const { return pluginScreenPan_; }

    // A plug-in screen takes every page; the screens that read one override this.
    bool refreshUI(const pf::Dictionary& info, RefreshBlock block) override {
        (void)info;
        (void)block;
        return true;
    }

    void viewDidLoad() override;

private:
    long pluginLevel_ = 0;
    long renderMode_ = 0;
    std::shared_ptr<QXScreenEdgePanGestureRecognizer> pluginScreenPan_;
};
using PluginViewControllerPtr = std::shared_ptr<PluginViewController>;

// The screens a plug-in may name by its "storyboard" and "controller".
class QXPluginScreenRegistry {
public:
    using Factory = std::function<PluginViewControllerPtr()>;
    static QXPluginScreenRegistry& shared();
    void registerScreen(const std::string& storyboard, const std::string& controller, Factory factory);
    // A new screen, or none (logged) for a name not registered.
    PluginViewControllerPtr make(const std::string& storyboard, const std::string& controller) const;
    void unregisterScreen(const std::string& storyboard, const std::string& controller);

private:
    std::map<std::pair<std::string, std::string>, Factory> factories_;
};

}  // namespace lunvex::browser
