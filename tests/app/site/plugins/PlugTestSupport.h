#pragma once
// Stores and scopes the plug-in tests share: plug-in caches held in memory,
// the resources folder and the engine root pointed elsewhere for one test.
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "app/site/plugins/QXSiteXMLInfo.h"
#include "app/site/plugins/QXWebStation.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex::plug_test {

// Keeps one copy, whatever plug-in it is asked about.
class SingleCopyStore : public DUZPlugStore {
public:
    std::optional<pf::Data> stored;
    bool siteXMLInfoDataExistCache(const QXSiteXMLInfo&) override { return stored.has_value(); }
    bool setDataToCache(const pf::Data& data, const QXSiteXMLInfo&) override {
        stored = data;
        return true;
    }
    void saveSiteXMLInfoToCache(const QXSiteXMLInfo&) override {}
    void siteXMLInfoDataValid(const QXSiteXMLInfo&, bool, DataBlock block) override { block(stored); }
};

// A copy per plug-in name, safe to reach from the loaders' threads.
class LockedStore : public DUZPlugStore {
public:
    bool siteXMLInfoDataExistCache(const QXSiteXMLInfo& info) override {
        std::lock_guard lock(m);
        return data.count(info.name) > 0;
    }
    bool setDataToCache(const pf::Data& bytes, const QXSiteXMLInfo& info) override {
        std::lock_guard lock(m);
        data[info.name] = bytes;
        return true;
    }
    void saveSiteXMLInfoToCache(const QXSiteXMLInfo&) override { ++saves; }
    void siteXMLInfoDataValid(const QXSiteXMLInfo& info, bool, DataBlock block) override {
        std::optional<pf::Data> found;
        {
            std::lock_guard lock(m);
            if (auto it = data.find(info.name); it != data.end()) found = it->second;
        }
        block(found);
    }
    std::mutex m;
    std::map<std::string, pf::Data> data;
    std::atomic<int> saves{0};
};

inline std::filesystem::path fixturesFolder() { return lunvex::test::sourceDir() / "tests/app/site/plugins/fixtures"; }

// Points LUNVEX_RESOURCES at a folder (the plug-in fixtures unless told) and puts it back after.
class ResourcesScope {
public:
    explicit ResourcesScope(const std::filesystem::path& folder = fixturesFolder()) {
        if (const char* old = getenv("LUNVEX_RESOURCES")) old_ = old;
        setenv("LUNVEX_RESOURCES", folder.c_str(), 1);
    }
    ~ResourcesScope() {
        if (old_) setenv("LUNVEX_RESOURCES", old_->c_str(), 1);
        else unsetenv("LUNVEX_RESOURCES");
    }
    ResourcesScope(const ResourcesScope&) = delete;
    ResourcesScope& operator=(const ResourcesScope&) = delete;

private:
    std::optional<std::string> old_;
};

// Sets the engine root the server stage asks, and clears it after.
class EngineRootScope {
public:
    explicit EngineRootScope(const std::string& root = "http://127.0.0.1:8124") {
        pf::UserDefaults::standard()->setObject(pf::Value(root), kQXWebStationBaseServerKey);
    }
    ~EngineRootScope() { pf::UserDefaults::standard()->setObject(pf::Value(), kQXWebStationBaseServerKey); }
    EngineRootScope(const EngineRootScope&) = delete;
    EngineRootScope& operator=(const EngineRootScope&) = delete;
};

}  // namespace lunvex::plug_test
