#pragma once
// The reader font manager as the font chooser sees it: fonts, their download
// tasks and the current font. The manager itself belongs to the reading
// views; until it lands the shared instance knows no fonts. Task blocks may
// arrive on any queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "graphics/Font.h"
#include "graphics/Image.h"

namespace lunvex::ui {

class RFont {
public:
    virtual ~RFont() = default;
    virtual std::string name() const = 0;
    virtual bool isInstalled() const = 0;
    virtual bool isSelected() const = 0;
    // Makes the font current; NO for a font not installed or without a name.
    virtual bool setSelected() = 0;
    virtual pf::graphics::Image fontThumbnailImag() const { return {}; }
    virtual std::optional<pf::graphics::Font> fontForSize(double size) const = 0;
};
using RFontPtr = std::shared_ptr<RFont>;

class RFontDownload {
public:
    virtual ~RFontDownload() = default;
    // 0 finished, 1 downloading, 2 waiting.
    virtual int state() const = 0;
    virtual std::optional<pf::Error> error() const = 0;
    virtual bool isDownloading() const = 0;
    virtual bool isSuspended() const = 0;
    virtual void resume() = 0;
    virtual void startDownload() = 0;
    std::function<void(RFontDownload&)> willStart;
    std::function<void(RFontDownload&, double fraction)> progress;
    std::function<void(RFontDownload&, bool success, const std::string& message)> finished;
};
using RFontDownloadPtr = std::shared_ptr<RFontDownload>;

class FontsManager {
public:
    virtual ~FontsManager() = default;
    static std::shared_ptr<FontsManager> shared();
    static void setShared(std::shared_ptr<FontsManager> manager);
    // Makes the shared manager on first ask instead, so the program's start
    // reads no font settings; a later setShared wins over it.
    static void setSharedMaker(std::function<std::shared_ptr<FontsManager>()> maker);
    virtual std::vector<RFontPtr> allFonts() { return {}; }
    virtual RFontPtr currentFont() { return nullptr; }
    // The font's download task; null when it has no download address.
    virtual RFontDownloadPtr downloadFont(const RFontPtr&) { return nullptr; }
};

}  // namespace lunvex::ui
