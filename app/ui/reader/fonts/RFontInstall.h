#pragma once
// The checked install of a downloaded font archive: only the entry named like
// the font's file comes out (the guarded extraction refuses absolute and ".."
// names and caps the inflated size), its SHA-256 must equal the catalogue's,
// the file must be larger than 1 MiB, and it must register with the font
// system; only then does it replace the font's file. The archive and the
// extraction folder are removed either way. Any thread but the main one.
#include <cstdint>
#include <optional>
#include <string>

namespace lunvex::reader {

class RFont;

// The largest font file an archive may inflate to.
inline constexpr std::uint64_t kFontArchiveMaxBytes = 64ull << 20;

struct RFontInstallResult {
    bool success = false;
    // Empty on success; otherwise why, for the log.
    std::string failure;
};

RFontInstallResult RFontInstallFromZip(const RFont& font, const std::string& zipPath);

// Font downloads go to https servers only (plain http for a loopback host).
bool RFontDownloadAddressAllowed(const std::string& url);

}  // namespace lunvex::reader
