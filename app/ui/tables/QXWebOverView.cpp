#include "app/ui/tables/QXWebOverView.h"

#include <cmath>

#include "app/settings/Settings.h"
#include "ui/FrameClock.h"

namespace lunvex::ui {

namespace qx_web_over_view_detail {

std::optional<pf::graphics::Color> themeColour(const pf::ColorPtr& c) {
    if (!c) return std::nullopt;
    return pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha);
}

}  // namespace qx_web_over_view_detail

pf::graphics::Color QXWebOverView::highlightColour() {
    return qx_web_over_view_detail::themeColour(Settings::set()->hightLightColor()).value_or(pf::graphics::Color::grey(0.5));
}

BlockCell::BlockCell(std::string reuseIdentifier, pf::Size size) : pf::ui::CollectionViewCell(std::move(reuseIdentifier)) {
    setFrame({{0, 0}, size});
    const double w = size.width, h = size.height;
    const auto colour = QXWebOverView::highlightColour().withAlpha(0.2);
    const std::vector<std::pair<pf::Rect, double>> parts{
        {pf::makeRect(0, 10, 20, 20), 0},                 // dot
        {pf::makeRect(w / 2, 10, w / 2, h - 10), 0},      // picture block
        {pf::makeRect(30, 10, w / 2 - 40, 20), 1},        // title bar
        {pf::makeRect(0, 40, w / 2 - 10, 25), 4},         // first text line
        {pf::makeRect(0, 75, w / 2 - 10, 25), 8},         // second text line
    };
    for (const auto& [frame, period] : parts) {
        auto view = std::make_shared<pf::ui::View>(frame);
        view->setBackgroundColor(colour);
        bars_.push_back({view, frame, period});
    }
    auto dot = bars_[0].view->layer();
    dot.cornerRadius = 10;
    dot.masksToBounds = true;
    bars_[0].view->setLayer(dot);
}

BlockCell::~BlockCell() {
    if (tick_) pf::ui::FrameClock::shared().remove(tick_);
}

double BlockCell::barWidthAt(const Bar& bar, double elapsed) {
    if (bar.period <= 0) return bar.frame.size.width;
    const double phase = std::fmod(std::max(0.0, elapsed), bar.period) / bar.period;
    return bar.frame.size.width * phase;
}

void BlockCell::attachBars() {
    if (bars_.front().view->superview().get() == this) return;
    for (const auto& bar : bars_) addSubview(bar.view);
}

void BlockCell::didMoveToWindow() {
    attachBars();
    auto& clock = pf::ui::FrameClock::shared();
    if (window() && !tick_) {
        start_ = clock.now();
        std::weak_ptr<pf::Object> weak = weak_from_this();
        tick_ = clock.addTick([weak](double now) {
            if (auto self = std::static_pointer_cast<BlockCell>(weak.lock())) self->tick(now);
        });
        tick(start_);
    } else if (!window() && tick_) {
        clock.remove(tick_);
        tick_ = 0;
    }
}

void BlockCell::tick(double now) {
    for (const auto& bar : bars_) {
        if (bar.period <= 0) continue;
        auto frame = bar.frame;
        frame.size.width = barWidthAt(bar, now - start_);
        bar.view->setFrame(frame);
    }
}

std::shared_ptr<QXWebOverView> QXWebOverView::create(pf::Rect frame) {
    auto view = std::make_shared<QXWebOverView>(frame);
    view->setupUI();
    return view;
}

const std::shared_ptr<pf::ui::CollectionView>& QXWebOverView::collectionView() {
    if (!collectionView_) {
        layout_ = std::make_shared<ZCListFlowLayout>();
        auto self = std::static_pointer_cast<QXWebOverView>(shared_from_this());
        layout_->delegate = std::weak_ptr<ZCListFlowLayoutDelegate>(self);
        collectionView_ = std::make_shared<pf::ui::CollectionView>(bounds(), layout_);
        collectionView_->setDataSource(std::weak_ptr<pf::ui::CollectionViewDataSource>(self));
        collectionView_->setScrollEnabled(false);
    }
    return collectionView_;
}

void QXWebOverView::setupUI() {
    auto collection = collectionView();
    if (collection->superview().get() != this) addSubview(collection);
    std::weak_ptr<pf::Object> weak = weak_from_this();
    collection->registerCell("BlockCell", [weak] {
        auto self = std::static_pointer_cast<QXWebOverView>(weak.lock());
        const double width = self && self->collectionView_ ? self->collectionView_->bounds().size.width - 20 : 300;
        return std::make_shared<BlockCell>("BlockCell", pf::Size{width, 100});
    });
    collection->registerCell("Cell", [] { return std::make_shared<pf::ui::CollectionViewCell>("Cell"); });
    updateBackground();
}

void QXWebOverView::updateBackground() {
    std::optional<pf::graphics::Color> colour;
    if (customBgColor) colour = customBgColor();
    if (!colour) colour = qx_web_over_view_detail::themeColour(Settings::set()->webBackgroundColor());
    setBackgroundColor(colour);
    if (collectionView_) {
        collectionView_->setBackgroundColor(pf::graphics::Color::clear());
        collectionView_->reloadData();
    }
}

pf::Size QXWebOverView::flowSizeForItem(pf::ui::IndexPath indexPath, pf::Size bounds) const {
    return {bounds.width - 20, indexPath.row == 0 ? 100.0 : 30.0};
}

pf::ui::CollectionViewCellPtr QXWebOverView::cellForItem(pf::ui::CollectionView& collection, pf::ui::IndexPath indexPath) {
    if (indexPath.row == 0) {
        auto cell = collection.dequeueReusableCell("BlockCell", indexPath);
        return cell ? cell : std::make_shared<BlockCell>();
    }
    auto cell = collection.dequeueReusableCell("Cell", indexPath);
    if (!cell) cell = std::make_shared<pf::ui::CollectionViewCell>("Cell");
    cell->setBackgroundColor(highlightColour().withAlpha(0.1));
    return cell;
}

void QXWebOverView::layoutSubviews() {
    if (collectionView_ && !(collectionView_->frame() == bounds())) collectionView_->setFrame(bounds());
}

}  // namespace lunvex::ui
