#include "app/ui/reader/fonts/RFontInstall.h"

#include <filesystem>

#include "app/ui/common/foundation/QXZipUtils.h"
#include "app/ui/common/foundation/RBFontLoader.h"
#include "app/ui/reader/fonts/RFont.h"
#include "foundation/crypto/Digest.h"
#include "foundation/url/URL.h"

namespace lunvex::reader {

namespace fs = std::filesystem;

namespace {

std::string lowerHex(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

RFontInstallResult RFontInstallFromZip(const RFont& font, const std::string& zipPath) {
    RFontInstallResult result;
    std::error_code ec;
    const auto target = font.filePath();
    std::optional<std::string> folder;
    auto finish = [&](std::string failure) {
        if (folder) fs::remove_all(*folder, ec);
        fs::remove(zipPath, ec);
        result.success = failure.empty();
        result.failure = std::move(failure);
        return result;
    };
    if (!target || !font.fileName) return finish("font has no file path");
    if (font.sha256.empty()) return finish("catalogue gives no checksum for " + *font.fileName);

    const std::string expected = *font.fileName;
    auto paths = QXZipUtils::PathsFromZipFile(
        zipPath, [&](const std::string&, const std::string& unzipFolder) { folder = unzipFolder; },
        [&](const std::string& name, const std::string&) -> std::int64_t {
            // Only the font's own file; everything else stays packed.
            return fs::path(name).filename() == expected ? 2 : 1;
        },
        kFontArchiveMaxBytes);
    if (!paths) return finish("archive refused or unreadable");
    if (paths->empty()) return finish("archive holds no " + expected);
    const std::string extracted = paths->front();

    auto digest = pf::digestOfFile(pf::DigestAlgorithm::SHA256, extracted);
    if (!digest || pf::hexString(*digest) != lowerHex(font.sha256)) return finish("checksum mismatch for " + expected);
    auto size = fs::file_size(extracted, ec);
    if (ec || size <= kFontFileMinimumBytes) return finish("font file too small: " + expected);

    // Into place beside the target first; an older file steps aside until
    // the new one registers, and comes back when it does not. Only the final
    // path is registered, so no entry is left pointing at a staged name.
    const std::string staged = *target + ".checking";
    const std::string previous = *target + ".previous";
    fs::remove(staged, ec);
    fs::rename(extracted, staged, ec);
    if (ec) {
        fs::copy_file(extracted, staged, fs::copy_options::overwrite_existing, ec);
        if (ec) return finish("cannot move " + expected + ": " + ec.message());
    }
    fs::remove(previous, ec);
    const bool hadOld = fs::exists(*target, ec);
    if (hadOld) fs::rename(*target, previous, ec);
    if (hadOld && ec) {
        fs::remove(staged, ec);
        return finish("cannot move " + expected + " into place");
    }
    fs::rename(staged, *target, ec);
    if (ec) {
        fs::remove(staged, ec);
        if (hadOld) fs::rename(previous, *target, ec);
        return finish("cannot move " + expected + " into place");
    }
    if (!RBFontLoader::registerFontsAtPath(*target)) {
        fs::remove(*target, ec);
        if (hadOld) fs::rename(previous, *target, ec);
        return finish("not a usable font: " + expected);
    }
    fs::remove(previous, ec);
    return finish({});
}

bool RFontDownloadAddressAllowed(const std::string& url) {
    auto parsed = pf::URL::parse(url);
    if (!parsed) return false;
    const std::string scheme = lowerHex(parsed->scheme().value_or(""));
    const std::string host = lowerHex(parsed->host().value_or(""));
    if (scheme == "https") return !host.empty();
    if (scheme != "http") return false;
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

}  // namespace lunvex::reader
