// ctest-labels: unit
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXEAggregate.h"
#include "app/sources/manager/RBRSSheaderItem.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/add/RBAddOptionRow.h"
#include "app/ui/sources/cells/RBSourceRowPicture.h"
#include "tests/support/TestSupport.h"

namespace lunvex::ui {

namespace {

using Choice = RBSourceRowPicture::Choice;
namespace fs = std::filesystem;

std::shared_ptr<RBSourceItem> feed(const std::optional<std::string>& icon) {
    auto record = std::make_shared<BTDBItem>();
    record->title = "feed";
    record->url = "http://127.0.0.1:9/feed.xml";
    record->icon = icon;
    return RBSourceItem::make(record);
}

// A resources folder of the test's own, with a picture, a folder and a link
// that leads out of it; the environment points back when it goes.
struct Resources {
    Resources() : root(lunvex::test::makeTempDir("res")), outside(lunvex::test::makeTempDir("outside")) {
        fs::create_directories(root / "siteicons");
        std::ofstream(root / "siteicons" / "siteicon.png") << "png";
        std::ofstream(outside / "secret.png") << "secret";
        fs::create_symlink(outside / "secret.png", root / "siteicons" / "link.png");
        fs::create_directory_symlink(outside, root / "out");
        if (const char* old = std::getenv("LUNVEX_RESOURCES")) before = old;
        setenv("LUNVEX_RESOURCES", root.c_str(), 1);
    }
    ~Resources() {
        if (before)
            setenv("LUNVEX_RESOURCES", before->c_str(), 1);
        else
            unsetenv("LUNVEX_RESOURCES");
    }
    fs::path root, outside;
    std::optional<std::string> before;
};

}  // namespace

TEST(RBSourceRowPictureResource, AddressesStayInsideTheApplicationsResources) {
    Resources res;
    const std::string icon = "/siteicons/siteicon.png";
    struct Case {
        const char* url;
        bool found;
        bool icon;
        std::string value;  // the icon name or the file's path below the root
    };
    const Case cases[] = {
        {"assets://rbarbutton_more", true, true, "rbarbutton_more-symbolic"},
        {"ASSETS://rbarbutton_more", true, true, "rbarbutton_more-symbolic"},
        {"assets://cellheader_add_source", true, true, "cellheader_add_source-symbolic"},
        {"assets://no_such_asset", false, false, ""},
        {"assets://", false, false, ""},
        {"assets://..", false, false, ""},
        {"assets://../icons/rbarbutton_more", false, false, ""},
        {"assets:///rbarbutton_more", false, false, ""},
        {"assets://scalable/actions/rbarbutton_more", false, false, ""},
        {"assets://rbarbutton_more\n", false, false, ""},
        {"bundle://siteicons/siteicon.png", true, false, icon},
        {"Bundle://siteicons/siteicon.png", true, false, icon},
        {"bundle://siteicons", false, false, ""},                        // a folder
        {"bundle://siteicons/none.png", false, false, ""},
        {"bundle://../outside/secret.png", false, false, ""},
        {"bundle://siteicons/../../outside/secret.png", false, false, ""},
        {"bundle://siteicons/../siteicons/siteicon.png", false, false, ""},  // no ".." at all
        {"bundle://./siteicons/siteicon.png", false, false, ""},
        {"bundle://siteicons//siteicon.png", false, false, ""},
        {"bundle:///etc/passwd", false, false, ""},
        {"bundle:////etc/passwd", false, false, ""},
        {"bundle://siteicons/link.png", false, false, ""},  // a link out of the folder
        {"bundle://out/secret.png", false, false, ""},      // a linked folder out of it
        {"bundle://%2e%2e/outside/secret.png", false, false, ""},  // taken as it stands, not decoded
        {"bundle://", false, false, ""},
        {"bundle:siteicons/siteicon.png", false, false, ""},
        {"http://127.0.0.1/siteicons/siteicon.png", false, false, ""},
        {"file:///etc/passwd", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto got = RBSourceRowPicture::resourceOf(c.url);
        ASSERT_EQ(got.has_value(), c.found);
        if (!got) continue;
        EXPECT_EQ(got->icon, c.icon);
        if (c.icon)
            EXPECT_EQ(got->value, c.value);
        else
            EXPECT_EQ(fs::path(got->value), fs::weakly_canonical(res.root.string() + c.value));
    }
}

TEST(RBSourceRowPictureChoice, TheCachedImageThenTheAddressThenTheStoredPictureThenTheSiteIcon) {
    Resources res;
    struct Case {
        const char* name;
        std::shared_ptr<RBRowProtocol> row;
        std::vector<Choice> order;
    };
    auto cached = feed(std::string("http://127.0.0.1:9/icon.png"));
    cached->setHeaderImageCache(pf::graphics::Image(2, 2, std::vector<std::uint8_t>(16, 200)));
    auto record = std::make_shared<QXEAggregate>();
    const Case cases[] = {
        {"cached image over its address", cached, {Choice::Cached}},
        {"remote icon", feed(std::string("https://127.0.0.1:9/icon.png")), {Choice::Remote}},
        {"no icon: stored, then the site's", feed(std::nullopt), {Choice::Stored, Choice::SiteIcon}},
        {"empty icon", feed(std::string()), {Choice::Stored, Choice::SiteIcon}},
        {"own asset", feed(std::string("assets://rbarbutton_more")), {Choice::Asset}},
        {"missing asset", feed(std::string("assets://no_such_asset")), {Choice::Stored, Choice::SiteIcon}},
        {"asset leaving its folder", feed(std::string("assets://../x")), {Choice::Stored, Choice::SiteIcon}},
        {"resource file", feed(std::string("bundle://siteicons/siteicon.png")), {Choice::Bundle}},
        {"resource leaving its folder", feed(std::string("bundle://../outside/secret.png")),
         {Choice::Stored, Choice::SiteIcon}},
        {"script address", feed(std::string("javascript:alert(1)")), {Choice::Stored, Choice::SiteIcon}},
        {"file outside the application", feed(std::string("file:///etc/passwd")), {Choice::Stored, Choice::SiteIcon}},
        {"folder", RBSourceAggregateItem::make(record), {Choice::Stored}},
        {"feeds list header row", RBRSSheaderItem::RSSSourceHeaderItems().front(), {Choice::Asset}},
        {"candidate without an icon", std::make_shared<RBAddOptionRow>(nullptr), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RBSourceRowPicture::choices(*c.row), c.order);
    }
}

TEST(RBSourceRowPictureChoice, AFailedAddressMovesTheFeedToItsOtherIconThenToItsSite) {
    auto f = feed(std::string("http://127.0.0.1:9/a.png"));
    f->item()->others = pf::Dictionary{{"other_icon", pf::Value(std::string("http://127.0.0.1:9/b.png"))}};
    EXPECT_EQ(f->headerImageUrl(), "http://127.0.0.1:9/a.png");
    EXPECT_FALSE(f->setHeaderInvalidImageURL("http://127.0.0.1:9/b.png")) << "not the current address";
    EXPECT_TRUE(f->setHeaderInvalidImageURL("http://127.0.0.1:9/a.png"));
    EXPECT_FALSE(f->setHeaderInvalidImageURL("http://127.0.0.1:9/a.png")) << "marked once";
    EXPECT_EQ(f->headerImageUrl(), "http://127.0.0.1:9/b.png");
    EXPECT_EQ(RBSourceRowPicture::choices(*f), std::vector<Choice>{Choice::Remote});
    EXPECT_TRUE(f->setHeaderInvalidImageURL("http://127.0.0.1:9/b.png"));
    EXPECT_EQ(f->headerImageUrl(), std::nullopt);
    EXPECT_EQ(RBSourceRowPicture::choices(*f), (std::vector<Choice>{Choice::Stored, Choice::SiteIcon}));
}

}  // namespace lunvex::ui
