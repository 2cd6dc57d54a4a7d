#pragma once
// File-manager extensions: unique folders, sizes, listings by extension,
// forced folders and aliases. On Linux an alias file is a symbolic link.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/FileManager.h"

namespace yw {

// Unique folders from a template ending in "X"s (before any extension).
std::string qxe_createDirectoryWithUniqueNameBasedOn(pf::FileManager& fm, const std::string& templ);
std::string qxe_createDirectoryWithUniqueNameBasedOn(pf::FileManager& fm, const std::string& templ,
                                                     const std::string& directory);
std::string qxe_createDirectoryWithUniqueNameBasedOn(pf::FileManager& fm, const std::string& templ,
                                                     pf::SearchPathDirectory directory, unsigned domainMask);
std::string qxe_createTemporaryDirectoryBasedOn(pf::FileManager& fm, const std::string& templ);

// Sizes.
std::int64_t fileSizeLongLongValueAtPath(pf::FileManager& fm, const std::string& path);  // -1 when missing
std::string fileSizeStringAtPath(pf::FileManager& fm, const std::string& path);
// Files of the whole tree (links not followed); allocated bytes in disk mode.
std::uint64_t sizeAtPath(pf::FileManager& fm, const std::string& path, bool diskMode);
std::uint64_t fileSizeAtPath(pf::FileManager& fm, const std::string& path);
std::uint64_t diskSizeAtPath(pf::FileManager& fm, const std::string& path);

// Listing and folders.
std::optional<std::vector<std::string>> qxe_filePathsWithExtensions(pf::FileManager& fm,
                                                                    const std::vector<std::string>& extensions,
                                                                    const std::string& directory);
std::optional<std::vector<std::string>> qxe_filePathsWithExtension(pf::FileManager& fm, const std::string& extension,
                                                                   const std::string& directory);
bool forceCreateDirectory(pf::FileManager& fm, const std::string& path);

// Aliases.
bool isAlias(pf::FileManager& fm, const std::string& path);
// The absolute path of an existing target; empty otherwise.
std::string resolvingAlias(pf::FileManager& fm, const std::string& path);
// Only for an existing target.
bool createAlias(pf::FileManager& fm, const std::string& aliasPath, const std::string& targetPath);

// Whole-file gzip (zlib's gzip file functions). The result is written beside the
// target and renamed into place, so a failure leaves no partial file. Inflating
// stops with false past the platform's inflate cap.
bool qxe_gzipFileAtPath(pf::FileManager& fm, const std::string& source, const std::string& target);
bool qxe_gzipFileAtPath(pf::FileManager& fm, const std::string& source, const std::string& target, int level);
bool qxe_gunzipFileAtPath(pf::FileManager& fm, const std::string& source, const std::string& target);

}  // namespace yw
