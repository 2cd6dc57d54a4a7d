#include "app/ui/reader/fonts/RFont.h"

#include <filesystem>

#include "YWKit/QXUtils/QXSystem.h"
#include "YWKit/UI/Category/UIFont+custom.h"
#include "app/shell/station/QXWebStation.h"
#include "app/ui/reader/fonts/FontsManager.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/Folders.h"

namespace lunvex::reader {

namespace fs = std::filesystem;

namespace {

const pf::CodingRegistration kRFontRegistration(RFont::kClassName, [](pf::Coder& coder) { return RFont::decode(coder); });

}  // namespace

bool RFont::isExistFilePath() const {
    auto path = filePath();
    std::error_code ec;
    return path && fs::exists(*path, ec) && !fs::is_directory(*path, ec);
}

bool RFont::fontFileValid() const {
    auto path = filePath();
    if (!path) return false;
    std::error_code ec;
    auto size = fs::file_size(*path, ec);
    return !ec && size > kFontFileMinimumBytes;
}

bool RFont::isInstalled() const {
    if (!shouldHaveFile()) return true;
    return isExistFilePath() && fontFileValid();
}

std::optional<std::string> RFont::filePath() const {
    if (!fileName || fileName->empty()) return std::nullopt;
    // A catalogue or folder name is one path component, never a way out.
    const fs::path name(*fileName);
    if (name.has_parent_path() || name.is_absolute() || *fileName == "." || *fileName == "..") return std::nullopt;
    switch (type) {
        case Catalogue:
        case Folder:
            return (fs::path(FontsPath()) / name).string();
        case Resource:
            return pf::Bundle::main().pathForResource(*fileName, "");
        default:
            return std::nullopt;
    }
}

std::string RFont::FontsPath() {
    const auto path = fs::path(pf::folders::cachesDir()) / "fonts";
    std::error_code ec;
    fs::create_directories(path, ec);
    return path.string();
}

std::optional<std::string> RFont::fontDownloadURL() {
    if (cacheUrl) return cacheUrl;
    if (type != Catalogue || !fileName || fileName->empty()) return std::nullopt;
    cacheUrl = shell::QXWebStation::Center()->readFontZipURL(*fileName);
    return cacheUrl;
}

bool RFont::isEqual(const RFont& other) const {
    if (other.type != type) return false;
    if (!name_.empty() && other.name_ != name_) return false;
    if (auto path = filePath(); path && other.filePath() != path) return false;
    if (fileName && other.fileName != fileName) return false;
    return true;
}

bool RFont::isSelected() const {
    return FontsManager::sharedFontsManager()->isCurrentSettingFont(*this);
}

bool RFont::setSelected() {
    if (!isInstalled() || name_.empty()) return false;
    auto self = std::dynamic_pointer_cast<RFont>(shared_from_this());
    return self && FontsManager::sharedFontsManager()->updateCurrentSettingFont(self);
}

std::optional<pf::graphics::Font> RFont::fontForSize(double size) const {
    if (!shouldHaveFile()) return pf::graphics::Font::systemFont(size);
    auto path = filePath();
    if (!path) return std::nullopt;
    return yw::customFontWithPath(*path, size);
}

pf::graphics::Image RFont::fontThumbnailImag() const {
    if (showname.empty()) return {};
    auto path = pf::Bundle::main().pathForResource(showname, "png", "fonts");
    return path ? pf::graphics::Image::decodeFile(*path) : pf::graphics::Image();
}

std::optional<std::string> RFont::showFileSizeString() const {
    if (fileSize == 0) return std::nullopt;
    return yw::QXSystem::StringFromDiskSize(fileSize);
}

void RFont::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeString(name_, "name");
    if (fileName) coder.encodeString(*fileName, "fileName");
    if (desFilePath) coder.encodeString(*desFilePath, "desFilePath");
    coder.encodeInteger(type, "type");
    coder.encodeObject(pf::Value(static_cast<std::int64_t>(fileSize)), "fileSize");
}

pf::ObjectPtr RFont::decode(pf::Coder& coder) {
    auto font = std::make_shared<RFont>();
    font->name_ = coder.decodeString("name").value_or("");
    font->showname = font->name_;
    font->fileName = coder.decodeString("fileName");
    font->desFilePath = coder.decodeString("desFilePath");
    font->type = coder.decodeInteger("type");
    const std::int64_t size = coder.decodeObject("fileSize").integerValue();
    font->fileSize = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    return font;
}

}  // namespace lunvex::reader
