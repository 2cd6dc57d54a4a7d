// ctest-labels: unit
#include "app/shell/share/QXSShareCenter.h"

#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/defaults/UserDefaults.h"

namespace QXSShareCenter_test_detail {

using lunvex::shell::QXSShareCenter;
using lunvex::shell::ShareItem;

pf::Data shareCenterPng(int w, int h) {
    auto pixbuf = Gdk::Pixbuf::create(Gdk::Colorspace::RGB, false, 8, w, h);
    pixbuf->fill(0x336699ff);
    gchar* buffer = nullptr;
    gsize size = 0;
    pixbuf->save_to_buffer(buffer, size, "png");
    pf::Data data;
    data.assign(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    g_free(buffer);
    return data;
}

struct CenterReported {
    int calls = 0;
    bool failed = false, finished = false;
    std::optional<std::string> message;
};

}  // namespace QXSShareCenter_test_detail
using namespace QXSShareCenter_test_detail;

TEST(QXSShareCenter, ItemsAreTextImagesURLThenData) {
    pf::Data image{1, 2}, data{3};
    auto items = QXSShareCenter::shareItems("Title", "https://example.com/a", {image}, data);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, ShareItem::Kind::Text);
    EXPECT_EQ(items[0].text, "Title for RSS Zaraza Lunvex");
    EXPECT_EQ(items[1].kind, ShareItem::Kind::Image);
    EXPECT_EQ(items[2].kind, ShareItem::Kind::URL);
    EXPECT_EQ(items[2].text, "https://example.com/a");
    EXPECT_EQ(items[3].kind, ShareItem::Kind::Data);
    auto bare = QXSShareCenter::shareItems(std::nullopt, std::nullopt, {}, std::nullopt);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].text, "RSS Zaraza Lunvex");
}

TEST(QXSShareCenter, OutcomesAndTheirReport) {
    struct Case {
        const char* name;
        std::optional<std::string> activity;
        bool completed;
        std::optional<pf::Error> error;
        bool failed;
        std::optional<std::string> message;
        bool finished;
    };
    const auto ok = yw::localized("操作成功");
    const Case cases[] = {
        {"closed without a choice", std::nullopt, false, std::nullopt, true, std::nullopt, true},
        {"activity completed", "copy", true, std::nullopt, false, ok, true},
        {"activity cancelled inside", "save", false, std::nullopt, false, ok, false},
        {"activity failed", "mail", true, pf::Error::make("D", 1, "no mail program"), true, "no mail program", true},
    };
    auto defaults = pf::UserDefaults::standard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults->setObject(pf::Value("https://example.com/x"), lunvex::shell::kLastShareURLKey);
        std::vector<std::string> shown;
        QXSShareCenter::messagePresenter() = [&](const std::string& text, double) { shown.push_back(text); };
        CenterReported r;
        QXSShareCenter::finish(QXSShareCenter::outcome(c.activity, c.completed, c.error),
                               [&](bool failed, std::optional<std::string> message, bool finished) {
                                   ++r.calls;
                                   r.failed = failed, r.message = message, r.finished = finished;
                               },
                               true, 320);
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.finished, c.finished);
        EXPECT_EQ(shown.size(), c.finished && c.message ? 1u : 0u);
        EXPECT_EQ(QXSShareCenter::LastShareURL().has_value(), !c.finished);
    }
    // No result message asked for: nothing shown.
    std::vector<std::string> shown;
    QXSShareCenter::messagePresenter() = [&](const std::string& text, double) { shown.push_back(text); };
    QXSShareCenter::finish(QXSShareCenter::outcome("copy", true, std::nullopt), nullptr, false, 0);
    EXPECT_TRUE(shown.empty());
}

TEST(QXSShareCenter, ImagesAreScaledToFit) {
    Gtk::init_gtkmm_internals();  // the pixbuf wrappers; no display needed
    struct Case {
        double w, h, tw, th;
    };
    const Case cases[] = {{1242, 2208, 1242, 2208}, {2484, 2208, 1242, 1104}, {1000, 4416, 500, 2208},
                          {3000, 1000, 1242, 414}};
    for (const auto& c : cases) {
        auto s = QXSShareCenter::fittedImageSize(c.w, c.h);
        EXPECT_DOUBLE_EQ(s.width, c.tw) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.height, c.th) << c.w << "x" << c.h;
    }
    QXSShareCenter center;
    auto small = center.compressImageWithDada(shareCenterPng(100, 50));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->get_width(), 100);
    auto big = center.compressImageWithDada(shareCenterPng(3000, 1000));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->get_width(), 1242);
    EXPECT_EQ(big->get_height(), 414);
    EXPECT_FALSE(center.compressImageWithDada(pf::Data{1, 2, 3}));
}
