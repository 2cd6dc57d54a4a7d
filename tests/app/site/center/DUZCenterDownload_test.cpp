// ctest-labels: unit asan
#include "app/site/center/DUZCenterDownload.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "foundation/files/Folders.h"

using lunvex::DUZCenterDownload;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
namespace fs = std::filesystem;

namespace {
namespace center_download_test_detail {

std::string cdtZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string path = (fs::path(pf::folders::tmpDir()) / "cdt.zip").string();
    fs::create_directories(pf::folders::tmpDir());
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, body] : entries) {
        auto* copy = static_cast<char*>(malloc(body.size() + 1));
        memcpy(copy, body.data(), body.size());
        zip_file_add(za, name.c_str(), zip_source_buffer(za, copy, body.size(), 1), ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace center_download_test_detail
}  // namespace

using namespace center_download_test_detail;

TEST(DUZCenterDownload, FileDownloadsKeepOnlySuccessfulAnswers) {
    LoopbackServer server;
    server.handle("/files/ok.bin", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "application/octet-stream"}};
        r.body = "payload";
        return r;
    });
    server.handle("/files/missing.bin", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.status = 404;
        r.body = "not here";
        return r;
    });
    auto center = std::make_shared<DUZCenterDownload>();
    struct Case {
        const char* path;
        bool ok;
    };
    for (const Case& c : {Case{"/files/ok.bin", true}, Case{"/files/missing.bin", false}}) {
        std::atomic<int> calls{0};
        bool ok = !c.ok;
        std::optional<std::string> path;
        std::optional<std::string> destination;
        center->downloadCommonFileWithURL(pf::URL::parse(server.url(c.path)), 10, {}, {},
                                          [&](const DUZCenterDownload::RequestPtr& r, const std::optional<std::string>& p, bool result,
                                              const std::optional<pf::Error>&) {
                                              ok = result;
                                              path = p;
                                              destination = r->latestDownloadDestinationPath();
                                              ++calls;
                                          });
        ASSERT_TRUE(waitFor([&] { return calls.load() > 0; }, 20)) << c.path;
        EXPECT_EQ(ok, c.ok) << c.path;
        EXPECT_EQ(path.has_value(), c.ok) << c.path;
        if (c.ok) {
            std::ifstream in(*path);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "payload");
        } else if (destination) {
            EXPECT_FALSE(fs::exists(*destination));
        }
        EXPECT_TRUE(waitFor([&] { return center->managedCount() == 0; }, 5));
        EXPECT_EQ(calls, 1);
    }
}

TEST(DUZCenterDownload, ZipArchivesUnpackIntoAPrivateFolderOrNotAtAll) {
    LoopbackServer server;
    std::string good = cdtZipBytes({{"a.txt", "A"}, {"dir/b.txt", "B"}});
    std::string bad = cdtZipBytes({{"ok.txt", "A"}, {"../escape.txt", "B"}});
    auto serve = [](std::string body) {
        return [body](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.headers = {{"Content-Type", "application/zip"}};
            r.body = body;
            return r;
        };
    };
    server.handle("/good.zip", serve(good));
    server.handle("/bad.zip", serve(bad));
    auto center = std::make_shared<DUZCenterDownload>();

    std::atomic<bool> done{false};
    std::optional<std::vector<std::string>> paths;
    center->downloadCommonZipFileToDataFileURL(pf::URL::parse(server.url("/good.zip")), {},
                                               [&](const DUZCenterDownload::RequestPtr&, const std::optional<std::vector<std::string>>& p,
                                                   bool, const std::optional<pf::Error>&) {
                                                   paths = p;
                                                   done = true;
                                                   return false;  // keep what was unpacked
                                               });
    ASSERT_TRUE(waitFor([&] { return done.load(); }, 20));
    ASSERT_TRUE(paths);
    ASSERT_EQ(paths->size(), 2u);
    EXPECT_EQ(fs::path((*paths)[0]).filename(), "a.txt");
    EXPECT_EQ(fs::path((*paths)[1]).filename(), "dir");
    EXPECT_TRUE(fs::exists((*paths)[0]));
    fs::remove_all(fs::path((*paths)[0]).parent_path());

    done = false;
    bool ok = true;
    paths.reset();
    center->downloadCommonZipFileToDataFileURL(pf::URL::parse(server.url("/bad.zip")), {},
                                               [&](const DUZCenterDownload::RequestPtr&, const std::optional<std::vector<std::string>>& p,
                                                   bool result, const std::optional<pf::Error>&) {
                                                   paths = p;
                                                   ok = result;
                                                   done = true;
                                                   return true;
                                               });
    ASSERT_TRUE(waitFor([&] { return done.load(); }, 20));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(paths);
}

TEST(DUZCenterDownload, TimeOutsAndRefusedResponses) {
    LoopbackServer server;
    server.handle("/d", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = "data";
        return r;
    });
    auto center = std::make_shared<DUZCenterDownload>();
    double seen0 = 0, seen75 = 0;
    std::atomic<int> calls{0};
    std::optional<pf::Data> got;
    center->downloadDataFromURL(pf::URL::parse(server.url("/d")), std::nullopt, 0, true, true,
                                [&](const DUZCenterDownload::RequestPtr& r) { seen0 = r->timeOutSeconds(); },
                                [](const DUZCenterDownload::RequestPtr&, const yw::QXURLResponse&) { return false; },
                                [&](const DUZCenterDownload::RequestPtr&, const std::optional<pf::Data>& d, const std::optional<pf::Error>&) {
                                    got = d;
                                    ++calls;
                                });
    center->downloadDataFromURL(pf::URL::parse(server.url("/d")), std::nullopt, 7.5, false, false,
                                [&](const DUZCenterDownload::RequestPtr& r) { seen75 = r->timeOutSeconds(); }, {}, {});
    EXPECT_DOUBLE_EQ(seen0, 20.0);
    EXPECT_DOUBLE_EQ(seen75, 7.5);
    ASSERT_TRUE(waitFor([&] { return calls.load() > 0; }, 20));
    EXPECT_FALSE(waitFor([&] { return calls.load() > 1; }, 0.3));
    EXPECT_TRUE(!got || got->empty());
    EXPECT_EQ(center->managedCount(), 0u);

    std::atomic<bool> nothing{false};
    EXPECT_FALSE(center->downloadDataFromURL(std::nullopt, 1, [&](const DUZCenterDownload::RequestPtr& r, const std::optional<pf::Data>&,
                                                               const std::optional<pf::Error>& e) { nothing = !r && !e; }));
    EXPECT_TRUE(nothing);
}
