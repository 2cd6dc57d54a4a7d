#pragma once
// The photo browser's page pieces and the kit's image hook: every page holds
// a zooming scroll view around an image view, and the browser's delegate may
// answer an image view of its own kind for each new page, which is then
// shown aspect-filled and clipped; without an answer the page keeps the
// browser's own image view. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "ui/Controls.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace yw {

class QXPhotoBrowser;

class QXPhotoBrowserDelegate {
public:
    virtual ~QXPhotoBrowserDelegate() = default;
    // Optional: an image view for a new page, or nothing.
    virtual std::shared_ptr<pf::ui::ImageView> viewControllerCustomImageView(QXPhotoBrowser& browser) {
        (void)browser;
        return nullptr;
    }
};

// The zooming scroll view of one page.
class QXZoomingScrollView : public pf::ui::ScrollView {
public:
    // With the browser's own image view.
    QXZoomingScrollView();
    // Around a given image view: aspect fill, clipped to its bounds.
    explicit QXZoomingScrollView(std::shared_ptr<pf::ui::ImageView> imageView);
    std::string className() const override { return "QXZoomingScrollView"; }
    const std::shared_ptr<pf::ui::ImageView>& imageView() const { return imageView_; }
    bool ownsImageView() const { return own_; }
    double minimumZoomScale = 1;
    double maximumZoomScale = 1;
    bool bouncesVertically = false;
    bool multipleTouchEnabled = true;
    // Adds the image view (pf::ui views join a superview once owned).
    void setUp();

private:
    std::shared_ptr<pf::ui::ImageView> imageView_;
    bool own_ = true;
};

class QXPhotoBrowserPageController : public pf::ui::ViewController {
public:
    std::string className() const override { return "QXPhotoBrowserPageController"; }
    // The page's source of a custom image view.
    std::function<std::shared_ptr<pf::ui::ImageView>()> ywcustomImageView;
    // Made on first use, with the page's bounds as frame.
    const std::shared_ptr<QXZoomingScrollView>& scrollView();

private:
    std::shared_ptr<QXZoomingScrollView> scrollView_;
};

class QXPhotoBrowser : public pf::ui::ViewController {
public:
    static std::shared_ptr<QXPhotoBrowser> create();
    std::string className() const override { return "QXPhotoBrowser"; }
    std::weak_ptr<QXPhotoBrowserDelegate> delegate;
    // The three reusable pages, made once.
    const std::vector<std::shared_ptr<QXPhotoBrowserPageController>>& pages();

private:
    QXPhotoBrowser() = default;
    std::vector<std::shared_ptr<QXPhotoBrowserPageController>> pages_;
};

}  // namespace yw
