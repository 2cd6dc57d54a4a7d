#include "app/ui/browser/QXTradeMarkView.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::browser {

QXTradeMarkView::QXTradeMarkView(pf::Rect frame) : pf::ui::View(frame) {
    auto layer = this->layer();
    layer.masksToBounds = true;
    setLayer(layer);
    const double width = frame.size.width;
    lab1_ = std::make_shared<pf::ui::Label>(pf::Rect{{0, 8}, {width, 20}});
    lab1_->setFont(pf::graphics::Font::systemFont(9));
    lab2_ = std::make_shared<pf::ui::Label>(pf::Rect{{0, 24}, {width, 20}});
    lab2_->setFont(pf::graphics::Font::systemFont(10));
    for (const auto& label : {lab1_, lab2_}) {
        label->setTextAlignment(pf::ui::TextAlignment::Center);
        label->setBackgroundColor(pf::graphics::Color::clear());
    }
    updateBackground();
}

std::shared_ptr<QXTradeMarkView> QXTradeMarkView::create(pf::Rect frame) {
    auto mark = std::make_shared<QXTradeMarkView>(frame);
    mark->addSubview(mark->lab1_);
    mark->addSubview(mark->lab2_);
    return mark;
}

void QXTradeMarkView::layoutSubviews() {
    // Both lines keep the band's width.
    const double width = bounds().size.width;
    lab1_->setFrame({{0, 8}, {width, 20}});
    lab2_->setFrame({{0, 24}, {width, 20}});
}

void QXTradeMarkView::updateBackground() {
    setBackgroundColor(pf::graphics::Color::grey(50.0 / 255.0));
    lab1_->setTextColor(pf::graphics::Color::grey(150.0 / 255.0));
    lab2_->setTextColor(pf::graphics::Color::grey(150.0 / 255.0));
}

void QXTradeMarkView::setHost(const std::optional<std::string>& host, const std::optional<std::string>& msg, bool enable) {
    std::string format = yw::localized("网页由 %@ 提供");
    std::string line = format;
    if (auto at = format.find("%@"); at != std::string::npos) line = format.replace(at, 2, host ? *host : "NONE");
    lab1_->setText(line);
    lab2_->setText(msg.value_or(""));
    setHidden(!enable);
}

void QXTradeMarkView::updateOffset(double offset, double top) {
    auto f = frame();
    f.size.height = offset < 0 ? -offset : 0;
    f.origin.y = top;
    setFrame(f);
}

}  // namespace lunvex::browser
