#include "app/ui/reader/fonts/FontsManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Network/Client/Progress.h"
#include "YWKit/UI/Category/UIFont+custom.h"
#include "app/site/center/DUZCenterDownload.h"
#include "app/ui/reader/fonts/RFontInstall.h"
#include "corvik/QXDispatch.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"
#include "foundation/value/PropertyList.h"
#include "graphics/FontManager.h"

namespace lunvex::reader {

namespace fs = std::filesystem;

namespace {

bool hasFontExtension(const fs::path& entry) {
    std::string ext = entry.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".ftf";
}

std::optional<pf::Array> readCatalogue(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = pf::plistParse(bytes);
    if (!value || !value->isArray()) return std::nullopt;
    return value->asArray();
}

RFontPtr fontFromCatalogueEntry(const pf::Dictionary& entry) {
    auto font = std::make_shared<RFont>();
    font->setName(entry.get("name").asString());
    font->showname = font->name();
    font->type = entry.get("type").integerValue();
    const std::int64_t size = entry.get("size").integerValue();
    font->fileSize = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    const std::string& path = entry.get("path").asString();
    if (!path.empty()) font->fileName = path;
    font->sha256 = entry.get("sha256").asString();
    return font;
}

// A listed font matching a new one: by file name when the listed one has
// one, else by type and name.
bool listedAlready(const std::vector<RFontPtr>& list, const RFont& font) {
    return std::any_of(list.begin(), list.end(), [&](const RFontPtr& listed) {
        if (listed->fileName) return font.fileName && *font.fileName == *listed->fileName;
        return listed->type == font.type && listed->name() == font.name();
    });
}

}  // namespace

FontsManager::FontsManager(std::string cataloguePath) : cataloguePath_(std::move(cataloguePath)) { start(); }

std::shared_ptr<FontsManager> FontsManager::sharedFontsManager() {
    // Reached from workers until exit: never destroyed.
    static auto* manager = new std::shared_ptr<FontsManager>(std::make_shared<FontsManager>());
    return *manager;
}

void FontsManager::start() {
    // An older fonts folder in the documents moves into the caches.
    std::error_code ec;
    const fs::path caches = fs::path(pf::folders::cachesDir()) / "fonts";
    const fs::path documents = fs::path(pf::folders::documentsDir()) / "fonts";
    if (!fs::exists(caches, ec) && fs::is_directory(documents, ec)) {
        fs::create_directories(caches.parent_path(), ec);
        fs::rename(documents, caches, ec);
    } else if (fs::exists(caches, ec) && !fs::is_directory(caches, ec)) {
        fs::remove(caches, ec);
    }

    auto defaults = pf::UserDefaults::standard();
    if (auto data = defaults->dataForKey(kReadFontInfoKey)) {
        auto stored = pf::KeyedUnarchiver::unarchivedObjectOfClass<RFont>({RFont::kClassName}, *data);
        if (stored && stored->isInstalled()) {
            current_ = stored;
        } else if (stored) {
            defaults->removeObjectForKey(kReadFontInfoKey);
            defaults->synchronize();
        }
    }
    if (!current_) {
        current_ = std::make_shared<RFont>();
        current_->setName(yw::localized("系统"));
        current_->showname = current_->name();
        current_->type = RFont::SystemDefault;
    }
}

RFontPtr FontsManager::current() const {
    std::lock_guard<std::mutex> hold(lock_);
    return current_;
}

void FontsManager::setCurrentFont(const RFontPtr& font) {
    if (!font) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (current_ && current_->isEqual(*font)) return;
        current_ = font;
    }
    auto data = pf::KeyedArchiver::archivedData(font);
    auto defaults = pf::UserDefaults::standard();
    defaults->setObject(pf::Value(data), kReadFontInfoKey);
    defaults->synchronize();
}

bool FontsManager::isCurrentSettingFont(const RFont& font) const {
    auto now = current();
    return now && font.isEqual(*now);
}

bool FontsManager::updateCurrentSettingFont(const RFontPtr& font) {
    if (!font) return false;
    if (!isCurrentSettingFont(*font)) setCurrentFont(font);
    return true;
}

pf::graphics::Font FontsManager::settingFontForSize(double size) const {
    auto font = current();
    std::optional<pf::graphics::Font> result;
    if (font) {
        switch (font->type) {
            case RFont::System:
                result = yw::fontWithName(font->name(), size);
                break;
            case RFont::Catalogue:
            case RFont::Folder:
                if (auto path = font->filePath()) result = yw::customFontWithPath(*path, size);
                break;
            case RFont::Resource:
                result = yw::fontWithName(font->name(), size);
                if (!result)
                    if (auto path = font->filePath()) result = yw::customFontWithPath(*path, size);
                break;
            case RFont::SystemDefault:
                result = pf::graphics::Font::systemFont(size);
                break;
            default:
                break;
        }
    }
    if (!result) {
        pf::log::write("load font(" + (font ? font->name() : std::string()) + ") failed!, will load default fonts");
        return pf::graphics::Font::systemFont(size);
    }
    return *result;
}

std::vector<ui::RFontPtr> FontsManager::allFonts() {
    auto fonts = allFonts(false);
    return {fonts.begin(), fonts.end()};
}

std::vector<RFontPtr> FontsManager::allFonts(bool onlyInstalled) {
    std::vector<RFontPtr> list;
    const std::string catalogue =
        !cataloguePath_.empty() ? cataloguePath_ : pf::Bundle::main().pathForResource("fonts", "plist").value_or("");
    if (auto entries = catalogue.empty() ? std::nullopt : readCatalogue(catalogue)) {
        for (const auto& entry : *entries) {
            if (!entry.isDictionary()) continue;
            auto font = fontFromCatalogueEntry(entry.asDictionary());
            if (listedAlready(list, *font)) continue;
            if (!onlyInstalled || font->isInstalled()) list.push_back(font);
        }
    }
    std::error_code ec;
    const fs::path folder = fs::path(pf::folders::cachesDir()) / "fonts";
    if (fs::is_directory(folder, ec)) {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const fs::path name = entry.path().filename();
            if (!hasFontExtension(name)) continue;
            const bool named = std::any_of(list.begin(), list.end(),
                                           [&](const RFontPtr& f) { return f->fileName && *f->fileName == name.string(); });
            if (named) continue;
            auto font = std::make_shared<RFont>();
            font->setName(name.stem().string());
            font->showname = font->name();
            font->type = RFont::Folder;
            font->fileName = name.string();
            if (!onlyInstalled || font->isInstalled()) list.push_back(font);
        }
    }
    return list;
}

const std::vector<std::string>& FontsManager::englishSystemFontNames() {
    // Faces Debian ships (fonts-dejavu-core, fonts-liberation2).
    static const std::vector<std::string> names{"DejaVuSerif",    "DejaVuSans",    "DejaVuSans-ExtraLight",
                                                "DejaVuSansMono", "LiberationSerif", "LiberationSans",
                                                "LiberationMono"};
    return names;
}

std::vector<RFontPtr> FontsManager::englishSystemAvailableFonts() const {
    std::vector<std::string> installed;
    for (const auto& family : pf::graphics::FontManager::shared().familyNames())
        for (auto& name : yw::fontNamesForFamilyName(family)) installed.push_back(std::move(name));
    std::vector<RFontPtr> fonts;
    for (const auto& name : englishSystemFontNames()) {
        if (std::find(installed.begin(), installed.end(), name) == installed.end()) continue;
        auto font = std::make_shared<RFont>();
        font->setName(name);
        font->showname = name;
        font->type = RFont::System;
        fonts.push_back(font);
    }
    return fonts;
}

void FontsManager::unInstallFonts() {
    std::error_code ec;
    const fs::path folder = fs::path(pf::folders::cachesDir()) / "fonts";
    if (!fs::is_directory(folder, ec)) return;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

ui::RFontDownloadPtr FontsManager::downloadFont(const ui::RFontPtr& font) {
    return downloadFont(std::dynamic_pointer_cast<RFont>(font));
}

RFontDownloadPtr FontsManager::downloadFont(const RFontPtr& font) {
    if (!font) return nullptr;
    auto url = font->fontDownloadURL();
    if (!url) return nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    auto& task = downloadMg_[*url];
    if (!task) task = std::make_shared<RFontDownload>(font);
    return task;
}

void FontsManager::cleanFontDownload(const RFontPtr& font) {
    if (!font) return;
    auto url = font->fontDownloadURL();
    if (!url) return;
    std::lock_guard<std::mutex> hold(lock_);
    downloadMg_.erase(*url);
}

yw::QXAURLBaseRequestPtr FontsManager::downloadSessionFontOfName(const RFontPtr& font) {
    if (!font) return nullptr;
    auto url = font->fontDownloadURL();
    if (!url) return nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    auto it = sessionTasks_.find(*url);
    return it == sessionTasks_.end() ? nullptr : it->second;
}

yw::QXAURLBaseRequestPtr FontsManager::downloadFontOfName(const RFontPtr& font, SessionCompletion completion) {
    if (!font || font->isExistFilePath()) return nullptr;
    const auto path = font->filePath();
    const auto url = font->fontDownloadURL();
    if (!path || !url) return nullptr;
    if (!RFontDownloadAddressAllowed(*url)) {
        pf::log::write("font download refused (not https): " + *url);
        return nullptr;
    }
    if (auto running = downloadSessionFontOfName(font)) {
        pf::log::write("还在下载中，返回旧Task");
        return running;
    }
    std::weak_ptr<FontsManager> weak = weak_from_this();
    const std::string zipPath = *path + ".temp.zip";
    const std::string address = *url;
    auto request = DUZCenterDownload::shared()->downloadCommonFileWithURL(
        pf::URL::parse(address), 600,
        [zipPath](const std::string&, const std::string&, const std::optional<std::string>&) -> std::optional<std::string> {
            return zipPath;
        },
        [font](const yw::QXAURLBaseRequestPtr&, const yw::ProgressPtr& progress) {
            const float fraction = progress ? static_cast<float>(progress->fractionCompleted()) : 0.f;
            corvik::QXDispatch::ASYN_Main([font, fraction] {
                if (font->downloadProgress) font->downloadProgress(*font, fraction);
            });
        },
        [weak, font, address, zipPath, completion](const yw::QXAURLBaseRequestPtr& r, const std::optional<std::string>& file,
                                                   bool ok, const std::optional<pf::Error>& error) {
            corvik::QXDispatch::ASYN_Task([weak, font, address, zipPath, completion, r, file, ok, error] {
                bool success = false;
                std::optional<std::string> result;
                if (ok && file) {
                    auto installed = RFontInstallFromZip(*font, *file);
                    if (!installed.success) pf::log::write("font install failed: " + installed.failure);
                    success = installed.success;
                    if (success) result = font->filePath();
                } else {
                    std::error_code ec;
                    fs::remove(zipPath, ec);
                }
                std::string message = success ? yw::localized("成功")
                                      : error  ? error->localizedDescription()
                                               : yw::localized("失败");
                corvik::QXDispatch::ASYN_Main([weak, font, address, completion, r, result, error, success, message] {
                    if (auto self = weak.lock()) {
                        std::lock_guard<std::mutex> hold(self->lock_);
                        self->sessionTasks_.erase(address);
                    }
                    if (font->downloadProgress) font->downloadProgress(*font, 1.0f);
                    if (font->downloadCompletion) font->downloadCompletion(*font, success, message);
                    if (completion) completion(r, result, error, success, message);
                });
            });
        });
    if (!request) return nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    sessionTasks_[address] = request;
    return request;
}

}  // namespace lunvex::reader
