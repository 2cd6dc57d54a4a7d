// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/browser/QXEWebExternalURLManager.h"
#include "foundation/files/FileManager.h"
#include "foundation/value/PropertyList.h"

using namespace lunvex::browser;

namespace {
namespace qxe_web_external_url_manager_test {

pf::URL url(const std::string& text) { return *pf::URL::parse(text); }

// The list as a fresh start reads it from the file.
pf::Array fileEntries() {
    auto data = pf::FileManager::defaultManager().contentsAtPath(QXEWebExternalURLManager::cachePath());
    if (!data) return {};
    auto value = pf::plistParse(*data);
    return value && value->isArray() ? value->asArray() : pf::Array{};
}

class ExternalURLAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(QXEWebExternalURLManager::cachePath());
        QXEWebExternalURLManager::ClearExternalOpenURLListMemory();
    }
    QXEWebExternalURLManager& mg = QXEWebExternalURLManager::mg();
};

}  // namespace qxe_web_external_url_manager_test
}  // namespace

namespace qweut = qxe_web_external_url_manager_test;
using qweut::ExternalURLAnswers;

TEST_F(ExternalURLAnswers, DenyByScopeZeroCoversTheSchemeAndSurvivesARestart) {
    ASSERT_TRUE(mg.setExternalOpenURL(qweut::url("myapp://open?x=1"), 0, -1));
    EXPECT_EQ(qweut::fileEntries().size(), 3u);
    // A restart: the list comes back from the file.
    QXEWebExternalURLManager::ClearExternalOpenURLListMemory();
    EXPECT_EQ(mg.qxe_externalOpenURLStringFlag("myapp://"), -1);
    EXPECT_EQ(mg.externalOpenURLFlag(qweut::url("myapp://open?x=1")), -1);
    EXPECT_EQ(mg.externalOpenURLFlag(qweut::url("myapp://other/page?y=2")), -1);
    EXPECT_EQ(mg.externalOpenURLFlag(qweut::url("otherapp://open?x=1")), 0);
    // The same answer again changes nothing and writes nothing.
    std::filesystem::remove(QXEWebExternalURLManager::cachePath());
    EXPECT_FALSE(mg.setExternalOpenURL(qweut::url("myapp://open?x=1"), 0, -1));
    EXPECT_FALSE(std::filesystem::exists(QXEWebExternalURLManager::cachePath()));
}

TEST_F(ExternalURLAnswers, ScopesTable) {
    struct Case {
        const char* link;
        long scope;
        long allow;
        const char* sameLink;   // same exact URL
        const char* sameSite;   // same site path, another query
        const char* sameScheme; // same scheme, another site
        long exact, site, scheme;
    };
    const Case cases[] = {
        {"store://app/id42?ref=1", 3, 1, "store://app/id42?ref=1", "store://app/id42?ref=2", "store://app/id7", 1, 0, 0},
        {"mail2://box/in?a=1", 2, -1, "mail2://box/in?a=1", "mail2://box/in?a=9", "mail2://other/x", -1, -1, 0},
        {"chat://room/1?k=1", 1, -1, "chat://room/1?k=1", "chat://room/1?k=2", "chat://hall/2", -1, -1, -1},
        // Web links are never remembered by scheme.
        {"https://shop.test/p?id=1", 0, -1, "https://shop.test/p?id=1", "https://shop.test/p?id=2", "https://else.test/", -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        SetUp();
        ASSERT_TRUE(mg.setExternalOpenURL(qweut::url(c.link), c.scope, c.allow));
        EXPECT_EQ(mg.externalOpenURLFlag(qweut::url(c.sameLink)), c.exact);
        EXPECT_EQ(mg.externalOpenURLFlag(qweut::url(c.sameSite)), c.site);
        EXPECT_EQ(mg.externalOpenURLFlag(qweut::url(c.sameScheme)), c.scheme);
    }
    EXPECT_EQ(mg.qxe_externalOpenURLStringFlag("https://"), 0);
}

TEST_F(ExternalURLAnswers, ChangeAnswerAndDeleteFromTheFile) {
    ASSERT_TRUE(mg.setExternalOpenURL(qweut::url("myapp://open?x=1"), 3, -1));
    // A changed answer replaces the entry's flag in place.
    ASSERT_TRUE(mg.setExternalOpenURL(qweut::url("myapp://open?x=1"), 3, 1));
    EXPECT_EQ(mg.externalOpenURLFlag(qweut::url("myapp://open?x=1")), 1);
    EXPECT_EQ(mg.externalOpenURLList()->count(), 1u);
    EXPECT_FALSE(mg.qxe_setExternalOpenURLString(std::nullopt, 1));

    QXEWebExternalURLManager::RemoveExternalOpenURLString("myapp://open?x=1");
    EXPECT_TRUE(qweut::fileEntries().empty());
    QXEWebExternalURLManager::ClearExternalOpenURLListMemory();
    EXPECT_EQ(mg.externalOpenURLFlag(qweut::url("myapp://open?x=1")), 0);
    // Nothing loaded: nothing to save.
    QXEWebExternalURLManager::ClearExternalOpenURLListMemory();
    EXPECT_FALSE(mg.saveToCache());
}

TEST_F(ExternalURLAnswers, DamagedFileAndForeignEntriesAreSkipped) {
    pf::Data bytes = pf::Data::fromString("not a property list");
    ASSERT_TRUE(pf::FileManager::defaultManager().createFileAtPath(QXEWebExternalURLManager::cachePath(), &bytes));
    EXPECT_EQ(mg.externalOpenURLList()->count(), 0u);

    pf::Dictionary entry;
    entry.set("u", "myapp://");
    entry.set("f", std::int64_t(-1));
    pf::Array mixed{pf::Value("stray"), pf::Value(std::int64_t(3)), pf::Value(entry)};
    auto data = pf::plistSerialize(pf::Value(mixed), pf::PropertyListFormat::XML);
    ASSERT_TRUE(pf::FileManager::defaultManager().createFileAtPath(QXEWebExternalURLManager::cachePath(), &*data));
    QXEWebExternalURLManager::ClearExternalOpenURLListMemory();
    EXPECT_EQ(mg.externalOpenURLFlag(qweut::url("myapp://x")), -1);
}
