#pragma once
// The leaf controls. Each holds its state and gets one GTK widget as peer:
// Button (GtkButton), ImageView (GtkPicture), TextField (GtkEntry), TextView
// (GtkTextView), Switch (GtkSwitch), Slider (GtkScale), SegmentedControl
// (linked toggle buttons), ActivityIndicator (GtkSpinner), ProgressView
// (GtkProgressBar), SearchBar (GtkSearchEntry). There is no on-screen
// keyboard: keyboard settings are kept as state and keyboard notifications
// are never posted. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "ui/BarAppearance.h"
#include "ui/Control.h"

namespace pf::ui {

class Button : public Control {
public:
    using Control::Control;
    std::string className() const override { return "UIButton"; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title), notifyPeer(ViewChange::Content); }
    // A symbolic icon name.
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string name) { imageName_ = std::move(name), notifyPeer(ViewChange::Content); }

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    std::string title_, imageName_;
};

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

class ImageView : public View {
public:
    using View::View;
    std::string className() const override { return "UIImageView"; }
    const graphics::Image& image() const { return image_; }
    void setImage(graphics::Image image) { image_ = std::move(image), notifyPeer(ViewChange::Content); }
    ContentMode contentMode = ContentMode::ScaleAspectFit;

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    graphics::Image image_;
};

enum class KeyboardType { Default, URL, EmailAddress, NumberPad, WebSearch };
enum class ReturnKeyType { Default, Go, Search, Done, Next };

// What the text controls share: text and the kept keyboard settings.
class TextInput : public Control {
public:
    using Control::Control;
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p), notifyPeer(ViewChange::Content); }
    // The placeholder's text colour (unset: the theme's).
    const std::optional<graphics::Color>& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::optional<graphics::Color> c) { placeholderColor_ = c, notifyPeer(ViewChange::Content); }
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    // Takes the keyboard focus while enabled (editing did begin / did end);
    // no keyboard appears and no notification is posted.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // From the peer: the user edited the text.
    void userEdited(std::string text);

protected:
    void didBecomeFirstResponder() override { sendActions(kControlEventEditingDidBegin); }
    void didResignFirstResponder() override { sendActions(kControlEventEditingDidEnd); }

private:
    std::string text_, placeholder_;
    std::optional<graphics::Color> placeholderColor_;
};

// A run of text in UTF-16 code units; an empty one is the caret.
struct TextRange {
    std::int64_t location = 0;
    std::int64_t length = 0;
    std::int64_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

class TextField : public TextInput {
public:
    using TextInput::TextInput;
    std::string className() const override { return "UITextField"; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure, notifyPeer(ViewChange::Content); }
    // Return pressed: answer false to keep editing.
    std::function<bool(TextField&)> shouldReturn;
    void userPressedReturn();

    // The selection (or caret); none when there is neither. A range that
    // does not fit the text is refused and leaves none.
    const std::optional<TextRange>& selectedTextRange() const { return selection_; }
    void setSelectedTextRange(std::optional<TextRange> range);
    // From the peer: the user moved the caret or the selection.
    void userSelected(TextRange range);

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    bool secure_ = false;
    std::optional<TextRange> selection_;
};

class TextView : public TextInput {
public:
    using TextInput::TextInput;
    std::string className() const override { return "UITextView"; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable, notifyPeer(ViewChange::Content); }

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    bool editable_ = true;
};

class Switch : public Control {
public:
    using Control::Control;
    std::string className() const override { return "UISwitch"; }
    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    void userToggled(bool on);

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    bool on_ = false;
};

class Slider : public Control {
public:
    using Control::Control;
    std::string className() const override { return "UISlider"; }
    double value() const { return value_; }
    void setValue(double value, bool animated = false);
    double minimumValue = 0;
    double maximumValue = 1;
    bool isContinuous = true;
    void userMoved(double value);

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    double value_ = 0;
};

class SegmentedControl : public Control {
public:
    explicit SegmentedControl(std::vector<std::string> items = {}) : items_(std::move(items)) {}
    std::string className() const override { return "UISegmentedControl"; }
    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items) { items_ = std::move(items), notifyPeer(ViewChange::Content); }
    long selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(long index);
    void userSelected(long index);
    static constexpr long kNoSegment = -1;

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    std::vector<std::string> items_;
    long selected_ = kNoSegment;
};

class ActivityIndicator : public View {
public:
    using View::View;
    std::string className() const override { return "UIActivityIndicatorView"; }
    bool isAnimating() const { return animating_; }
    void startAnimating();
    void stopAnimating();
    bool hidesWhenStopped = true;

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    bool animating_ = false;
};

class ProgressView : public View {
public:
    using View::View;
    std::string className() const override { return "UIProgressView"; }
    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    double progress_ = 0;
};

class SearchBar : public TextInput {
public:
    using TextInput::TextInput;
    std::string className() const override { return "UISearchBar"; }
    std::function<void(SearchBar&, const std::string&)> textDidChange;
    std::function<void(SearchBar&)> searchButtonClicked;
    void userSearched();
    // The bar's colours: the tint fills the bar, a background image paints over it.
    const BarAppearance& barAppearance() const { return barAppearance_; }
    void setBarAppearance(BarAppearance a) { barAppearance_ = std::move(a), notifyPeer(ViewChange::Content); }

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    BarAppearance barAppearance_;
};

}  // namespace pf::ui
