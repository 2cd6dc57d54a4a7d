#include "YWKit/QXUtils/QXArchiveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "foundation/files/FileManager.h"
#include "foundation/value/UUID.h"

namespace yw {

bool QXWriteFileAtomically(const std::string& path, const pf::Data& data) {
    if (path.empty() || data.empty()) return false;
    std::string tmp = path + ".tmp-" + pf::uuidString();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::optional<pf::Data> QXReadFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return pf::FileManager::defaultManager().contentsAtPath(path);
}

std::optional<std::string> QXArchivePath(const std::string& folder, const std::string& name,
                                         const std::optional<std::string>& subFolder) {
    if (name.empty() || folder.empty()) return std::nullopt;
    // The platform's documents and caches folders always exist; ours are made on first use.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!subFolder) return folder + "/" + name;
    std::string dir = folder + "/" + *subFolder;
    std::filesystem::create_directories(dir, ec);
    return dir + "/" + name;
}

pf::ClassSet QXNestedArchiveClasses(const pf::Coder& coder) { return QXArchiveClasses(coder.allowedClasses()); }

pf::ClassSet QXArchiveClasses(const pf::ClassSet& extra) {
    pf::ClassSet allowed = pf::propertyListClasses();
    allowed.insert(extra.begin(), extra.end());
    return allowed;
}

}  // namespace yw
