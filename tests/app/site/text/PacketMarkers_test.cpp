// ctest-labels: unit asan
#include "app/site/text/PacketMarkers.h"

#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/text/ContentPackets.h"
#include "app/site/text/PacketScanner.h"

namespace {
namespace packet_markers_test_detail {
struct Result {
    std::string cleaned;
    yw::QXEGRangePtr tree;
};
Result quotes(const std::string& text) {
    Result r;
    r.cleaned = lunvex::filterQuotePacks(text, [&](const std::string&, const std::optional<std::string>&, const yw::QXEGRangePtr& node,
                                                   std::int64_t, bool) { r.tree = node; });
    return r;
}
std::string piece(const std::string& text, const yw::QXEGRangePtr& n) {
    return pf::text::substring(text, n->range().location, n->range().length);
}

TEST(PacketMarkers, TextWithoutMarkersStillYieldsTheOuterNode) {
    auto r = quotes("plain text");
    EXPECT_EQ(r.cleaned, "plain text");
    ASSERT_TRUE(r.tree);
    EXPECT_EQ(r.tree->range(), (pf::Range{0, 10}));
    EXPECT_EQ(r.tree->deep(), 0);
    EXPECT_EQ(r.tree->type(), 0);
    EXPECT_FALSE(r.tree->parent());
    EXPECT_EQ(r.tree->useInfo().get("out").asString(), "plain text");
    EXPECT_EQ(r.tree->useInfo().get("src").asString(), "plain text");
    EXPECT_EQ(r.tree->useInfo().get("uuid").asString(), yw::md5Hash("plain text"));
}

TEST(PacketMarkers, NestedQuotesInnermostFirstAndCaseInsensitive) {
    // The inner quote's start marker is written in capitals.
    std::string text = "A{qt{_outer {QT{_inner_}qt} tail_}qt}B";
    auto r = quotes(text);
    EXPECT_EQ(r.cleaned, "Aouter inner\n tail\nB");
    ASSERT_TRUE(r.tree);
    ASSERT_TRUE(r.tree->subRanges());
    ASSERT_EQ(r.tree->subRanges()->size(), 1u);
    auto outer = r.tree->subRanges()->front();
    EXPECT_EQ(outer->type(), yw::QXEGRange::kPack);
    EXPECT_EQ(outer->deep(), 1);
    EXPECT_EQ(piece(r.cleaned, outer), "outer inner\n tail\n");
    ASSERT_TRUE(outer->subRanges());
    auto inner = outer->subRanges()->front();
    EXPECT_EQ(inner->parent(), outer);
    EXPECT_EQ(inner->deep(), 2);
    EXPECT_EQ(piece(r.cleaned, inner), "inner\n");
}

TEST(PacketMarkers, PacketsInsideQuotes) {
    std::string link = lunvex::qxePacketString("{\"a\":20,\"t\":\"the_link\"}");
    std::string image = lunvex::qxePacketString("{\"a\":0,\"u\":\"http://i/x.png\"}");
    std::string text = "{qt{_see " + link + " and " + image + "_}qt}after";
    auto r = quotes(text);
    EXPECT_EQ(r.cleaned, "see the_link and \xEF\xBF\xBC\nafter");
    auto quote = r.tree->subRanges()->front();
    ASSERT_TRUE(quote->subRanges());
    ASSERT_EQ(quote->subRanges()->size(), 2u);
    auto first = (*quote->subRanges())[0];
    auto second = (*quote->subRanges())[1];
    EXPECT_EQ(first->type(), yw::QXEGRange::kPacket);
    EXPECT_EQ(piece(r.cleaned, first), "the_link");
    EXPECT_EQ(first->useInfo().get("text").asString(), link);
    EXPECT_EQ(piece(r.cleaned, second), "\xEF\xBF\xBC");
    EXPECT_EQ(piece(r.cleaned, quote), "see the_link and \xEF\xBF\xBC\n");
}

TEST(PacketMarkers, StrayEndMarkerEndsTheSearchAndFinderReports) {
    // An end marker without a start before it ends the search: nothing after it is examined.
    std::u16string stray = u"x]]a[[b]]";
    int found = 0, finished = 0;
    lunvex::_qxe_FinderPacketStart(stray, u"[[", u"]]", {0, 9}, [&](const lunvex::QXEFinderReport& rep) {
        found += rep.found;
        finished += rep.finished;
        return rep.searchRange;
    });
    EXPECT_EQ(found, 0);
    EXPECT_EQ(finished, 1);
    std::u16string t = u"a[[b]]c[[d]]";
    std::vector<pf::Range> contents;
    lunvex::_qxe_FinderPacketStart(t, u"[[", u"]]", {0, static_cast<std::int64_t>(t.size())}, [&](const lunvex::QXEFinderReport& rep) {
        if (rep.found) contents.push_back(rep.contentRange);
        return rep.searchRange;
    });
    EXPECT_EQ(contents, (std::vector<pf::Range>{{3, 1}, {9, 1}}));
    int reports = 0;
    lunvex::_qxe_FinderFirstPackStart(t, u"[[", u"]]", {0, static_cast<std::int64_t>(t.size())},
                                      [&](const lunvex::QXEFinderReport&) { ++reports; });
    EXPECT_EQ(reports, 1);
    // An empty marker leaves the text alone.
    EXPECT_EQ(lunvex::packStart("abc", "", "]", std::nullopt, std::nullopt, true, {0, 3}, nullptr, nullptr), "abc");
}

TEST(PacketMarkers, DeepNestingIsBounded) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "{qt{_";
    text += "x";
    for (int i = 0; i < 5000; ++i) text += "_}qt}";
    auto r = quotes(text);
    ASSERT_TRUE(r.tree);
    r.tree->resetMaxDeep();
    EXPECT_LE(r.tree->maxDeep(), static_cast<std::int64_t>(lunvex::kMaxPacketNesting) + 1);
}

}  // namespace packet_markers_test_detail
}  // namespace
