// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/sources/manager/RBFirstLetter.h"
#include "app/sources/manager/RBRSSheaderItem.h"
#include "app/sources/manager/RBRelativeDate.h"
#include "foundation/date/Locale.h"

namespace lunvex {

TEST(RBRowBase, RowsStartEmptyAndStoreWhatTheyNeverAnswer) {
    auto row = std::make_shared<RBRowBase>();
    EXPECT_EQ(row->title(), "");
    EXPECT_EQ(row->subTitle(), "");
    EXPECT_FALSE(row->changedSelectorStr());
    int heard = 0;
    bool calledBack = false;
    row->addHeaderImageLoadBlock([&](const std::shared_ptr<RBRowBase>& r, const pf::ObjectPtr& second,
                                     const std::optional<pf::graphics::Image>& image) {
        calledBack = r == row && !second && !image;
    });
    EXPECT_TRUE(calledBack) << "at once, with no icon";
    row->addHeaderImageLoadBlock(nullptr);

    auto token = row->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange&) { ++heard; });
    row->setChangedSelectorStr(std::string("title"));
    row->setChangedSelectorStr(std::string("title"));
    EXPECT_EQ(heard, 2) << "once per set";
    row->removeObserver(token);

    auto rss = std::make_shared<RBRSSBase>();
    EXPECT_EQ(rss->dateDes(), "");
    EXPECT_EQ(rss->dbIdString(), "");
    rss->setIsGroup(true);
    rss->setBadgeValue(9);
    EXPECT_FALSE(rss->isGroup());
    EXPECT_EQ(rss->badgeValue(), 0);

    EXPECT_FALSE(rss->topDate());
    rss->setTop(false);
    EXPECT_FALSE(rss->topDate()) << "the current value stamps nothing";
    rss->setTop(true);
    ASSERT_TRUE(rss->topDate());
    EXPECT_TRUE(rss->isTop());
    rss->setTopDate(pf::Date{1});
    rss->setTop(false);
    EXPECT_GT(rss->topDate()->secondsSince1970, 1) << "clearing stamps it too";
}

TEST(RBRSSheaderItem, ThreeNewHeaderRowsInIdOrder) {
    auto first = RBRSSheaderItem::RSSSourceHeaderItems();
    auto second = RBRSSheaderItem::RSSSourceHeaderItems();
    ASSERT_EQ(first.size(), 3u);
    const char* ids[] = {"0", "1", "3"};
    const char* images[] = {"assets://cellheader_add_source", "assets://cellheader_add_agg",
                            "assets://cellheader_account"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i]->dbIdString(), ids[i]);
        EXPECT_EQ(first[i]->headerImageUrl(), std::optional<std::string>(images[i]));
        EXPECT_FALSE(first[i]->title().empty());
        EXPECT_NE(first[i], second[i]) << "new rows";
        EXPECT_EQ(first[i]->title(), second[i]->title()) << "with equal values";
    }
    EXPECT_FALSE(RBRSSheaderItem::RSSSourceInterestHeaderItems());

    std::vector<RBFirstLetter::Row> headers(first.rbegin(), first.rend());
    RBFirstLetter grouped({}, headers);
    ASSERT_EQ(grouped.outDataSource().size(), 1u);
    EXPECT_EQ(grouped.outDataSource()[0].second[0]->dbIdString(), "0") << "sorted by id";
}

TEST(RBRelativeDate, HowLongAgoInTheDefaultLocale) {
    const auto saved = pf::locale::defaultIdentifier();
    pf::locale::setDefaultIdentifier("en_US");
    const double now = 1'800'000'000;
    struct Case {
        std::optional<double> date;
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, ""},         {now - 10, "now"},          {now - 120, "2 minutes ago"},
        {now - 3 * 3600, "3 hours ago"}, {now - 86400, "1 day ago"}, {now - 14 * 86400, "2 weeks ago"},
        {now - 400 * 86400, "1 year ago"}, {now + 2 * 3600, "in 2 hours"},
    };
    for (const auto& c : cases) EXPECT_EQ(RBRelativeDate::text(c.date, now), c.text);
    pf::locale::setDefaultIdentifier("zh_CN");
    EXPECT_EQ(RBRelativeDate::text(now - 3 * 3600, now), "3小时前");
    pf::locale::setDefaultIdentifier(saved);
}

}  // namespace lunvex
