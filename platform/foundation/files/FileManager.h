#pragma once
// pf::FileManager: the platform's file manager over std::filesystem.
// Paths are UTF-8 strings. Errors come as pf::Error in NSPOSIXErrorDomain
// with the errno code.
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/value/Date.h"
#include "foundation/value/Dictionary.h"
#include "foundation/value/Value.h"

namespace pf {

inline constexpr const char* kPOSIXErrorDomain = "NSPOSIXErrorDomain";

// Keys and type values of item attributes.
inline constexpr const char* kFileSize = "NSFileSize";
inline constexpr const char* kFileType = "NSFileType";
inline constexpr const char* kFileModificationDate = "NSFileModificationDate";
inline constexpr const char* kFileCreationDate = "NSFileCreationDate";
inline constexpr const char* kFilePosixPermissions = "NSFilePosixPermissions";
inline constexpr const char* kFileTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* kFileTypeRegular = "NSFileTypeRegular";
inline constexpr const char* kFileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* kFileTypeUnknown = "NSFileTypeUnknown";

enum class SearchPathDirectory { Documents, Caches, Library, ApplicationSupport, GroupContainer };
enum DomainMask : unsigned { UserDomainMask = 1, LocalDomainMask = 2, NetworkDomainMask = 4, SystemDomainMask = 8,
                             AllDomainsMask = 0xffff };

class FileManager {
public:
    static FileManager& defaultManager();

    // Follows symbolic links; a dangling link still counts as an item, so nothing
    // is ever written through it by callers looking for a free name.
    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                               const Dictionary* attributes = nullptr, ErrorOut error = nullptr) const;
    // Writes a new file (replacing an existing one); attributes may set kFilePosixPermissions.
    bool createFileAtPath(const std::string& path, const Data* contents = nullptr,
                          const Dictionary* attributes = nullptr) const;
    bool removeItemAtPath(const std::string& path, ErrorOut error = nullptr) const;
    // Copies a file, link or whole folder; fails when something exists at the destination.
    bool copyItemAtPath(const std::string& src, const std::string& dst, ErrorOut error = nullptr) const;
    // Moves an item (also across file systems); fails when something exists at the destination.
    bool moveItemAtPath(const std::string& src, const std::string& dst, ErrorOut error = nullptr) const;
    // The names directly inside a folder, sorted by name.
    std::optional<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path,
                                                                      ErrorOut error = nullptr) const;
    // Every path below the folder, relative to it, a folder before what it holds.
    std::vector<std::string> enumeratorAtPath(const std::string& path) const;
    // Attributes of the item itself (a link is not followed).
    std::optional<Dictionary> attributesOfItemAtPath(const std::string& path, ErrorOut error = nullptr) const;
    bool setAttributes(const Dictionary& attributes, const std::string& path, ErrorOut error = nullptr) const;
    std::optional<Data> contentsAtPath(const std::string& path) const;
    bool createSymbolicLinkAtPath(const std::string& path, const std::string& destination,
                                  ErrorOut error = nullptr) const;
    std::optional<std::string> destinationOfSymbolicLinkAtPath(const std::string& path) const;

    std::string currentDirectoryPath() const;
    bool changeCurrentDirectoryPath(const std::string& path) const;
    std::string homeDirectory() const;
    std::string temporaryDirectory() const;
    // The platform's search-path list: the one user-domain folder of the kind.
    std::vector<std::string> searchPaths(SearchPathDirectory directory, unsigned domainMask = UserDomainMask) const;
};

// An error slot filled from an errno value.
void setPOSIXError(ErrorOut error, int code, const std::string& path = {});

}  // namespace pf
