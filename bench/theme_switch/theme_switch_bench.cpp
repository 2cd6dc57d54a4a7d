// The theme notification reaching 500 shown screens: each re-reads its
// background colour and asks for a repaint. Prints the time against 150 ms.
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/settings/QXBaseSettings.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace theme_switch_bench_detail {

int repainted = 0;

class Screen : public lunvex::ui::BaseViewController {
public:
    void updateBackground() override {
        if (!isViewLoaded()) return;
        dark_ = !dark_;
        view()->setBackgroundColor(dark_ ? pf::graphics::Color::grey(0.1) : pf::graphics::Color::white());
        view()->setNeedsDisplay();
        ++repainted;
    }

private:
    bool dark_ = false;
};

}  // namespace theme_switch_bench_detail

int main() {
    namespace d = theme_switch_bench_detail;
    pf::ui::test::startHeadless();
    auto window = pf::ui::Window::create();
    auto root = std::make_shared<d::Screen>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    std::vector<std::shared_ptr<d::Screen>> screens;
    for (int i = 0; i < 500; ++i) {
        screens.push_back(std::make_shared<d::Screen>());
        root->view()->addSubview(screens.back()->view());
    }
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        d::repainted = 0;
        auto t0 = std::chrono::steady_clock::now();
        pf::NotificationCenter::defaultCenter().post(lunvex::kQXSettingThemeDidChangeNotification);
        while (d::repainted < 501) g_main_context_iteration(nullptr, TRUE);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (ms < best) best = ms;
    }
    std::printf("theme switch, 500 screens: %.2f ms (goal 150 ms, ratio %.3f)\n", best, best / 150.0);
    return 0;
}
