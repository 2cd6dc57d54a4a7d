// ctest-labels: gui
#include "app/ui/sources/cells/RBSourceRowPicture.h"

#include <adwaita.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/QXEAggregate.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/DUZCenterIcons.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/images/QXImageLoader.h"
#include "app/ui/images/UIImageViewWebImage.h"
#include "app/ui/sources/cells/RBSourceRowParts.h"
#include "foundation/files/Folders.h"
#include "tests/app/ui/sources/SiteIconsOffline.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "ui/test/UITest.h"

namespace lunvex::ui {

using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

namespace {

std::string pngOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16 * 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
    auto data = pf::graphics::Image(16, 16, std::move(rgba)).encode(pf::graphics::ImageFormat::Png);
    return std::string(data.begin(), data.end());
}

LoopbackServer::Response png(const std::string& body, int delayMs = 0) {
    LoopbackServer::Response r;
    r.headers = {{"Content-Type", "image/png"}};
    r.body = body;
    r.delayMs = delayMs;
    return r;
}

RBRssPtr feedWithIcon(const std::string& title, const std::optional<std::string>& icon) {
    auto record = std::make_shared<BTDBItem>();
    record->title = title;
    record->url = "http://127.0.0.1/" + title + ".xml";
    record->icon = icon;
    return RBSourceItem::make(record);
}

// Pixels of the snapshot that are mostly the given channel.
int pixelsOf(const pf::ui::test::Pixels& pixels, int channel) {
    int n = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const auto c = pixels.colorAt(x, y);
            const double v[3] = {c.red(), c.green(), c.blue()};
            bool hit = v[channel] > 0.8;
            for (int k = 0; k < 3; ++k)
                if (k != channel && v[k] > 0.2) hit = false;
            n += hit;
        }
    return n;
}

struct RowWindow {
    RowWindow() {
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
        box->set_size_request(-1, 64);
        RBBuildSourceRow(parts, *box, {});
        window.set_default_size(320, 64);
        window.set_child(*box);
        window.present();
    }
    ~RowWindow() { window.unset_child(); }
    pf::ui::test::Pixels snap(const std::string& name) {
        return pf::ui::test::snapshotWidget(window.gobj(), ::testing::TempDir() + name);
    }
    Gtk::Window window;
    RBSourceRowParts parts;
};

}  // namespace

TEST(RBSourceRowPictureGui, AFeedRowShowsTheIconItsRecordNamesAndLetsItGoWhenRecycled) {
    auto app = Gtk::Application::create("app.lunvex.rowpicture", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    QXImageLoader::shared().clearDisk();
    QXImageLoader::shared().clearMemory();
    LoopbackServer server;
    const auto red = pngOf(230, 0, 0), green = pngOf(0, 230, 0);
    server.handle("/red.png", [&](const LoopbackServer::Request&) { return png(red); });
    server.handle("/slow-blue.png", [&](const LoopbackServer::Request&) { return png(pngOf(0, 0, 230), 400); });
    server.handle("/green.png", [&](const LoopbackServer::Request&) { return png(green); });
    server.handle("/broken.png", [&](const LoopbackServer::Request&) { return png("not a picture"); });

    RowWindow row;
    auto feed = feedWithIcon("red", server.url("/red.png"));
    EXPECT_EQ(feed->headerImageUrl(), server.url("/red.png"));
    RBShowSourceRowPicture(row.parts, feed);
    EXPECT_EQ(row.parts.picture->url(), server.url("/red.png"));
    EXPECT_FALSE(row.parts.picture->showsImage()) << "the theme icon shows while the load runs";
    ASSERT_TRUE(waitFor([&] { return row.parts.picture->showsImage(); }, 20));
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = row.snap("row-picture-red.png");
        return !pixels.isEmpty() && pixelsOf(pixels, 0) >= 32 * 32 / 2;
    }, 20)) << pixelsOf(pixels, 0);

    // Showing the same feed again (a content change) loads nothing more.
    RBShowSourceRowPicture(row.parts, feed);
    EXPECT_TRUE(row.parts.picture->showsImage());
    EXPECT_EQ(server.hits("/red.png"), 1);

    // Recycled while a slow load runs, then bound to another feed: the late
    // answer of the first load never reaches the row.
    RBShowSourceRowPicture(row.parts, feedWithIcon("blue", server.url("/slow-blue.png")));
    RBReleaseSourceRow(row.parts);
    EXPECT_FALSE(row.parts.picture->showsImage());
    EXPECT_TRUE(row.parts.picture->url().empty());
    RBShowSourceRowPicture(row.parts, feedWithIcon("green", server.url("/green.png")));
    ASSERT_TRUE(waitFor([&] { return row.parts.picture->showsImage(); }, 20));
    bool slowDone = false;
    // (The cancelled load may never have asked; this one answers after it would have.)
    QXImageLoader::shared().load(server.url("/slow-blue.png"), kQXImageScaledOptions, {}, nullptr,
                                 [&](const QXImageLoadResult&) { slowDone = true; });
    ASSERT_TRUE(waitFor([&] { return slowDone; }, 20));
    ASSERT_TRUE(waitFor([&] {
        pixels = row.snap("row-picture-green.png");
        return !pixels.isEmpty() && pixelsOf(pixels, 1) >= 32 * 32 / 2;
    }, 20));
    EXPECT_EQ(pixelsOf(pixels, 2), 0) << "the recycled load's picture showed";
    EXPECT_EQ(row.parts.picture->url(), server.url("/green.png"));

    // No icon, an address the loader does not read, or a broken picture: the theme icon.
    for (const auto& icon : std::vector<std::optional<std::string>>{
             std::nullopt, std::string("assets://add_icon"), std::string("javascript:alert(1)"),
             server.url("/broken.png")}) {
        auto plain = feedWithIcon("plain", icon);
        RBShowSourceRowPicture(row.parts, plain);
        if (icon && *icon == server.url("/broken.png")) {
            ASSERT_TRUE(waitFor([&] { return server.hits("/broken.png") == 1; }, 20));
        }
        EXPECT_FALSE(row.parts.picture->showsImage()) << icon.value_or("none");
        EXPECT_EQ(row.parts.icon->get_storage_type(), Gtk::Image::Type::ICON_NAME) << icon.value_or("none");
        EXPECT_EQ(row.parts.icon->get_icon_name(), "application-rss+xml-symbolic");
    }
}

TEST(RBSourceRowPictureGui, AFolderRowShowsItsStoredIconReadOffTheMainThread) {
    auto app = Gtk::Application::create("app.lunvex.rowfolder", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    RowWindow row;
    auto record = std::make_shared<QXEAggregate>();
    record->name = "Folder";
    const auto bytes = pngOf(0, 230, 0);
    record->iconData = pf::Data(std::string_view(bytes));
    auto folder = RBSourceAggregateItem::make(record);
    RBShowSourceRowPicture(row.parts, folder);
    EXPECT_EQ(row.parts.icon->get_icon_name(), "folder-symbolic") << "the theme icon until the picture is read";
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = row.snap("row-picture-folder.png");
        return row.parts.picture->showsImage() && pixelsOf(pixels, 1) >= 32 * 32 / 2;
    }, 20));
    // Once read, the folder keeps it: the next binding shows it at once.
    RBReleaseSourceRow(row.parts);
    RBShowSourceRowPicture(row.parts, folder);
    EXPECT_TRUE(row.parts.picture->showsImage());

    // A folder without a picture keeps the theme icon.
    RBShowSourceRowPicture(row.parts, RBSourceAggregateItem::make(std::make_shared<QXEAggregate>()));
    EXPECT_FALSE(row.parts.picture->showsImage());
    EXPECT_EQ(row.parts.icon->get_icon_name(), "folder-symbolic");
}

TEST(RBSourceRowPictureGui, AFeedWithoutAnIconShowsItsSitesAndALateSiteIconSkipsARecycledRow) {
    auto app = Gtk::Application::create("app.lunvex.rowsiteicon", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    DUZCenter::shared().resetCachesForTesting();
    resetIconSearchesForTesting();
    lunvex::test::SiteIconsOnline online;
    QXImageLoader::shared().clearMemory();
    LoopbackServer green, blue;
    for (auto* server : {&green, &blue})
        server->handle("/", [](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.headers = {{"Content-Type", "text/html"}};
            r.body = "<html><head></head></html>";
            return r;
        });
    const auto greenIcon = pngOf(0, 230, 0), blueIcon = pngOf(0, 0, 230), redIcon = pngOf(230, 0, 0);
    green.handle("/favicon.ico", [&](const LoopbackServer::Request&) { return png(greenIcon); });
    blue.handle("/favicon.ico", [&](const LoopbackServer::Request&) { return png(blueIcon, 500); });
    blue.handle("/red.png", [&](const LoopbackServer::Request&) { return png(redIcon); });
    auto feedAt = [](const LoopbackServer& server) {
        auto record = std::make_shared<BTDBItem>();
        record->title = "site";
        record->url = server.url("/feed.xml");
        return RBSourceItem::make(record);
    };

    RowWindow row;
    auto feed = feedAt(green);
    RBShowSourceRowPicture(row.parts, feed);
    EXPECT_FALSE(row.parts.picture->showsImage());
    pf::ui::test::Pixels pixels;
    ASSERT_TRUE(waitFor([&] {
        pixels = row.snap("row-picture-site.png");
        return row.parts.picture->showsImage() && pixelsOf(pixels, 1) >= 32 * 32 / 2;
    }, 20)) << pixelsOf(pixels, 1);
    EXPECT_EQ(green.hits("/favicon.ico"), 1);
    ASSERT_TRUE(feed->hImageCache()) << "the feed keeps the icon it found";

    // The slow site's lookup is overtaken: the row is recycled for a feed
    // with an icon of its own, and the late site icon does not replace it.
    auto slow = feedAt(blue);
    RBShowSourceRowPicture(row.parts, slow);
    ASSERT_TRUE(waitFor([&] { return blue.hits("/") + blue.hits("/favicon.ico") > 0; }, 20)) << "the site lookup started";
    RBReleaseSourceRow(row.parts);
    RBShowSourceRowPicture(row.parts, feedWithIcon("red", blue.url("/red.png")));
    ASSERT_TRUE(waitFor([&] { return slow->hImageCache().has_value(); }, 20));
    waitFor([] { return false; }, 0.2);
    ASSERT_TRUE(waitFor([&] {
        pixels = row.snap("row-picture-recycled.png");
        return pixelsOf(pixels, 0) >= 32 * 32 / 2;
    }, 20));
    EXPECT_EQ(pixelsOf(pixels, 2), 0) << "the late site icon showed in a recycled row";

    // The application's own icon and resource file.
    auto asset = feedWithIcon("asset", std::string("assets://rbarbutton_more"));
    RBShowSourceRowPicture(row.parts, asset);
    EXPECT_EQ(row.parts.icon->get_icon_name(), "rbarbutton_more-symbolic");
    EXPECT_TRUE(row.parts.picture->showsImage());
    RBShowSourceRowPicture(row.parts, feedWithIcon("bundle", std::string("bundle://siteicons/siteicon.png")));
    ASSERT_TRUE(waitFor([&] { return row.parts.picture->showsImage(); }, 20));
    EXPECT_EQ(row.parts.icon->get_storage_type(), Gtk::Image::Type::PAINTABLE);
}

TEST(RBSourceRowPicture, OnlyWebAndFileAddressesAreLoaded) {
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1/a.png", true}, {"https://example.com/i.ico", true}, {"file:///etc/i.png", false},
        {"assets://add", false},          {"bundle://i.png", false},           {"javascript:x", false},
        {"", false},                      {"not a url", false},
    };
    for (const auto& [url, loadable] : cases) EXPECT_EQ(RBSourceRowPicture::loadable(url), loadable) << url;
    // Files: inside the application's folders only, also when the path climbs out.
    const std::string library = pf::folders::libraryDir(), caches = pf::folders::cachesDir();
    EXPECT_TRUE(RBSourceRowPicture::loadable("file://" + library + "/icons/a.png"));
    EXPECT_TRUE(RBSourceRowPicture::loadable("file://" + caches + "/a.png"));
    EXPECT_FALSE(RBSourceRowPicture::loadable("file://" + library + "/../../x.png"));
    EXPECT_FALSE(RBSourceRowPicture::loadable("file://" + library));
}

}  // namespace lunvex::ui
