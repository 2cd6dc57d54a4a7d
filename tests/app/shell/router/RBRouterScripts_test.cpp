// ctest-labels: gui
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/offline/scripts/QXEItOfflineScript.h"
#include "app/shell/router/RBRouter.h"
#include "app/site/plugins/DUZUtils.h"

namespace {
namespace rb_router_scripts_test_detail {

using lunvex::shell::RBRouter;
namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Answers each question from a list and records what was asked.
struct Questions {
    std::vector<bool> answers;
    std::vector<std::string> asked;
    Questions() {
        RBRouter::scriptConfirm = [this](const std::string& title, const std::string& message,
                                         std::function<void(bool)> answer) {
            asked.push_back(title + " | " + message);
            const bool yes = asked.size() <= answers.size() && answers[asked.size() - 1];
            answer(yes);
        };
    }
    ~Questions() { RBRouter::scriptConfirm = nullptr; }
};

// A site-script link asks first with host and name and fetches nothing when
// refused; accepted, the file lands in the patch folder; an existing one is
// replaced only after a second yes; names that could leave the folder,
// other kinds of file and plain http elsewhere are refused at once.
TEST(RBRouterScripts, SiteScriptsAreWrittenOnlyAfterConsentAndStayInTheirFolder) {
    lunvex::test::LoopbackServer server;
    int fetches = 0;
    std::string body = "<site>one</site>";
    server.handle("/*", [&](const lunvex::test::LoopbackServer::Request&) {
        ++fetches;
        return lunvex::test::LoopbackServer::Response{200, {}, body};
    });
    const fs::path folder = lunvex::DUZUtils::AppDocLocalPatchFolder();
    const fs::path file = folder / "x.xml";
    fs::remove(file);
    auto link = [&](const std::string& path) { return "feed://dscript?url=" + server.url(path); };
    auto run = [&](const std::string& l) {
        std::optional<bool> saved;
        const bool taken = RBRouter::RouterToInstallScript(*pf::URL::parse(l), "dscript",
                                                          [&](bool s) { saved = s; });
        if (taken) lunvex::test::waitFor([&] { return saved.has_value(); }, 10);
        return std::make_pair(taken, saved);
    };

    {
        Questions q;  // no
        const auto [taken, saved] = run(link("/x.xml"));
        EXPECT_TRUE(taken);
        EXPECT_EQ(saved, std::optional<bool>(false));
        ASSERT_EQ(q.asked.size(), 1u);
        EXPECT_NE(q.asked[0].find("127.0.0.1"), std::string::npos) << q.asked[0];
        EXPECT_NE(q.asked[0].find("x.xml"), std::string::npos) << q.asked[0];
        EXPECT_EQ(fetches, 0) << "nothing is fetched before the yes";
        EXPECT_FALSE(fs::exists(file));
    }
    {
        Questions q;
        q.answers = {true};
        const auto [taken, saved] = run(link("/x.xml"));
        EXPECT_TRUE(taken);
        EXPECT_EQ(saved, std::optional<bool>(true));
        EXPECT_EQ(fetches, 1);
        EXPECT_EQ(readFile(file), "<site>one</site>");
    }
    body = "<site>two</site>";
    {
        Questions q;
        q.answers = {true, false};  // yes to the link, no to the replacement
        const auto [taken, saved] = run(link("/x.xml"));
        EXPECT_EQ(saved, std::optional<bool>(false));
        EXPECT_EQ(q.asked.size(), 2u);
        EXPECT_EQ(readFile(file), "<site>one</site>");
    }
    {
        Questions q;
        q.answers = {true, true};
        const auto [taken, saved] = run(link("/x.xml"));
        EXPECT_EQ(saved, std::optional<bool>(true));
        EXPECT_EQ(readFile(file), "<site>two</site>");
    }
    {
        Questions q;
        q.answers = {true, true};
        const int before = fetches;
        for (const char* path : {"/%2E%2E%2Fx.xml", "/..%2Fx.xml", "/.hidden.xml", "/x.json", "/"}) {
            SCOPED_TRACE(path);
            EXPECT_FALSE(run(link(path)).first);
        }
        // Plain http to another machine, and no "url" at all.
        EXPECT_FALSE(run("feed://dscript?url=http://192.0.2.1/x.xml").first);
        EXPECT_FALSE(run("feed://dscript").first);
        EXPECT_TRUE(q.asked.empty());
        EXPECT_EQ(fetches, before);
        EXPECT_FALSE(fs::exists(folder.parent_path() / "x.xml"));
    }
    // The feed-URL route takes the same road.
    {
        Questions q;
        EXPECT_TRUE(RBRouter::RouterToFeedSubscribeURL(pf::URL::parse(link("/y.xml"))));
        EXPECT_EQ(q.asked.size(), 1u);
        EXPECT_FALSE(fs::exists(folder / "y.xml"));
    }
}

// An offline-script link saves only a script-shaped JSON object, in the
// offline script folder.
TEST(RBRouterScripts, OfflineScriptsKeepTheirShape) {
    lunvex::test::LoopbackServer server;
    server.handle("/bad.json", [](const lunvex::test::LoopbackServer::Request&) {
        return lunvex::test::LoopbackServer::Response{200, {}, "[1, 2]"};
    });
    server.handle("/missing.json", [](const lunvex::test::LoopbackServer::Request&) {
        return lunvex::test::LoopbackServer::Response{404, {}, "no"};
    });
    Questions q;
    q.answers = {true, true};
    for (const char* path : {"/bad.json", "/missing.json"}) {
        SCOPED_TRACE(path);
        std::optional<bool> saved;
        ASSERT_TRUE(RBRouter::RouterToInstallScript(*pf::URL::parse("feed://olscript?url=" + server.url(path)),
                                                    "olscript", [&](bool s) { saved = s; }));
        lunvex::test::waitFor([&] { return saved.has_value(); }, 10);
        EXPECT_EQ(saved, std::optional<bool>(false));
    }
    EXPECT_FALSE(lunvex::QXEItOfflineScript::UserOfflineScriptExist("bad"));
    EXPECT_FALSE(RBRouter::RouterToInstallScript(*pf::URL::parse("feed://olscript?url=" + server.url("/a.xml")),
                                                 "olscript"));
}

}  // namespace rb_router_scripts_test_detail
}  // namespace
