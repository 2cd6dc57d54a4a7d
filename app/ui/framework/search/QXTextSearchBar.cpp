#include "app/ui/framework/search/QXTextSearchBar.h"

#include "app/ui/framework/theme/ThemeIcons.h"
#include "foundation/attributed/AttributedString.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

std::shared_ptr<QXTextSearchBar> QXTextSearchBar::create(pf::Rect frame) {
    auto bar = std::make_shared<QXTextSearchBar>(frame);
    bar->initCommon();
    return bar;
}

void QXTextSearchBar::initCommon() {
    if (ll) return;
    autocorrection = false;
    auto l = layer();
    l.masksToBounds = true;
    l.cornerRadius = 8;
    setLayer(l);
    clearButtonMode = QXFieldViewMode::WhileEditing;
    returnKeyType = pf::ui::ReturnKeyType::Search;
    ll = std::make_shared<pf::ui::ImageView>(pf::makeRect(0, 0, 18, 18));
    ll->setImage(ThemeIcons::theme_web_search_icon());
    leftViewMode = QXFieldViewMode::Always;
    rr = std::make_shared<pf::ui::Label>(pf::makeRect(0, 0, 30, 30), "");
    rr->setFont(pf::graphics::Font::systemFont(10));
    addSubview(ll);
    addSubview(rr);
    updateRightViewText("");
}

void QXTextSearchBar::updateRightViewText(const std::string& text) {
    rr->setText(text);
    pf::graphics::TextMeasurer m(pf::AttributedString(text), 0, rr->font());
    auto f = rr->frame();
    f.size.width = m.size().width > 30 ? 40 : 30;
    rr->setFrame(f);
    updateRightPlaceholder();
}

void QXTextSearchBar::updateRightPlaceholder() {
    bool showLabel = !rr->text().empty() && !isEditing();
    rightViewMode = showLabel ? QXFieldViewMode::Always : QXFieldViewMode::Never;
    clearButtonMode = showLabel ? QXFieldViewMode::Never : QXFieldViewMode::Always;
    rr->setHidden(!showLabel);
}

bool QXTextSearchBar::hideKeyBoard() {
    if (!isFirstResponder()) return true;
    return resignFirstResponder();
}

pf::Rect QXTextSearchBar::leftViewRect(pf::Rect bounds, pf::Size left) {
    return pf::makeRect(bounds.origin.x + 6, bounds.origin.y + (bounds.size.height - left.height) / 2, left.width,
                        left.height);
}

pf::Rect QXTextSearchBar::rightViewRect(pf::Rect bounds, pf::Size right) {
    return pf::makeRect(bounds.origin.x + bounds.size.width - right.width - 6,
                        bounds.origin.y + (bounds.size.height - right.height) / 2, right.width, right.height);
}

pf::Rect QXTextSearchBar::editingRect(pf::Rect textRect) {
    return pf::makeRect(textRect.origin.x + 6, textRect.origin.y, textRect.size.width - 12, textRect.size.height);
}

pf::Rect QXTextSearchBar::textRect(pf::Rect base) {
    return pf::makeRect(base.origin.x + 6, base.origin.y, base.size.width - 16, base.size.height);
}

}  // namespace lunvex::ui
