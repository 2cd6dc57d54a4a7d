#pragma once
// A "sites.sqlite" feed directory, a source manager over its own news
// database, and a presenter that records what the add screens show and
// answers with scripted choices.
#include "tests/app/ui/sources/SiteIconsOffline.h"
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../../site/sitedb/SiteDbTestSupport.h"
#include "../../../sources/manager/SourceManagerTestSupport.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "app/ui/sources/add/RBAddPresenter.h"
#include "foundation/sql/Database.h"

namespace lunvex::add_test {

// Directory rows: two matches for "example.com" (one at the plain https
// address), one for "news", a disabled one and one whose icon tries to
// leave the icon folder.
inline constexpr const char* kAddDirectoryRows =
    "insert into version values (3);"
    "insert into RSS_Channel values ('c1', 'News');"
    "insert into RSS_Channel values ('c2', 'Tech');"
    "insert into RSS_RSite (idx, url, name, icon, channel, rcd, desc, disable, conftype) values"
    " (1, 'https://example.com/feed.xml', 'Example Daily', 'ex.png', 'c1', 0, 'daily', 0, NULL);"
    "insert into RSS_RSite (idx, url, name, icon, channel, rcd, desc, disable, conftype) values"
    " (2, 'https://blog.example.com/atom', 'Example Blog', '../../etc/passwd', 'c2', 0, 'blog', 0, 10);"
    "insert into RSS_RSite (idx, url, name, icon, channel, rcd, desc, disable) values"
    " (3, 'https://news.example.org/rss', 'Morning News', 'http://news.example.org/i.png', 'c1', 0, 'news', 0);"
    "insert into RSS_RSite (idx, url, name, channel, rcd, desc, disable) values"
    " (4, 'https://hidden.example.com/rss', 'Hidden example.com', 'c1', 0, 'off', 1);"
    "insert into RSS_RSite (idx, url, name, channel, rcd, desc, disable) values"
    " (5, 'https://exact.example.net/feed', 'Exact', 'c2', 0, 'exact', 0);"
    "insert into RSS_Top values (1);"
    "insert into RSS_Top values (3);";

inline std::shared_ptr<QXEgConfigure> openSiteDB(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const std::string shipped = (dir / "sites.sqlite").string();
    {
        auto db = pf::sql::Database::open(shipped);
        EXPECT_TRUE(db && db->executeScript(site_db_test::kSiteDbSchema) && db->executeScript(kAddDirectoryRows));
    }
    auto c = std::make_shared<QXEgConfigure>(QXEgConfigure::Paths{shipped, (dir / "sitesdb").string()});
    EXPECT_TRUE(c->openDB());
    c->setEnableSitesProvider([] { return false; });
    return c;
}

struct RecordingPresenter : RBAddPresenter {
    mutable std::mutex m;
    std::vector<std::pair<RBToastKind, std::string>> toasts;
    std::vector<std::vector<std::string>> sheets;
    long sheetAnswer = 0;
    std::vector<std::pair<std::string, std::string>> confirms;
    bool confirmAnswer = false;
    std::shared_ptr<RBSourceAggregateItem> folder;
    bool folderCancelled = false;
    int pickerDismissed = 0;
    std::optional<std::string> input;
    std::vector<std::string> inputs;
    int touchesOff = 0, touchesOn = 0;
    std::vector<std::pair<std::shared_ptr<RBSourceItem>, std::shared_ptr<RBAddOption>>> details;

    void toast(RBToastKind kind, const std::string& text) override {
        std::lock_guard g(m);
        toasts.emplace_back(kind, text);
    }
    void actionSheet(const std::vector<std::string>& titles, std::function<void(long)> tapped) override {
        sheets.push_back(titles);
        tapped(sheetAnswer);
    }
    void confirm(const std::string& title, const std::string& message, const std::string&,
                 std::function<void(bool)> answer) override {
        confirms.emplace_back(title, message);
        answer(confirmAnswer);
    }
    void selectInterestClip(FolderPicked picked) override {
        picked(folder, folderCancelled, [this](bool) { ++pickerDismissed; });
    }
    void inputText(const std::string& title, std::function<void(std::optional<std::string>)> answer) override {
        inputs.push_back(title);
        answer(input);
    }
    void setUserInteractionEnabled(bool enabled) override { ++(enabled ? touchesOn : touchesOff); }
    void openSourceDetail(const std::shared_ptr<RBSourceItem>& source,
                          const std::shared_ptr<RBAddOption>& option) override {
        details.emplace_back(source, option);
    }
    std::size_t toastCount() const {
        std::lock_guard g(m);
        return toasts.size();
    }
    std::pair<RBToastKind, std::string> lastToast() const {
        std::lock_guard g(m);
        return toasts.empty() ? std::pair<RBToastKind, std::string>{RBToastKind::Information, ""} : toasts.back();
    }
};

}  // namespace lunvex::add_test
