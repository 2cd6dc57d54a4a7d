#pragma once
// QXBaseSettings: the base of the settings object. Holds the theme state,
// the reader, list-filter, speech and browser options of the base, the
// change counter and the path every change takes to the disk.
//
// Every setter runs under the settings lock, and so does every save; the
// observers of a key (and the notifications) run after the lock is released,
// on the thread that called the setter.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsOptions.h"
#include "foundation/archive/Coder.h"
#include "foundation/attributed/TextAttributes.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

// Colour properties and the style-sheet variables they read.
#define LUNVEX_THEME_COLORS(X) \
    X(navigationColor, "$top-bar-tint-color") \
    X(mainBackgroundColor, "$main-bg-color") \
    X(cellBgColor, "$cell-bg-color") \
    X(cellSectionBgColor, "$cell-section-bg-color") \
    X(cellSectionTextColor, "$cell-section-text-color") \
    X(cellSelectedColor, "$cell-selected-bg-color") \
    X(tintColor, "$toolbar-tint-color") \
    X(webTabToolbarTintColor, "$webtoolbar-bartint-color") \
    X(webNavBottomLineColor, "$webNavBottomLineColor") \
    X(webNavBottomLineColor1, "$webNavBottomLineColor1") \
    X(webNavBgColor, "$webNavBgColor") \
    X(webNavInputBgColor, "$webNavInputBgColor") \
    X(webBackgroundColor, "$webBgColor") \
    X(webDividerColor, "$webCellSeparatorColor") \
    X(webCellBgColor, "$webBgColor") \
    X(webSectionBgColor, "$webBgColor") \
    X(foregroundColor, "$main-text-color") \
    X(subforegroundColor, "$sub-text-color") \
    X(foregroundColor_Readed, "$sub-text-color1") \
    X(foregroundColor_Browser, "$sub-text-color2") \
    X(foregroundSelectedColor, "$foregroundSelectedColor") \
    X(foregroundGrayColor, "$sub-text-color") \
    X(channelActiveColor, "$channelActiveColor") \
    X(channelColor, "$channelColor") \
    X(popBgColor, "$popBgColor") \
    X(dividerColor, "$table-separator-color") \
    X(borderColor, "$borderColor") \
    X(buttonColor, "$buttonColor") \
    X(hightLightColor, "$hightLightColor") \
    X(contentTextColor, "$contentTextColor") \
    X(sliderColor, "$sliderColor") \
    X(titleColor, "$titleColor") \
    X(textColor, "$textColor") \
    X(commentColor, "$commentColor") \
    X(commentMoreBgColor, "$commentMoreBgColor") \
    X(authorColor, "$authorColor") \
    X(replyColor, "$replyColor") \
    X(dateColor, "$dateColor") \
    X(floorColor, "$floorColor") \
    X(quoteColor, "$quoteColor") \
    X(quoteLineColor, "$quoteLineColor") \
    X(quoteFillColor, "$quoteFillColor") \
    X(linkColor, "$linkColor") \
    X(linkClickColor, "$linkClickColor")
#define LUNVEX_COLOR_GETTER(name, var) \
    pf::ColorPtr name() const { return casColorForKey(std::string(var)); }

namespace lunvex {

enum class SetterKind { Saving, Manual, Plain };

// The theme notification (object none).
inline constexpr const char* kQXSettingThemeDidChangeNotification = "__QXSettingThemeDidChangeNotification__";

class QXBaseSettings : public pf::Object, public pf::Coding {
public:
    QXBaseSettings();
    ~QXBaseSettings() override;

    std::string className() const override { return "QXBaseSettings"; }
    static bool supportsSecureCoding() { return true; }
    // False for the keys whose observers hear only real changes.
    static bool automaticallyNotifiesObserversForKey(const std::string& key);

    // Sets every default of the object (the subclass adds its own).
    virtual void initCommon();
    void encodeWithCoder(pf::Coder& coder) const override;
    // Reads the archived options over the defaults.
    virtual void decodeWithCoder(pf::Coder& coder);
    // Run once on the shared instance after it was loaded or created.
    virtual void initLoad();

    // Writes the archive now; false when archiving or writing failed (logged).
    bool saveSetting();
    void autoChanged();
    void autoSave();
    std::int64_t setChangedCount() const;
    void setSetChangedCount(std::int64_t count);

    pf::Value valueForKey(const std::string& key) const override;

    // ---- generated options --------------------------------------------------
    LUNVEX_BASE_OPTIONS(LUNVEX_OPTION_GETTER)
    LUNVEX_BASE_OPTIONS(LUNVEX_OPTION_SETTER)

    // ---- options with setters of their own -----------------------------------
    // Mirrored into user defaults under the same names.
    void setKBackgroundFetchNoti(bool value);
    void setKBackgroundFetchNotiBadge(bool value);
    static bool getkBackgroundFetchNoti_UserDefaults();
    static bool getkBackgroundFetchNotiBadge_UserDefaults();
    static void synUserDefaultskBackgroundFetchNoti(bool value);
    static void synUserDefaultskBackgroundFetchNotiBadge(bool value);

    // 0 for values of 0 or below, the last index for values past the colours.
    void setLineColorSet(std::int64_t value);
    // Only 0 to 3.
    void setWebSliderLeft(std::int64_t value);
    // Only 0 to 4.
    void setFontOption(std::int64_t value);
    void setFontOptionNb(const pf::Value& number);
    void setReadModalNb(const pf::Value& number);

    // A number object, or null.
    pf::Value donwloadOnlyWiFi() const;
    void setDonwloadOnlyWiFi(const pf::Value& number);
    bool isDonwloadOnlyWiFi() const;

    // ---- derived values --------------------------------------------------------
    std::int64_t getModelsFilters() const;
    std::int64_t getAggModelsFilters() const;
    std::int64_t getSearchModelsFilters() const;
    double autoReadTimer() const;
    std::int64_t relaxSeconds() const;
    bool shouldEnableBrowserShowGroup() const { return browserShowGroup(); }
    bool shouldDowloadImage() const;
    std::string sliderNameFor(std::int64_t value) const;
    std::string currentSliderName() const { return sliderNameFor(webSliderLeft()); }

    // Values kept in user defaults.
    bool revertOrderForSite(const std::optional<std::string>& site) const;
    void setRevertOrderForSite(const std::optional<std::string>& site, bool revert);
    bool IsEnableSites() const { return true; }
    void setIsEnableSites(bool value);

    // ---- themes ------------------------------------------------------------------
    std::uint64_t themeID() const;
    std::uint64_t themeMode() const;
    std::uint64_t lastLightThemeID() const;
    std::int64_t synUserInterfaceStyle() const;
    std::string lastThemeVariablePListName() const;

    static std::optional<std::string> themeNameForId(std::uint64_t id);
    static std::vector<std::string> themeNames();
    static constexpr std::uint64_t themeMAX() { return 3; }
    static constexpr std::uint64_t nightTheme() { return 1; }
    static constexpr std::uint64_t defaultNoNightTheme() { return 0; }
    // The style sheet of a theme ("style", "style_dark", "style_mise").
    static std::string styleSheetNameForId(std::uint64_t id);
    std::string themeName() const;
    bool night() const;
    bool isNightTheme() const { return night(); }
    std::uint64_t defaultNoNightLastTheme() const;

    // The one place where the theme changes.
    void updateTheme(std::uint64_t id);
    void setNight(bool night);
    void setThemeNb(const pf::Value& number);
    using ThemeBlock = std::function<void(std::uint64_t id, const std::string& name)>;
    // Later on the main queue; the completion follows 0.5 s after the switch.
    void asynUpdateTheme(std::uint64_t id, ThemeBlock saveBlock, std::function<void()> completion);
    // The day/night toggle.
    void autoReThemeBlock(const ThemeBlock& first, std::function<void()> completion);

    void setAutoSystemTheme(bool value);
    void autoMatchSystemUIMode();
    void PRIVATE_autoMatchSystemUIMode(bool immediately);
    void reSynUserInterfaceStyle();
    bool systemDarkModel();

    // Installs the style sheet of themeID (again when force).
    void loadCas(bool force);
    void initLoadCas() {}
    void checkThemeWithScreenLight() {}

    // ---- colours and fonts ---------------------------------------------------------
    static pf::Dictionary csaVariables();
    static pf::ColorPtr CASColorForKey(const std::optional<std::string>& name);
    pf::ColorPtr casColorForKey(const std::optional<std::string>& name) const { return CASColorForKey(name); }
    static pf::FontPtr CASFont(const std::string& fontVar, const std::string& sizeVar);
    pf::FontPtr casFont(const std::string& fontVar, const std::string& sizeVar) const { return CASFont(fontVar, sizeVar); }
    // The style-sheet colour behind a colour property ("navigationColor" → "$top-bar-tint-color").
    static std::optional<std::string> colorVariableForProperty(const std::string& property);
    pf::ColorPtr colorForProperty(const std::string& property) const;

    LUNVEX_THEME_COLORS(LUNVEX_COLOR_GETTER)
    pf::ColorPtr readBackgroundColorOfTheme(std::int64_t n) const;
    pf::ColorPtr inputTextColor() const { return CASColorForKey(std::string("$search-text-color")); }
    pf::ColorPtr backgroundColor() const { return nullptr; }

    pf::ColorPtr readBookContentColor() const;
    pf::ColorPtr pageIndicatorTintColor() const;
    pf::ColorPtr currentPageIndicatorTintColor() const;
    static std::vector<pf::ColorPtr> lineColorSets();
    pf::ColorPtr getCurrentLineColor() const;
    pf::ColorPtr readListViewBackgroundColor() const;
    pf::ColorPtr readListViewSegmentTinColor() const;

    // Style-sheet fonts ("$main-font" at a size variable; the system font of
    // the fallback size when the sheet gives none).
    pf::FontPtr headerFont() const;
    pf::FontPtr mainFont() const;
    pf::FontPtr subFont() const;
    pf::FontPtr baseFont() const;
    pf::FontPtr middleFont() const;
    pf::FontPtr smallFont() const;

    // Fonts by fontOption.
    pf::FontPtr threadTitleFont() const;
    pf::FontPtr threadTextFont() const;
    pf::FontPtr floorTextFont() const;
    pf::FontPtr threadAuthorFont() const;
    pf::FontPtr floorAuthorFont() const;
    pf::FontPtr commentTextFont() const;
    pf::FontPtr threadDateFont() const;
    pf::FontPtr commentAuthorFont() const;
    pf::FontPtr floorDateFont() const;
    pf::FontPtr commentDateFont() const;
    pf::FontPtr quoteTitleFont() const { return floorAuthorFont(); }
    std::int64_t readFontSize() const;
    static std::string systemFontFamily();

    // Platform styles that follow the theme.
    std::int64_t qx_uerinterStyle() const { return night() ? 2 : 1; }
    std::int64_t keyboardAppearance() const { return night() ? 1 : 2; }
    std::int64_t actionSheetStyle() const { return night() ? 2 : 0; }
    std::int64_t activityIndicatorViewStyle() const { return 100; }
    std::int64_t statusBarStyle() const;
    std::int64_t preferredStatusBarStyle() const { return statusBarStyle() == 1 ? 1 : 3; }

protected:
    // Where saveSetting writes.
    virtual std::string archivePath() const = 0;

    // The shared change path: differs and store run under the lock; when
    // differs answered true the change is counted and (save) written. Observers
    // of key run afterwards: on every call (EverySet) or on a real change only.
    bool applyChange(const std::string& key, pf::NotifyMode mode, const std::function<bool()>& differs,
                     const std::function<void()>& store, bool save = true);

    template <class T>
    void changeOption(const char* key, T& field, T value, SetterKind kind) {
        pf::NotifyMode mode = kind == SetterKind::Manual ? pf::NotifyMode::OnChange : pf::NotifyMode::EverySet;
        if (kind == SetterKind::Plain) {
            applyChange(key, mode, [] { return true; }, [&] { field = value; }, false);
        } else {
            applyChange(key, mode, [&] { return !(field == value); }, [&] { field = value; });
        }
    }

    pf::Value baseValueForKey(const std::string& key) const;
    static bool defaultShowAnimationImageInList();

    mutable std::recursive_mutex lock_;

    LUNVEX_BASE_OPTIONS(LUNVEX_OPTION_FIELD)

    std::uint64_t themeID_ = 0;
    std::uint64_t themeMode_ = 0;
    std::uint64_t lastLightThemeID_ = 0;
    std::int64_t synUserInterfaceStyle_ = -1;
    std::string lastThemeVariablePListName_;
    std::int64_t setChangedCount_ = 0;
    pf::Value donwloadOnlyWiFi_;

private:
    void setMirrored(const char* key, bool& field, bool value);
    pf::FontPtr optionFont(const std::int64_t (&sizes)[5], bool bold) const;
    pf::FontPtr sheetFont(const char* sizeVar, double fallback) const;
};

}  // namespace lunvex
