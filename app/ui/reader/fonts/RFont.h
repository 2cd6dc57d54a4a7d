#pragma once
// RFont: one reader font, as the catalogue, the fonts folder or the system
// gives it, with where its file lives and whether it is installed. Archived
// (keyed) as the user's current font. A font's fields are set once when it is
// made; its report blocks run on the main queue.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ui/settings/RFontInterfaces.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex::reader {

// A font file counts only above this size (a file of exactly 1 MiB does not).
inline constexpr std::uint64_t kFontFileMinimumBytes = 1048576;

class RFont : public ui::RFont, public pf::Object, public pf::Coding {
public:
    enum Type : std::int64_t { System = 0, Catalogue = 1, Folder = 2, Resource = 3, SystemDefault = 4 };
    static constexpr const char* kClassName = "RFont";

    std::string className() const override { return kClassName; }

    // ui::RFont
    std::string name() const override { return name_; }
    bool isInstalled() const override;
    bool isSelected() const override;
    bool setSelected() override;
    pf::graphics::Image fontThumbnailImag() const override;
    std::optional<pf::graphics::Font> fontForSize(double size) const override;

    void setName(std::string name) { name_ = std::move(name); }
    std::string showname;
    std::optional<std::string> fileName;
    std::optional<std::string> desFilePath;
    std::int64_t type = System;
    std::uint64_t fileSize = 0;
    // The catalogue's SHA-256 of the font file (lower-case hex); a downloaded
    // file that does not match is refused. Not archived.
    std::string sha256;
    std::function<void(RFont&, float progress)> downloadProgress;
    std::function<void(RFont&, bool success, const std::string& message)> downloadCompletion;
    std::optional<std::string> cacheUrl;

    bool isExistFilePath() const;
    bool fontFileValid() const;
    bool shouldHaveFile() const { return type != System && type != SystemDefault; }
    std::optional<std::string> filePath() const;
    // The fonts folder inside the caches folder, created when missing.
    static std::string FontsPath();
    // cacheUrl, else (type 1 with a file name) the server's address for it,
    // which is then kept.
    std::optional<std::string> fontDownloadURL();
    bool isEqual(const RFont& other) const;
    std::optional<std::string> showFileSizeString() const;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr decode(pf::Coder& coder);

private:
    std::string name_;
};
using RFontPtr = std::shared_ptr<RFont>;

}  // namespace lunvex::reader
