// ctest-labels: unit
#include "YWKit/UI/Views/QXPhotoBrowser.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace {
namespace photo_browser_test {
class Hook : public yw::QXPhotoBrowserDelegate {
public:
    int calls = 0;
    bool answer = true;
    std::shared_ptr<pf::ui::ImageView> viewControllerCustomImageView(yw::QXPhotoBrowser&) override {
        ++calls;
        if (!answer) return nullptr;
        auto v = std::make_shared<pf::ui::ImageView>();
        v->contentMode = pf::ui::ContentMode::Center;
        return v;
    }
};
}  // namespace photo_browser_test
}  // namespace

TEST(KitPhotoBrowserHook, CustomImageViewsAreAspectFilledAndClipped) {
    pf::ui::test::startHeadless();
    auto browser = yw::QXPhotoBrowser::create();
    ASSERT_EQ(browser->pages().size(), 3u);
    // No delegate: the browser's own image view.
    EXPECT_TRUE(browser->pages()[0]->scrollView()->ownsImageView());

    auto hook = std::make_shared<photo_browser_test::Hook>();
    browser->delegate = hook;
    auto page = browser->pages()[1];
    page->view()->setFrame(pf::makeRect(0, 0, 320, 480));
    const auto& scroll = page->scrollView();
    EXPECT_FALSE(scroll->ownsImageView());
    EXPECT_EQ(scroll->imageView()->contentMode, pf::ui::ContentMode::ScaleAspectFill);
    EXPECT_TRUE(scroll->imageView()->layer().masksToBounds);
    EXPECT_EQ(scroll->imageView()->superview(), scroll);
    EXPECT_EQ(scroll->frame(), pf::makeRect(0, 0, 320, 480));

    hook->answer = false;  // answering nothing leaves the page with the browser's own
    EXPECT_TRUE(browser->pages()[2]->scrollView()->ownsImageView());
    EXPECT_EQ(hook->calls, 2);
}
