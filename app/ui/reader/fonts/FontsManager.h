#pragma once
// FontsManager: the reader fonts: the catalogue ("fonts.plist" in the
// resources), the fonts the user put in the fonts folder, the system fonts,
// the current font (kept in the user defaults under "_READ_FONT_INFO_") and
// the downloads of catalogue fonts. The shared manager is also the font
// chooser's (ui::FontsManager::shared()). Any thread; blocks it reports
// through run on the main queue.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/QXAURLBaseRequest.h"
#include "app/ui/reader/fonts/RFont.h"
#include "app/ui/reader/fonts/RFontDownload.h"

namespace lunvex::reader {

inline constexpr const char* kReadFontInfoKey = "_READ_FONT_INFO_";

class FontsManager : public ui::FontsManager, public std::enable_shared_from_this<FontsManager> {
public:
    // The catalogue file read by the font list; the resources' "fonts.plist"
    // when empty.
    explicit FontsManager(std::string cataloguePath = {});

    // The one manager, made on first use.
    static std::shared_ptr<FontsManager> sharedFontsManager();

    // ui::FontsManager
    std::vector<ui::RFontPtr> allFonts() override;
    ui::RFontPtr currentFont() override { return current(); }
    ui::RFontDownloadPtr downloadFont(const ui::RFontPtr& font) override;

    RFontPtr current() const;
    void setCurrentFont(const RFontPtr& font);
    bool isCurrentSettingFont(const RFont& font) const;
    bool updateCurrentSettingFont(const RFontPtr& font);
    // The font to lay out reader text in at a size; the system font when the
    // current one cannot be loaded.
    pf::graphics::Font settingFontForSize(double size) const;

    std::vector<RFontPtr> allFonts(bool onlyInstalled);
    std::vector<RFontPtr> availableFonts() { return allFonts(true); }
    std::vector<RFontPtr> englishSystemAvailableFonts() const;
    std::string fontsPath() const { return RFont::FontsPath(); }
    void unInstallFonts();

    // The registered download for the font's address, else a new one
    // (registered); nullptr when the font has no download address.
    RFontDownloadPtr downloadFont(const RFontPtr& font);
    void cleanFontDownload(const RFontPtr& font);

    // The direct download of a font: nullptr when its file exists or it has
    // no (allowed) address; the running request when one runs for the same
    // address. The request starts at once.
    using SessionCompletion = std::function<void(const yw::QXAURLBaseRequestPtr& request,
                                                 const std::optional<std::string>& filePath,
                                                 const std::optional<pf::Error>& error, bool success,
                                                 const std::string& message)>;
    yw::QXAURLBaseRequestPtr downloadFontOfName(const RFontPtr& font, SessionCompletion completion);
    yw::QXAURLBaseRequestPtr downloadSessionFontOfName(const RFontPtr& font);

    // The English system fonts the reader offers, by PostScript name.
    static const std::vector<std::string>& englishSystemFontNames();

private:
    void start();

    std::string cataloguePath_;
    mutable std::mutex lock_;
    RFontPtr current_;
    std::map<std::string, RFontDownloadPtr> downloadMg_;
    std::map<std::string, yw::QXAURLBaseRequestPtr> sessionTasks_;
};

}  // namespace lunvex::reader
