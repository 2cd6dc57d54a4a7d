// Unzipping any bytes must answer a folder inside the temporary folder that
// holds only plain files and folders, or nothing and no folder at all.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/common/foundation/QXZipUtils.h"
#include "foundation/files/Folders.h"
#include "foundation/files/Path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    const std::string tmp = pf::folders::tmpDir();
    const std::string zip = pf::path::appendComponent(tmp, "fuzz-" + std::to_string(::getpid()) + ".zip");
    const std::string target = pf::path::deletingExtension(zip);
    {
        std::ofstream out(zip, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    lunvex::QXZipUtils::Report report;
    auto folder = lunvex::QXZipUtils::UnZipFile(zip, 8u << 20, &report);
    std::error_code ec;
    if (folder) {
        if (*folder != target) std::abort();
        std::uint64_t bytes = 0;
        for (const auto& e : fs::recursive_directory_iterator(*folder, ec)) {
            auto st = e.symlink_status();
            if (!fs::is_regular_file(st) && !fs::is_directory(st)) std::abort();
            if (fs::is_regular_file(st)) bytes += fs::file_size(e.path(), ec);
        }
        if (bytes > (8u << 20)) std::abort();
    } else if (fs::exists(fs::symlink_status(target, ec))) {
        std::abort();  // a refused archive leaves no folder behind
    }
    fs::remove_all(target, ec);
    fs::remove(zip, ec);
    return 0;
}
