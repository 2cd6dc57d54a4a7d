#include "app/ui/framework/placeholder/RBEmptyData.h"

#include <map>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/common/theme/CKUtils.h"
#include "foundation/attributed/TextAttributes.h"

namespace lunvex::ui {

namespace empty_data_detail {

pf::Dictionary attributes(pf::FontPtr font, std::optional<pf::ColorPtr> color) {
    pf::Dictionary d;
    if (font) d.set(pf::kFontAttributeName, pf::Value(pf::ObjectPtr(font)));
    if (color && *color) d.set(pf::kForegroundColorAttributeName, pf::Value(pf::ObjectPtr(*color)));
    return d;
}

pf::FontPtr boldSystem(double size) { return std::make_shared<pf::Font>("System", size, pf::kFontBoldTrait); }

pf::AttributedString make(const std::optional<std::string>& text, const pf::Dictionary& attributes) {
    return text ? pf::AttributedString(*text, attributes) : pf::AttributedString();
}

// Placeholders by scroll view; a gone scroll view or placeholder drops its entry.
struct Entry {
    std::weak_ptr<pf::Object> scrollView;
    std::weak_ptr<RB_Empty> placeholder;
};
std::map<const pf::ui::ScrollView*, Entry>& registry() {
    static std::map<const pf::ui::ScrollView*, Entry> r;
    return r;
}

// The theme's main font at a size variable; the system font when the theme lacks them.
pf::FontPtr themeFont(const char* sizeVariable, double fallbackSize) {
    if (auto f = Settings::CASFont("$main-font", sizeVariable)) return f;
    return std::make_shared<pf::Font>("System", fallbackSize);
}

}  // namespace empty_data_detail

std::optional<std::string> RB_Empty::titleForEmptyTitle() { return yw::localized("空空如也"); }

pf::Dictionary RB_Empty::attributesForEmptyTitle() {
    return empty_data_detail::attributes(empty_data_detail::boldSystem(18), pf::Color::make(0.33, 0.33, 0.33));
}

pf::Dictionary RB_Empty::attributesForEmptyDescription() {
    return empty_data_detail::attributes(empty_data_detail::boldSystem(16), pf::Color::make(2 / 3.0, 2 / 3.0, 2 / 3.0));
}

std::optional<std::string> RB_Empty::buttonTitleForState(unsigned) { return yw::localized("按钮"); }

pf::Dictionary RB_Empty::buttonTitleAttributesForState(unsigned) {
    return empty_data_detail::attributes(empty_data_detail::boldSystem(16), pf::Color::make(0, 0, 0));
}

pf::AttributedString RB_Empty::titleForEmptyDataSet(pf::ui::ScrollView&) {
    return empty_data_detail::make(titleForEmptyTitle(), attributesForEmptyTitle());
}

pf::AttributedString RB_Empty::descriptionForEmptyDataSet(pf::ui::ScrollView&) {
    return empty_data_detail::make(titleForEmptyDescription(), attributesForEmptyDescription());
}

pf::AttributedString RB_Empty::buttonTitleForEmptyDataSet(pf::ui::ScrollView&, unsigned state) {
    return empty_data_detail::make(buttonTitleForState(state), buttonTitleAttributesForState(state));
}

void RB_Empty::attachScrollView(pf::ui::ScrollView& scrollView) {
    auto& r = empty_data_detail::registry();
    for (auto it = r.begin(); it != r.end();) {
        it = it->second.scrollView.expired() || it->second.placeholder.expired() ? r.erase(it) : std::next(it);
    }
    r[&scrollView] = {scrollView.shared_from_this(), std::static_pointer_cast<RB_Empty>(shared_from_this())};
}

void RB_Empty::detachScrollView(pf::ui::ScrollView& scrollView) { empty_data_detail::registry().erase(&scrollView); }

std::shared_ptr<RB_Empty> emptyDataSetFor(const pf::ui::ScrollView& scrollView) {
    auto& r = empty_data_detail::registry();
    auto it = r.find(&scrollView);
    if (it == r.end()) return nullptr;
    auto sv = it->second.scrollView.lock();
    if (!sv || sv.get() != static_cast<const pf::Object*>(&scrollView)) return nullptr;
    return it->second.placeholder.lock();
}

pf::Dictionary RBEmptyData::attributesForEmptyTitle() {
    return empty_data_detail::attributes(empty_data_detail::themeFont("$main-font-size", 17), std::nullopt);
}

pf::Dictionary RBEmptyData::attributesForEmptyDescription() {
    return empty_data_detail::attributes(empty_data_detail::themeFont("$sub-font-size", 14), std::nullopt);
}

pf::Dictionary RBEmptyData::buttonTitleAttributesForState(unsigned) {
    return empty_data_detail::attributes(empty_data_detail::boldSystem(16), CKUtils::AA_MainTintColor());
}

}  // namespace lunvex::ui
