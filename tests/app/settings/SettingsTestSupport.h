#pragma once
// Helpers for the settings tests: a fresh shared instance per test, archives
// written by hand, and a look at the file on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/settings/Settings.h"
#include "app/settings/SettingsEnvironment.h"
#include "app/settings/ThemeLoader.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::test {

// Writes whatever keys it is given under the class name of the settings, the
// way an older (or damaged) version of the program may have left them.
class HandArchive : public pf::Object, public pf::Coding {
public:
    explicit HandArchive(pf::Dictionary v) : values(std::move(v)) {}
    std::string className() const override { return "Settings"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"QXBaseSettings"}; }
    void encodeWithCoder(pf::Coder& c) const override {
        for (const auto& [k, v] : values) c.encodeObject(v, k);
    }
    pf::Dictionary values;
};

inline std::string settingsPath() { return Settings::SetPath(); }

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeHandArchive(const pf::Dictionary& values) {
    auto obj = std::make_shared<HandArchive>(values);
    pf::Data bytes = pf::KeyedArchiver::archivedData(obj);
    ASSERT_FALSE(bytes.empty());
    writeBytes(settingsPath(), bytes.toString());
}

// The settings as the file holds them now (nullptr when it does not decode).
inline std::shared_ptr<Settings> decodeFile() {
    std::string bytes = readBytes(settingsPath());
    return pf::KeyedUnarchiver::unarchivedObjectOfClass<Settings>({"Settings"}, pf::Data::fromString(bytes));
}

struct FileStamp {
    ino_t inode = 0;
    long long mtimeNs = -1;
    bool operator==(const FileStamp&) const = default;
};

inline FileStamp stamp(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// Every test starts without an archive and with a light system.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::resetSharedInstanceForTesting();
        SettingsEnvironment::setInterfaceStyleProvider([] { return std::int64_t{1}; });
        SettingsEnvironment::setUserAgentProvider(nullptr);
        std::filesystem::path folder = Settings::SetMKVPath();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().filename().string().rfind("Settings", 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
    void TearDown() override { Settings::resetSharedInstanceForTesting(); }

    // The file's entries whose names start with "Settings.corrupt-".
    static std::vector<std::filesystem::path> keptAside() {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(Settings::SetMKVPath()))
            if (entry.path().filename().string().rfind("Settings.corrupt-", 0) == 0) out.push_back(entry.path());
        return out;
    }
};

}  // namespace lunvex::test
