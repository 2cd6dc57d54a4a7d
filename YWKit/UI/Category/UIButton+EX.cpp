#include "YWKit/UI/Category/UIButton+EX.h"

#include <cmath>

#include "foundation/attributed/AttributedString.h"
#include "foundation/files/Bundle.h"
#include "graphics/TextMeasurer.h"

namespace yw {

QXButton::QXButton(pf::Rect frame) : Button(frame) {}

const std::shared_ptr<pf::ui::Label>& QXButton::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<pf::ui::Label>();
        titleLabel_->setTextAlignment(pf::ui::TextAlignment::Center);
        addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<pf::ui::ImageView>& QXButton::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<pf::ui::ImageView>();
        addSubview(imageView_);
    }
    return imageView_;
}

void QXButton::setTitle(std::optional<std::string> title, std::uint64_t state) {
    if (title)
        titles_[state] = *title;
    else
        titles_.erase(state);
    refresh();
}
std::optional<std::string> QXButton::title(std::uint64_t state) const {
    const auto it = titles_.find(state);
    return it == titles_.end() ? std::nullopt : std::optional<std::string>(it->second);
}
void QXButton::setTitleColor(std::optional<pf::graphics::Color> color, std::uint64_t state) {
    if (color)
        titleColors_[state] = *color;
    else
        titleColors_.erase(state);
    refresh();
}
std::optional<pf::graphics::Color> QXButton::titleColor(std::uint64_t state) const {
    const auto it = titleColors_.find(state);
    return it == titleColors_.end() ? std::nullopt : std::optional<pf::graphics::Color>(it->second);
}
void QXButton::setImage(std::optional<pf::graphics::Image> image, std::uint64_t state) {
    if (image)
        images_[state] = *image;
    else
        images_.erase(state);
    refresh();
}
std::optional<pf::graphics::Image> QXButton::image(std::uint64_t state) const {
    const auto it = images_.find(state);
    return it == images_.end() ? std::nullopt : std::optional<pf::graphics::Image>(it->second);
}
void QXButton::setBackgroundImage(std::optional<pf::graphics::Image> image, std::uint64_t state) {
    if (image)
        backgrounds_[state] = *image;
    else
        backgrounds_.erase(state);
    refresh();
}
std::optional<pf::graphics::Image> QXButton::backgroundImage(std::uint64_t state) const {
    const auto it = backgrounds_.find(state);
    return it == backgrounds_.end() ? std::nullopt : std::optional<pf::graphics::Image>(it->second);
}

void QXButton::setState(std::uint64_t state) {
    state_ = state;
    refresh();
}

std::string QXButton::currentTitle() const {
    if (auto t = title(state_)) return *t;
    return title(UIControlStateNormal).value_or("");
}

std::optional<pf::graphics::Image> QXButton::currentImage() const {
    if (auto i = image(state_)) return i;
    return image(UIControlStateNormal);
}

void QXButton::refresh() {
    Button::setTitle(currentTitle());
    titleLabel()->setText(currentTitle());
    auto color = titleColor(state_);
    if (!color) color = titleColor(UIControlStateNormal);
    titleLabel()->setTextColor(color);
    imageView()->setImage(currentImage().value_or(pf::graphics::Image()));
    setNeedsLayout();
}

void QXButton::setImgViewStyle(std::uint64_t style, pf::Size imageSize, double space) {
    style_ = style;
    imageSize_ = imageSize;
    space_ = space;
    setNeedsLayout();
}

pf::Size QXButton::measuredTitleSize() const {
    const std::string text = currentTitle();
    if (text.empty() || !titleLabel_) return {0, 0};
    pf::graphics::TextMeasurer m(pf::AttributedString(text), 0, titleLabel_->font());
    return m.size();
}

void QXButton::layoutSubviews() {
    // The plain layout: image and title side by side, centred.
    const auto image = currentImage();
    const pf::Size is = image ? image->size() : pf::Size{0, 0};
    const pf::Size ts = measuredTitleSize();
    const double W = frame().size.width, H = frame().size.height;
    const double x0 = (W - is.width - ts.width) / 2;
    imageView()->setFrame(pf::makeRect(x0, (H - is.height) / 2, is.width, is.height));
    titleLabel()->setFrame(pf::makeRect(x0 + is.width, (H - ts.height) / 2, ts.width, ts.height));
    if (!style_) return;

    // The arrangement step.
    const double iw = image ? imageSize_.width : 0, ih = image ? imageSize_.height : 0;
    const double tw = ts.width, th = ts.height;
    const double s = tw != 0 && image ? double(float(space_)) : 0;
    pf::Rect imageFrame, titleFrame;
    pf::ui::ContentMode mode;
    switch (*style_) {
        case QXButtonImageTop:
            imageFrame = pf::makeRect((W - iw) / 2, (H - ih - s - th) / 2, iw, ih);
            titleFrame = pf::makeRect((W - tw) / 2, imageFrame.origin.y + ih + s, tw, th);
            mode = pf::ui::ContentMode::Center;  // bottom
            break;
        case QXButtonImageLeft:
            imageFrame = pf::makeRect((W - iw - tw - s) / 2, (H - ih) / 2, iw, ih);
            titleFrame = pf::makeRect(imageFrame.origin.x + iw + s, (H - th) / 2, tw, th);
            mode = pf::ui::ContentMode::Center;  // right
            break;
        case QXButtonImageRight:
            titleFrame = pf::makeRect((W - iw - tw - s) / 2, (H - th) / 2, tw, th);
            imageFrame = pf::makeRect(titleFrame.origin.x + tw + s, (H - ih) / 2, iw, ih);
            mode = pf::ui::ContentMode::Center;  // left
            break;
        default:
            titleFrame = pf::makeRect((W - tw) / 2, (H - th - ih - s) / 2, tw, th);
            imageFrame = pf::makeRect((W - iw) / 2, titleFrame.origin.y + th + s, iw, ih);
            mode = pf::ui::ContentMode::Center;  // top
            break;
    }
    // pf::ui's image view has no edge content modes; the image is sized to its frame, so centre serves.
    imageView()->contentMode = mode;
    imageView()->setFrame(imageFrame);
    titleLabel()->setFrame(titleFrame);
}

void setTitle(QXButton& button, const std::string& title) { button.setTitle(title, UIControlStateNormal); }
void setAllTitle(QXButton& button, const std::string& title) {
    for (auto state : {UIControlStateNormal, UIControlStateSelected, UIControlStateHighlighted})
        button.setTitle(title, state);
}
void setTitleColor(QXButton& button, pf::graphics::Color color) { button.setTitleColor(color, UIControlStateNormal); }
void setAllTitleColor(QXButton& button, pf::graphics::Color color) {
    for (auto state : {UIControlStateNormal, UIControlStateSelected, UIControlStateHighlighted})
        button.setTitleColor(color, state);
}
void setAllImage(QXButton& button, const std::optional<pf::graphics::Image>& image) {
    for (auto state : {UIControlStateNormal, UIControlStateSelected, UIControlStateHighlighted})
        button.setImage(image, state);
}

namespace uibutton_ex_detail {
std::optional<pf::graphics::Image> named(const std::string& name) {
    auto path = pf::Bundle::main().pathForResource(name, name.find('.') == std::string::npos ? "png" : "");
    if (!path) return std::nullopt;
    std::optional<pf::Error> error;
    auto image = pf::graphics::Image::decodeFile(*path, 1.0, &error);
    if (error || image.isNull()) return std::nullopt;
    return image;
}
}  // namespace uibutton_ex_detail

void setButtonBgImg(QXButton& button, const std::string& normalName, const std::string& highlightedName) {
    button.setBackgroundImage(uibutton_ex_detail::named(normalName), UIControlStateNormal);
    button.setBackgroundImage(uibutton_ex_detail::named(highlightedName), UIControlStateHighlighted);
}

QXButtonPtr createButton(const pf::Rect& frame, const std::string& title) {
    auto b = std::make_shared<QXButton>(frame);
    b->setTitle(title, UIControlStateNormal);
    b->setTitleColor(pf::graphics::Color::black(), UIControlStateNormal);
    b->setBackgroundColor(pf::graphics::Color::white());
    b->titleLabel()->setTextAlignment(pf::ui::TextAlignment::Right);
    return b;
}

QXButtonPtr qx_ButtonWithImage(const pf::graphics::Image& image, const std::optional<pf::graphics::Image>& highlighted,
                               bool isBackground) {
    auto b = std::make_shared<QXButton>(pf::Rect{{0, 0}, image.size()});
    if (isBackground) {
        b->setBackgroundImage(image, UIControlStateNormal);
        if (highlighted) b->setBackgroundImage(*highlighted, UIControlStateHighlighted);
    } else {
        b->setImage(image, UIControlStateNormal);
        if (highlighted) b->setImage(*highlighted, UIControlStateHighlighted);
    }
    return b;
}
QXButtonPtr qx_ButtonWithImage(const pf::graphics::Image& image) { return qx_ButtonWithImage(image, std::nullopt, false); }
QXButtonPtr qx_ButtonWithImage(const pf::graphics::Image& image, const std::optional<pf::graphics::Image>& highlighted) {
    return qx_ButtonWithImage(image, highlighted, false);
}
QXButtonPtr qx_ButtonWithBackgroundImage(const pf::graphics::Image& image) {
    return qx_ButtonWithImage(image, std::nullopt, true);
}
QXButtonPtr qx_ButtonWithBackgroundImage(const pf::graphics::Image& image,
                                         const std::optional<pf::graphics::Image>& highlighted) {
    return qx_ButtonWithImage(image, highlighted, true);
}

std::function<QXButtonPtr(std::int64_t)> button() {
    static const std::function<QXButtonPtr(std::int64_t)> block = [](std::int64_t) {
        return std::make_shared<QXButton>();
    };
    return block;
}
std::function<QXButtonPtr(const std::string&, std::uint64_t)> title(const QXButtonPtr& b) {
    return [b](const std::string& t, std::uint64_t state) {
        b->setTitle(t, state);
        return b;
    };
}
std::function<QXButtonPtr(const pf::graphics::Image&, std::uint64_t)> backgroundImage(const QXButtonPtr& b) {
    return [b](const pf::graphics::Image& image, std::uint64_t state) {
        b->setBackgroundImage(image, state);
        return b;
    };
}
std::function<QXButtonPtr(const pf::graphics::Image&, std::uint64_t)> setShowImage(const QXButtonPtr& b) {
    return [b](const pf::graphics::Image& image, std::uint64_t state) {
        b->setImage(image, state);
        return b;
    };
}
std::function<QXButtonPtr(pf::graphics::Color)> bgColor(const QXButtonPtr& b) {
    return [b](pf::graphics::Color c) {
        b->setBackgroundColor(c);
        return b;
    };
}
std::function<QXButtonPtr(pf::graphics::Color)> titleColor(const QXButtonPtr& b) {
    return [b](pf::graphics::Color c) {
        b->setTitleColor(c, UIControlStateNormal);
        return b;
    };
}
std::function<QXButtonPtr(pf::graphics::Color, double)> border(const QXButtonPtr& b) {
    return [b](pf::graphics::Color c, double width) {
        pf::ui::Layer l = b->layer();
        l.borderColor = c;
        l.borderWidth = width;
        b->setLayer(l);
        return b;
    };
}

pf::Size titleSize(QXButton& button) {
    const std::string text = button.titleLabel()->text();
    if (text.empty()) return {0, 0};
    pf::graphics::TextMeasurer m(pf::AttributedString(text), button.titleLabel()->bounds().size.width,
                                 button.titleLabel()->font());
    const pf::Size s = m.size();
    return {std::ceil(float(s.width)), std::ceil(float(s.height))};
}

void setImgViewStyle(QXButton& button, std::uint64_t style, pf::Size imageSize, double space) {
    button.setImgViewStyle(style, imageSize, space);
}

}  // namespace yw
