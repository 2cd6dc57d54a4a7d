#include "ui/Controls.h"

#include <algorithm>

#include "foundation/text/Utf16.h"
#include "ui/MainThread.h"

namespace pf::ui {

void TextInput::setText(std::string text) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), text] { self->setText(text); });
    text_ = std::move(text);
    notifyPeer(ViewChange::Content);
}

void TextInput::userEdited(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    sendActions(kControlEventEditingChanged);
    if (auto* bar = dynamic_cast<SearchBar*>(this); bar && bar->textDidChange) bar->textDidChange(*bar, text_);
}

void TextField::setSelectedTextRange(std::optional<TextRange> range) {
    const std::int64_t length = text::length(text());
    if (range && (range->location < 0 || range->length < 0 || range->end() > length)) range.reset();
    if (range == selection_) return;
    selection_ = range;
    notifyPeer(ViewChange::Content);
}

void TextField::userSelected(TextRange range) {
    if (selection_ == range) return;
    selection_ = range;
}

void TextField::userPressedReturn() {
    bool end = !shouldReturn || shouldReturn(*this);
    sendActions(kControlEventPrimaryActionTriggered);
    if (end) sendActions(kControlEventEditingDidEndOnExit);
}

void Switch::setOn(bool on, bool) {
    on_ = on;
    notifyPeer(ViewChange::Content);
}

void Switch::userToggled(bool on) {
    if (on == on_) return;
    on_ = on;
    sendActions(kControlEventValueChanged);
}

void Slider::setValue(double value, bool) {
    value_ = std::clamp(value, minimumValue, std::max(minimumValue, maximumValue));
    notifyPeer(ViewChange::Content);
}

void Slider::userMoved(double value) {
    value = std::clamp(value, minimumValue, std::max(minimumValue, maximumValue));
    if (value == value_) return;
    value_ = value;
    sendActions(kControlEventValueChanged);
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
    selected_ = index >= 0 && std::size_t(index) < items_.size() ? index : kNoSegment;
    notifyPeer(ViewChange::Content);
}

void SegmentedControl::userSelected(long index) {
    if (index == selected_ || index < 0 || std::size_t(index) >= items_.size()) return;
    selected_ = index;
    sendActions(kControlEventValueChanged);
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    if (hidesWhenStopped) setHidden(false);
    notifyPeer(ViewChange::Content);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped) setHidden(true);
    notifyPeer(ViewChange::Content);
}

void ProgressView::setProgress(double progress, bool) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    notifyPeer(ViewChange::Content);
}

void SearchBar::userSearched() {
    sendActions(kControlEventPrimaryActionTriggered);
    if (searchButtonClicked) searchButtonClicked(*this);
}

}  // namespace pf::ui
