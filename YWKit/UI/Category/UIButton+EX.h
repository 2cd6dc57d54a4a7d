#pragma once
// Button extensions on QXButton, a pf::ui::Button that keeps titles, title
// colours and images per control state and lays out a title label and an
// image view: one-call setters for all states, constructors from images,
// chainable setting blocks, the title's size and four image-and-title
// arrangements applied in the button's own layout pass after its plain
// layout. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "ui/Controls.h"
#include "ui/Label.h"

namespace yw {

enum UIControlState : std::uint64_t {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1,
    UIControlStateDisabled = 2,
    UIControlStateSelected = 4,
};

// Image above title 0, image left of title 1, title left of image 3, any other title above image.
enum QXButtonImageStyle : std::uint64_t { QXButtonImageTop = 0, QXButtonImageLeft = 1, QXButtonImageBottom = 2,
                                          QXButtonImageRight = 3 };

class QXButton : public pf::ui::Button {
public:
    explicit QXButton(pf::Rect frame = {});
    std::string className() const override { return "UIButton"; }

    void setTitle(std::optional<std::string> title, std::uint64_t state);
    std::optional<std::string> title(std::uint64_t state) const;
    void setTitleColor(std::optional<pf::graphics::Color> color, std::uint64_t state);
    std::optional<pf::graphics::Color> titleColor(std::uint64_t state) const;
    void setImage(std::optional<pf::graphics::Image> image, std::uint64_t state);
    std::optional<pf::graphics::Image> image(std::uint64_t state) const;
    void setBackgroundImage(std::optional<pf::graphics::Image> image, std::uint64_t state);
    std::optional<pf::graphics::Image> backgroundImage(std::uint64_t state) const;

    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state);
    // What the button shows now (the state's value, else the normal one).
    std::string currentTitle() const;
    std::optional<pf::graphics::Image> currentImage() const;

    const std::shared_ptr<pf::ui::Label>& titleLabel();
    const std::shared_ptr<pf::ui::ImageView>& imageView();

    // The arrangement (kept for the button's lifetime, replaced by a later call).
    void setImgViewStyle(std::uint64_t style, pf::Size imageSize, double space);
    bool hasImgViewStyle() const { return style_.has_value(); }
    // The title drawn with the title label's font, unwrapped.
    virtual pf::Size measuredTitleSize() const;

    void layoutSubviews() override;

private:
    void refresh();
    std::map<std::uint64_t, std::string> titles_;
    std::map<std::uint64_t, pf::graphics::Color> titleColors_;
    std::map<std::uint64_t, pf::graphics::Image> images_;
    std::map<std::uint64_t, pf::graphics::Image> backgrounds_;
    std::uint64_t state_ = UIControlStateNormal;
    std::shared_ptr<pf::ui::Label> titleLabel_;
    std::shared_ptr<pf::ui::ImageView> imageView_;
    std::optional<std::uint64_t> style_;
    double space_ = 0;
    pf::Size imageSize_;
};
using QXButtonPtr = std::shared_ptr<QXButton>;

void setTitle(QXButton& button, const std::string& title);
void setAllTitle(QXButton& button, const std::string& title);
void setTitleColor(QXButton& button, pf::graphics::Color color);
void setAllTitleColor(QXButton& button, pf::graphics::Color color);
void setAllImage(QXButton& button, const std::optional<pf::graphics::Image>& image);
// Images loaded by name from the application's resources.
void setButtonBgImg(QXButton& button, const std::string& normalName, const std::string& highlightedName);

QXButtonPtr createButton(const pf::Rect& frame, const std::string& title);
QXButtonPtr qx_ButtonWithImage(const pf::graphics::Image& image, const std::optional<pf::graphics::Image>& highlighted,
                               bool isBackground);
QXButtonPtr qx_ButtonWithImage(const pf::graphics::Image& image);
QXButtonPtr qx_ButtonWithImage(const pf::graphics::Image& image, const std::optional<pf::graphics::Image>& highlighted);
QXButtonPtr qx_ButtonWithBackgroundImage(const pf::graphics::Image& image);
QXButtonPtr qx_ButtonWithBackgroundImage(const pf::graphics::Image& image,
                                         const std::optional<pf::graphics::Image>& highlighted);

// Chainable blocks: each configures the button and answers it.
std::function<QXButtonPtr(std::int64_t type)> button();
std::function<QXButtonPtr(const std::string&, std::uint64_t)> title(const QXButtonPtr& button);
std::function<QXButtonPtr(const pf::graphics::Image&, std::uint64_t)> backgroundImage(const QXButtonPtr& button);
std::function<QXButtonPtr(const pf::graphics::Image&, std::uint64_t)> setShowImage(const QXButtonPtr& button);
std::function<QXButtonPtr(pf::graphics::Color)> bgColor(const QXButtonPtr& button);
std::function<QXButtonPtr(pf::graphics::Color)> titleColor(const QXButtonPtr& button);
std::function<QXButtonPtr(pf::graphics::Color, double)> border(const QXButtonPtr& button);

// Zero for no title text; else the text measured in the label's font and width.
pf::Size titleSize(QXButton& button);
void setImgViewStyle(QXButton& button, std::uint64_t style, pf::Size imageSize, double space);

}  // namespace yw
