// Themes, colours and fonts of the settings object.
#include <cstdlib>
#include <map>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/QXBaseSettings.h"
#include "app/settings/SettingsEnvironment.h"
#include "app/settings/ThemeLoader.h"
#include "corvik/QXDispatch.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

namespace {

bool isDarkId(std::uint64_t id) { return id == 1 || id == 4; }

// "#RRGGBB", "#RRGGBBAA", "#RGB", with or without "#" or "0x".
pf::ColorPtr colorFromHex(std::string s) {
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.erase(0, 2);
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return nullptr;
    if (s.size() == 3) s = std::string{s[0], s[0], s[1], s[1], s[2], s[2]};
    if (s.size() != 6 && s.size() != 8) return nullptr;
    auto part = [&](std::size_t i) { return std::strtol(s.substr(i, 2).c_str(), nullptr, 16) / 255.0; };
    return pf::Color::make(part(0), part(2), part(4), s.size() == 8 ? part(6) : 1.0);
}

pf::ColorPtr rgb(int r, int g, int b) { return pf::Color::make(r / 255.0, g / 255.0, b / 255.0, 1.0); }

pf::FontPtr systemFont(double size, bool bold = false) {
    return pf::Font::withFamily(QXBaseSettings::systemFontFamily(), size, bold ? std::uint32_t{pf::kFontBoldTrait} : std::uint32_t{0});
}

}  // namespace

std::string QXBaseSettings::systemFontFamily() { return "Sans"; }

// ---- theme state -------------------------------------------------------------------------

std::uint64_t QXBaseSettings::themeID() const {
    std::lock_guard g(lock_);
    return themeID_;
}

std::uint64_t QXBaseSettings::themeMode() const {
    std::lock_guard g(lock_);
    return themeMode_;
}

std::uint64_t QXBaseSettings::lastLightThemeID() const {
    std::lock_guard g(lock_);
    return lastLightThemeID_;
}

std::int64_t QXBaseSettings::synUserInterfaceStyle() const {
    std::lock_guard g(lock_);
    return synUserInterfaceStyle_;
}

std::string QXBaseSettings::lastThemeVariablePListName() const {
    std::lock_guard g(lock_);
    return lastThemeVariablePListName_;
}

std::optional<std::string> QXBaseSettings::themeNameForId(std::uint64_t id) {
    switch (id) {
    case 0: return yw::localized("亮色");
    case 1: return yw::localized("暗色");
    case 2: return yw::localized("Beige");
    case 3: return yw::localized("米灰色");
    case 4: return yw::localized("灰黑色");
    default: return std::nullopt;
    }
}

std::vector<std::string> QXBaseSettings::themeNames() {
    std::vector<std::string> out;
    for (std::uint64_t id = 0; id <= themeMAX(); ++id) out.push_back(*themeNameForId(id));
    return out;
}

std::string QXBaseSettings::styleSheetNameForId(std::uint64_t id) {
    if (id == 1) return "style_dark";
    if (id == 2) return "style_mise";
    return "style";
}

std::string QXBaseSettings::themeName() const { return themeNameForId(themeMode()).value_or(std::string()); }

bool QXBaseSettings::night() const { return themeID() == 1; }

std::uint64_t QXBaseSettings::defaultNoNightLastTheme() const {
    std::uint64_t last = lastLightThemeID();
    return isDarkId(last) ? 0 : last;
}

std::int64_t QXBaseSettings::statusBarStyle() const { return isDarkId(themeMode()) ? 1 : 0; }

// ---- switching -------------------------------------------------------------------------------

void QXBaseSettings::updateTheme(std::uint64_t id) {
    {
        std::lock_guard g(lock_);
        // A switch under way (themeMode still old) or the same theme: nothing to do.
        if (themeMode_ != themeID_ || id == themeID_) return;
        willChangeValueForKey("themeMode");
        themeID_ = id;
        if (!isDarkId(id) && id != lastLightThemeID_) lastLightThemeID_ = id;
        autoChanged();
        autoSave();
        loadCas(false);
        themeMode_ = id;
    }
    pf::NotificationCenter::defaultCenter().post(kQXSettingThemeDidChangeNotification);
    didChangeValueForKey("themeMode");
}

void QXBaseSettings::setNight(bool on) { updateTheme(on ? nightTheme() : defaultNoNightLastTheme()); }

void QXBaseSettings::setThemeNb(const pf::Value& number) {
    updateTheme(static_cast<std::uint64_t>(number.integerValue()));
}

void QXBaseSettings::asynUpdateTheme(std::uint64_t id, ThemeBlock saveBlock, std::function<void()> completion) {
    std::weak_ptr<pf::Object> weak = weak_from_this();
    corvik::QXDispatch::ASYN_MainForce([weak, id, saveBlock = std::move(saveBlock),
                                        completion = std::move(completion)] {
        auto self = std::static_pointer_cast<QXBaseSettings>(weak.lock());
        if (!self) return;
        self->updateTheme(id);
        if (saveBlock) saveBlock(self->themeID(), self->themeName());
        corvik::QXDispatch::ASYN_After(0.5, [completion] {
            if (completion) completion();
        });
    });
}

void QXBaseSettings::autoReThemeBlock(const ThemeBlock& first, std::function<void()> completion) {
    std::uint64_t mode = themeMode();
    std::uint64_t target = 0;
    if (mode == 0 || mode == 2)
        target = 1;
    else if (isDarkId(mode))
        target = defaultNoNightLastTheme();
    if (first) first(target, themeNameForId(target).value_or(std::string()));
    asynUpdateTheme(target, [](std::uint64_t, const std::string&) {}, std::move(completion));
}

void QXBaseSettings::reSynUserInterfaceStyle() {
    std::int64_t style = SettingsEnvironment::systemInterfaceStyle();
    std::lock_guard g(lock_);
    synUserInterfaceStyle_ = style;
}

bool QXBaseSettings::systemDarkModel() {
    reSynUserInterfaceStyle();
    return synUserInterfaceStyle() == 2;
}

void QXBaseSettings::PRIVATE_autoMatchSystemUIMode(bool immediately) {
    if (synUserInterfaceStyle() < 0) reSynUserInterfaceStyle();
    std::uint64_t mode = themeMode();
    std::uint64_t target;
    if (synUserInterfaceStyle() == 2) {
        if (isDarkId(mode)) return;
        target = 1;
    } else {
        // A light system returns a dark theme to the light theme, not to the last light one.
        if (!isDarkId(mode)) return;
        target = 0;
    }
    if (immediately) {
        std::lock_guard g(lock_);
        themeMode_ = target;
        themeID_ = target;
        return;
    }
    std::weak_ptr<pf::Object> weak = weak_from_this();
    corvik::QXDispatch::ASYN_Main([weak, target] {
        if (auto self = std::static_pointer_cast<QXBaseSettings>(weak.lock())) self->updateTheme(target);
    });
}

void QXBaseSettings::autoMatchSystemUIMode() {
    if (autoSystemTheme()) PRIVATE_autoMatchSystemUIMode(false);
}

void QXBaseSettings::setAutoSystemTheme(bool value) {
    bool changed = applyChange("autoSystemTheme", pf::NotifyMode::EverySet, [&] { return autoSystemTheme_ != value; },
                               [&] { autoSystemTheme_ = value; });
    if (changed && value) autoMatchSystemUIMode();
}

void QXBaseSettings::loadCas(bool force) {
    std::lock_guard g(lock_);
    std::string name = styleSheetNameForId(themeID_);
    if (lastThemeVariablePListName_ == name && !force) return;
    ThemeLoader::InstallCasTheme(
        name, nullptr,
        [this](const std::string& installed, pf::Dictionary& variables) {
            std::lock_guard g2(lock_);
            lastThemeVariablePListName_ = installed;
            return variables;
        },
        nullptr);
}

// ---- colours --------------------------------------------------------------------------------------

pf::Dictionary QXBaseSettings::csaVariables() { return ThemeLoader::variables(); }

pf::ColorPtr QXBaseSettings::CASColorForKey(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    pf::Dictionary vars = csaVariables();
    if (vars.size() == 0) return nullptr;
    const pf::Value& v = vars.get(*name);
    if (!v.isString()) return nullptr;
    return colorFromHex(v.asString());
}

pf::FontPtr QXBaseSettings::CASFont(const std::string& fontVar, const std::string& sizeVar) {
    pf::Dictionary vars = csaVariables();
    const pf::Value& font = vars.get(fontVar);
    const pf::Value& size = vars.get(sizeVar);
    if (!font.isString() || !(size.isNumber() || size.isString())) return nullptr;
    return pf::Font::withName(font.asString(), size.doubleValue());
}

std::optional<std::string> QXBaseSettings::colorVariableForProperty(const std::string& property) {
#define LUNVEX_COLOR_ENTRY(name, var) {#name, var},
    static const std::map<std::string, std::string> table{LUNVEX_THEME_COLORS(LUNVEX_COLOR_ENTRY)};
#undef LUNVEX_COLOR_ENTRY
    auto it = table.find(property);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

pf::ColorPtr QXBaseSettings::colorForProperty(const std::string& property) const {
    return casColorForKey(colorVariableForProperty(property));
}

pf::ColorPtr QXBaseSettings::readBackgroundColorOfTheme(std::int64_t n) const {
    if (n >= 1 && n <= 3) return casColorForKey("$read-bg-color" + std::to_string(n));
    return casColorForKey(std::string("$read-bg-color"));
}

pf::ColorPtr QXBaseSettings::readBookContentColor() const {
    if (night()) return pf::Color::make(61 / 255.0, 61 / 255.0, 61 / 255.0, 1.0);
    return webNavBgColor();
}

pf::ColorPtr QXBaseSettings::pageIndicatorTintColor() const {
    if (night()) return pf::Color::make(0.5, 0.5, 0.5, 1.0);
    return pf::Color::make(0.95, 0.95, 0.95, 1.0);
}

pf::ColorPtr QXBaseSettings::currentPageIndicatorTintColor() const {
    return pf::Color::make(2 / 3.0, 2 / 3.0, 2 / 3.0, 1.0);
}

std::vector<pf::ColorPtr> QXBaseSettings::lineColorSets() {
    return {rgb(245, 110, 19), rgb(80, 181, 65), rgb(64, 160, 230), rgb(159, 86, 210)};
}

pf::ColorPtr QXBaseSettings::getCurrentLineColor() const {
    auto sets = lineColorSets();
    std::int64_t i = lineColorSet();
    if (i < 0 || i >= static_cast<std::int64_t>(sets.size())) return nullptr;
    return sets[static_cast<std::size_t>(i)];
}

pf::ColorPtr QXBaseSettings::readListViewBackgroundColor() const { return rgb(213, 213, 213); }
pf::ColorPtr QXBaseSettings::readListViewSegmentTinColor() const { return rgb(233, 64, 64); }

// ---- fonts ------------------------------------------------------------------------------------------

pf::FontPtr QXBaseSettings::sheetFont(const char* sizeVar, double fallback) const {
    if (auto f = CASFont("$main-font", sizeVar)) return f;
    return systemFont(fallback);
}

pf::FontPtr QXBaseSettings::headerFont() const { return sheetFont("$button-font-size", 18); }
pf::FontPtr QXBaseSettings::mainFont() const { return sheetFont("$main-font-size", 17); }
pf::FontPtr QXBaseSettings::subFont() const { return sheetFont("$sub-font-size", 15); }
pf::FontPtr QXBaseSettings::baseFont() const { return sheetFont("$base-font-size", 13); }
pf::FontPtr QXBaseSettings::middleFont() const { return sheetFont("$mid-font-size", 13); }
pf::FontPtr QXBaseSettings::smallFont() const { return sheetFont("$small-font-size", 12); }

pf::FontPtr QXBaseSettings::optionFont(const std::int64_t (&sizes)[5], bool bold) const {
    std::int64_t o = fontOption();
    std::int64_t size = o >= 0 && o <= 4 ? sizes[o] : sizes[0];
    return systemFont(static_cast<double>(size), bold);
}

namespace {
constexpr std::int64_t kTitle[5] = {20, 22, 24, 26, 28};
constexpr std::int64_t kText[5] = {17, 19, 21, 23, 25};
constexpr std::int64_t kAuthor[5] = {13, 15, 17, 19, 21};
constexpr std::int64_t kDate[5] = {11, 13, 15, 17, 19};
constexpr std::int64_t kFloorDate[5] = {10, 12, 14, 16, 18};
constexpr std::int64_t kCommentDate[5] = {9, 11, 13, 15, 17};
constexpr std::int64_t kReadSize[5] = {15, 17, 19, 25, 28};
}  // namespace

pf::FontPtr QXBaseSettings::threadTitleFont() const { return optionFont(kTitle, true); }
pf::FontPtr QXBaseSettings::threadTextFont() const { return optionFont(kText, false); }
pf::FontPtr QXBaseSettings::floorTextFont() const { return optionFont(kText, false); }
pf::FontPtr QXBaseSettings::threadAuthorFont() const { return optionFont(kAuthor, false); }
pf::FontPtr QXBaseSettings::floorAuthorFont() const { return optionFont(kAuthor, false); }
pf::FontPtr QXBaseSettings::commentTextFont() const { return optionFont(kAuthor, false); }
pf::FontPtr QXBaseSettings::threadDateFont() const { return optionFont(kDate, false); }
pf::FontPtr QXBaseSettings::commentAuthorFont() const { return optionFont(kDate, false); }
pf::FontPtr QXBaseSettings::floorDateFont() const { return optionFont(kFloorDate, false); }
pf::FontPtr QXBaseSettings::commentDateFont() const { return optionFont(kCommentDate, false); }

std::int64_t QXBaseSettings::readFontSize() const {
    std::int64_t o = fontOption();
    return o >= 0 && o <= 4 ? kReadSize[o] : 17;
}

}  // namespace lunvex
