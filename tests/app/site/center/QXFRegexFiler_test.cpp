// ctest-labels: unit
#include "app/site/center/QXFRegexFiler.h"

#include <gtest/gtest.h>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

using lunvex::QXFRegexFiler;

namespace {
namespace regex_filer_test_detail {

struct FilterCase {
    const char* what;
    std::int64_t type;
    std::optional<std::string> domain;
    std::vector<std::string> domains;
    std::vector<std::string> urls;
    std::optional<std::string> url;
    std::optional<std::string> main;
    bool caught;
};

std::shared_ptr<QXFRegexFiler> filterOf(const FilterCase& c) {
    auto f = std::make_shared<QXFRegexFiler>();
    f->rfType = c.type;
    f->domainRegx = c.domain;
    for (const auto& d : c.domains) f->domainRegxs().push_back(pf::Value(d));
    for (const auto& u : c.urls) f->furlRegxs().push_back(pf::Value(u));
    return f;
}

std::optional<pf::URL> urlOf(const std::optional<std::string>& s) { return s ? pf::URL::parse(*s) : std::nullopt; }

std::shared_ptr<QXFRegexFiler> roundTrip(const std::shared_ptr<QXFRegexFiler>& f) {
    auto data = pf::KeyedArchiver::archivedData(f);
    return pf::KeyedUnarchiver::unarchivedObjectOfClass<QXFRegexFiler>({QXFRegexFiler::kClassName}, data);
}

const std::string kAd = "https://ads.example.test/banner.js";
const std::string kPage = "https://news.example.test/list";

const FilterCase kCases[] = {
    {"no URL", 1, {}, {}, {"ads"}, std::nullopt, kPage, false},
    {"prefix equal to the URL", 0, {}, {}, {kAd}, kAd, std::nullopt, true},
    {"prefix at the start", 0, {}, {}, {"https://ads.example.test/"}, kAd, std::nullopt, true},
    {"prefix elsewhere", 0, {}, {}, {"banner.js"}, kAd, std::nullopt, false},
    {"prefix in other letter case", 0, {}, {}, {"https://ADS.example.test/"}, kAd, std::nullopt, false},
    {"empty prefix", 0, {}, {}, {""}, kAd, std::nullopt, false},
    {"letters anywhere", 1, {}, {}, {"banner"}, kAd, std::nullopt, true},
    {"a broken pattern does not stop the walk", 1, {}, {}, {"(", "banner"}, kAd, std::nullopt, true},
    {"an empty first match catches nothing", 1, {}, {}, {"z*"}, kAd, std::nullopt, false},
    {"host matches", 2, "news\\.example", {}, {"banner"}, kAd, kPage, true},
    {"host of the URL is not the main page's", 2, "ads\\.example", {}, {"banner"}, kAd, kPage, false},
    {"no main page", 2, "news", {}, {"banner"}, kAd, std::nullopt, false},
    {"second host expression matches", 2, {}, {"other", "news"}, {"banner"}, kAd, kPage, true},
    {"no host expression at all", 2, {}, {}, {"banner"}, kAd, kPage, false},
    {"unless: host matches", 3, "news", {}, {"banner"}, kAd, kPage, false},
    {"unless: host differs", 3, "forum", {}, {"banner"}, kAd, kPage, true},
    {"unless: list without match", 3, {}, {"forum", "shop"}, {"banner"}, kAd, kPage, true},
    {"unless: empty list catches nothing", 3, {}, {}, {"banner"}, kAd, kPage, false},
    {"unless: no main page", 3, "forum", {}, {"banner"}, kAd, std::nullopt, false},
    {"unknown type", 7, {}, {}, {"banner"}, kAd, kPage, false},
};

}  // namespace regex_filer_test_detail
}  // namespace

using namespace regex_filer_test_detail;

TEST(QXFRegexFiler, EachTypeCatchesItsURLsAndSurvivesArchiving) {
    for (const auto& c : kCases) {
        auto f = filterOf(c);
        EXPECT_EQ(f->filerUrl(urlOf(c.url), urlOf(c.main)), c.caught) << c.what;
        auto back = roundTrip(f);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->rfType, c.type) << c.what;
        EXPECT_EQ(back->domainRegx, c.domain) << c.what;
        EXPECT_EQ(back->domainRegxs(), f->domainRegxs()) << c.what;
        EXPECT_EQ(back->furlRegxs(), f->furlRegxs()) << c.what;
        EXPECT_EQ(back->filerUrl(urlOf(c.url), urlOf(c.main)), c.caught) << c.what;
    }
}

TEST(QXFRegexFiler, DictionaryFormAndSparseArchives) {
    QXFRegexFiler fresh;
    auto keysOf = [](const pf::Dictionary& d) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : d) keys.push_back(k);
        return keys;
    };
    EXPECT_EQ(keysOf(fresh.jsonDict()), std::vector<std::string>{"rfType"});
    fresh.furlRegxs();
    EXPECT_EQ(keysOf(fresh.jsonDict()), (std::vector<std::string>{"furlRegxs", "rfType"}));
    EXPECT_TRUE(fresh.jsonDict().get("furlRegxs").asArray().empty());
    fresh.rfType = 2;
    fresh.domainRegx = "news";
    fresh.domainRegxs();
    // Sorted keys: the same record always gives the same text.
    EXPECT_EQ(keysOf(fresh.jsonDict()), (std::vector<std::string>{"domainRegx", "domainRegxs", "furlRegxs", "rfType"}));
    EXPECT_EQ(fresh.jsonDict().get("rfType").integerValue(), 2);

    // An archive holding none of the keys restores as an empty type-0 record.
    class Bare : public pf::Object, public pf::Coding {
    public:
        std::string className() const override { return QXFRegexFiler::kClassName; }
        void encodeWithCoder(pf::Coder& c) const override { c.encodeString("x", "other"); }
    };
    auto data = pf::KeyedArchiver::archivedData(std::make_shared<Bare>());
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<QXFRegexFiler>({QXFRegexFiler::kClassName}, data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rfType, 0);
    EXPECT_FALSE(back->domainRegx);
    EXPECT_TRUE(back->furlRegxs().empty());
    EXPECT_TRUE(back->domainRegxs().empty());
}
