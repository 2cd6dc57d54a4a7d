#include "YWKit/UI/Views/QXPhotoBrowser.h"

namespace yw {

QXZoomingScrollView::QXZoomingScrollView() : imageView_(std::make_shared<pf::ui::ImageView>()) {}

QXZoomingScrollView::QXZoomingScrollView(std::shared_ptr<pf::ui::ImageView> imageView)
    : imageView_(std::move(imageView)), own_(false) {
    imageView_->contentMode = pf::ui::ContentMode::ScaleAspectFill;
    pf::ui::Layer l = imageView_->layer();
    l.masksToBounds = true;
    imageView_->setLayer(l);
}

void QXZoomingScrollView::setUp() {
    if (imageView_->superview().get() != this) addSubview(imageView_);
}

const std::shared_ptr<QXZoomingScrollView>& QXPhotoBrowserPageController::scrollView() {
    if (!scrollView_) {
        std::shared_ptr<pf::ui::ImageView> custom = ywcustomImageView ? ywcustomImageView() : nullptr;
        scrollView_ = custom ? std::make_shared<QXZoomingScrollView>(custom) : std::make_shared<QXZoomingScrollView>();
        scrollView_->setUp();
        scrollView_->setFrame(isViewLoaded() ? view()->bounds() : pf::Rect{});
    }
    return scrollView_;
}

std::shared_ptr<QXPhotoBrowser> QXPhotoBrowser::create() { return std::shared_ptr<QXPhotoBrowser>(new QXPhotoBrowser()); }

const std::vector<std::shared_ptr<QXPhotoBrowserPageController>>& QXPhotoBrowser::pages() {
    if (pages_.empty()) {
        std::weak_ptr<QXPhotoBrowser> weak = std::static_pointer_cast<QXPhotoBrowser>(shared_from_this());
        for (int i = 0; i < 3; ++i) {
            auto page = std::make_shared<QXPhotoBrowserPageController>();
            page->ywcustomImageView = [weak]() -> std::shared_ptr<pf::ui::ImageView> {
                auto browser = weak.lock();
                if (!browser) return nullptr;
                auto d = browser->delegate.lock();
                return d ? d->viewControllerCustomImageView(*browser) : nullptr;
            };
            pages_.push_back(page);
        }
    }
    return pages_;
}

}  // namespace yw
