#include "YWKit/Category/NS_Category/FileHandleExtensions.h"

#include <fcntl.h>
#include <stdlib.h>

#include "foundation/files/Path.h"

namespace yw {

pf::FileHandlePtr qxe_fileHandleWithUniqueNameBasedOn(const std::string& templ, std::string* finalPath) {
    if (templ.empty()) return nullptr;
    std::string ext = pf::path::extension(templ);
    std::string buf = templ;
    int suffix = ext.empty() ? 0 : int(ext.size() + 1);
    int fd = ::mkostemps(buf.data(), suffix, O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (finalPath) *finalPath = buf;
    return std::make_shared<pf::FileHandle>(fd, true);
}

pf::FileHandlePtr qxe_fileHandleWithUniqueNameBasedOn(const std::string& templ, const std::string& directory,
                                                      std::string* finalPath) {
    if (templ.empty() || directory.empty()) return nullptr;
    auto joined = pf::path::joinInside(directory, templ);
    if (!joined) return nullptr;
    return qxe_fileHandleWithUniqueNameBasedOn(*joined, finalPath);
}

pf::FileHandlePtr qxe_fileHandleWithUniqueNameBasedOn(const std::string& templ, pf::SearchPathDirectory directory,
                                                      unsigned domainMask, std::string* finalPath) {
    auto list = pf::FileManager::defaultManager().searchPaths(directory, domainMask);
    if (list.empty()) return nullptr;
    return qxe_fileHandleWithUniqueNameBasedOn(templ, list.front(), finalPath);
}

pf::FileHandlePtr qxe_fileHandleForTemporaryFileBasedOn(const std::string& templ, std::string* finalPath) {
    return qxe_fileHandleWithUniqueNameBasedOn(templ, pf::FileManager::defaultManager().temporaryDirectory(),
                                               finalPath);
}

}  // namespace yw
