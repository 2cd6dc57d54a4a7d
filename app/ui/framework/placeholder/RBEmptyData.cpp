#include "app/ui/framework/placeholder/RBEmptyData.h"

#include <algorithm>
#include <map>
#include <vector>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "app/ui/common/theme/CKUtils.h"
#include "foundation/attributed/TextAttributes.h"
#include "ui/CollectionView.h"
#include "ui/TableView.h"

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

namespace empty_data_detail {
void hide(pf::ui::ScrollView& scrollView);
}  // namespace empty_data_detail

// A detached placeholder leaves the screen too.
void RB_Empty::detachScrollView(pf::ui::ScrollView& scrollView) {
    empty_data_detail::registry().erase(&scrollView);
    empty_data_detail::hide(scrollView);
}

std::shared_ptr<RB_Empty> emptyDataSetFor(const pf::ui::ScrollView& scrollView) {
    auto& r = empty_data_detail::registry();
    auto it = r.find(&scrollView);
    if (it == r.end()) return nullptr;
    auto sv = it->second.scrollView.lock();
    if (!sv || sv.get() != static_cast<const pf::Object*>(&scrollView)) return nullptr;
    return it->second.placeholder.lock();
}

namespace empty_data_detail {

// Shown placeholder views by scroll view, with whether scrolling was on before.
struct Shown {
    std::weak_ptr<RBEmptyDataSetView> view;
    bool scrollEnabled = true;
};
std::map<const pf::ui::ScrollView*, Shown>& shown() {
    static std::map<const pf::ui::ScrollView*, Shown> s;
    return s;
}

long itemCount(pf::ui::ScrollView& scrollView) {
    if (auto* table = dynamic_cast<pf::ui::TableView*>(&scrollView)) {
        long n = 0;
        for (long s = 0; s < table->numberOfSections(); ++s) n += table->numberOfRows(s);
        return n;
    }
    if (auto* collection = dynamic_cast<pf::ui::CollectionView*>(&scrollView)) {
        long n = 0;
        for (long s = 0; s < collection->numberOfSections(); ++s) n += collection->numberOfItems(s);
        return n;
    }
    return 0;
}

void hide(pf::ui::ScrollView& scrollView) {
    auto& s = shown();
    auto it = s.find(&scrollView);
    if (it == s.end()) return;
    if (auto view = it->second.view.lock()) {
        view->removeFromSuperview();
        scrollView.setScrollEnabled(it->second.scrollEnabled);
    }
    s.erase(it);
}

// Stacks the filled parts in the middle of the view.
void fill(RBEmptyDataSetView& view, RB_Empty& data, pf::ui::ScrollView& scrollView) {
    for (auto sub : std::vector<pf::ui::ViewPtr>(view.subviews())) sub->removeFromSuperview();
    view.imageView = nullptr, view.titleLabel = nullptr, view.detailLabel = nullptr, view.button = nullptr;
    view.customView = data.customViewForEmptyDataSet(scrollView);
    const double width = view.bounds().size.width;
    if (view.customView) {
        view.addSubview(view.customView);
        return;
    }
    std::vector<pf::ui::ViewPtr> parts;
    if (auto image = data.imageForEmptyDataSet(scrollView)) {
        const auto size = image->size();
        view.imageView = std::make_shared<pf::ui::ImageView>(pf::makeRect(0, 0, size.width, size.height));
        view.imageView->setImage(*image);
        parts.push_back(view.imageView);
    }
    auto label = [&](const pf::AttributedString& text) -> std::shared_ptr<pf::ui::Label> {
        if (text.string().empty()) return nullptr;
        auto l = std::make_shared<pf::ui::Label>(pf::makeRect(0, 0, width - 40, 0));
        l->setNumberOfLines(0);
        l->setTextAlignment(pf::ui::TextAlignment::Center);
        l->setAttributedText(text);
        auto size = l->sizeThatFits({width - 40, 0});
        l->setFrame(pf::makeRect(0, 0, width - 40, size.height > 0 ? size.height : 22));
        parts.push_back(l);
        return l;
    };
    view.titleLabel = label(data.titleForEmptyDataSet(scrollView));
    view.detailLabel = label(data.descriptionForEmptyDataSet(scrollView));
    if (auto title = data.buttonTitleForEmptyDataSet(scrollView, 0); !title.string().empty()) {
        view.button = std::make_shared<pf::ui::Button>(pf::makeRect(0, 0, width - 40, 44));
        view.button->setTitle(title.string());
        std::weak_ptr<RB_Empty> weakData = std::static_pointer_cast<RB_Empty>(data.shared_from_this());
        std::weak_ptr<pf::ui::ScrollView> weakScroll =
            std::static_pointer_cast<pf::ui::ScrollView>(scrollView.shared_from_this());
        view.button->addAction(pf::ui::kControlEventTouchUpInside, [weakData, weakScroll](pf::ui::Control& sender) {
            auto d = weakData.lock();
            auto sv = weakScroll.lock();
            if (d && sv) d->emptyDataSetDidTapButton(*sv, static_cast<pf::ui::Button&>(sender));
        });
        parts.push_back(view.button);
    }
    constexpr double kGap = 11;
    double total = 0;
    for (auto& p : parts) total += p->frame().size.height;
    if (!parts.empty()) total += kGap * double(parts.size() - 1);
    double y = std::max(0.0, (view.bounds().size.height - total) / 2);
    for (auto& p : parts) {
        auto f = p->frame();
        f.origin = {(width - f.size.width) / 2, y};
        p->setFrame(f);
        view.addSubview(p);
        y += f.size.height + kGap;
    }
}

}  // namespace empty_data_detail

void reloadEmptyDataSet(pf::ui::ScrollView& scrollView) {
    auto data = emptyDataSetFor(scrollView);
    if (!data || empty_data_detail::itemCount(scrollView) > 0) {
        empty_data_detail::hide(scrollView);
        return;
    }
    auto& s = empty_data_detail::shown();
    auto& entry = s[&scrollView];
    auto view = entry.view.lock();
    if (!view) {
        view = std::make_shared<RBEmptyDataSetView>(scrollView.bounds());
        entry = {view, scrollView.isScrollEnabled()};
        scrollView.addSubview(view);
    } else {
        view->setFrame(scrollView.bounds());
    }
    empty_data_detail::fill(*view, *data, scrollView);
    scrollView.setScrollEnabled(data->emptyDataSetShouldAllowScroll(scrollView) && entry.scrollEnabled);
}

std::shared_ptr<RBEmptyDataSetView> emptyDataSetViewFor(const pf::ui::ScrollView& scrollView) {
    auto& s = empty_data_detail::shown();
    auto it = s.find(&scrollView);
    if (it == s.end()) return nullptr;
    auto view = it->second.view.lock();
    if (!view || view->superview().get() != static_cast<const pf::ui::View*>(&scrollView)) return nullptr;
    return view;
}

bool isEmptyDataSetVisible(const pf::ui::ScrollView& scrollView) {
    auto view = emptyDataSetViewFor(scrollView);
    return view && !view->isHidden();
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
