// ctest-labels: unit
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "TestSupport.h"
#include "YWKit/QXUtils/QXLanguage.h"
#include "YWKit/QXUtils/QXLog.h"
#include "YWKit/QXUtils/QXUtility.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"

using yw::QXUtility;

namespace {
// Collects the log lines written while it lives.
class UtilityLogCapture {
public:
    UtilityLogCapture() : token_(pf::log::addSink([this](const std::string& m) { lines.push_back(m); })) {}
    ~UtilityLogCapture() { pf::log::removeSink(token_); }
    std::vector<std::string> lines;
private:
    std::uint64_t token_;
};
}  // namespace

TEST(QXUtility, SizeAndFrequencyTexts) {
    struct Case { std::uint64_t n; const char* want; };
    for (auto c : {Case{0, "0 bytes"}, Case{1, "1 byte"}, Case{2, "2 bytes"}, Case{1024, "1024 bytes"},
                   Case{1536, "2 KB"}, Case{1048576, "1024 KB"}, Case{1073741824, "1024 MB"},
                   Case{1610612736, "1.5 GB"}})
        EXPECT_EQ(QXUtility::StringFromDiskSize(c.n), c.want) << c.n;
    for (auto c : {Case{999, "999 Hz"}, Case{1500, "2 KHz"}, Case{2500, "2 KHz"}, Case{2400000000ULL, "2 GHz"},
                   Case{3000000000000ULL, "3 THz"}, Case{1000000000000000000ULL, "1000000000000000000 Hz"}})
        EXPECT_EQ(QXUtility::StringFromFrequency(c.n), c.want) << c.n;
}

TEST(QXUtility, Distance) {
    EXPECT_EQ(doubleGetDistance(30.5, 114.3, 30.5, 114.3), 0.0);
    EXPECT_DOUBLE_EQ(doubleGetDistance(0, 0, 0, 1), 111.3195);
}

TEST(QXUtility, UuidsAndRandoms) {
    std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    EXPECT_TRUE(std::regex_match(QXUtility::UUID(), form));
    EXPECT_TRUE(std::regex_match(QXUtility::OPENUUID(), form));
    EXPECT_NE(QXUtility::UUID(), QXUtility::UUID());
    for (int i = 0; i < 200; ++i) {
        std::int32_t r = QXUtility::randomZeroTo(7);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 7);
        double m = std::atof(QXUtility::MathRandom().c_str());
        EXPECT_GE(m, 0.0);
        EXPECT_LT(m, 0.0043);
    }
    EXPECT_EQ(QXUtility::MathRandom().size(), 18u);  // "0.0000000000000000"
}

TEST(QXUtility, FoldersAndFiles) {
    std::string d = lunvex::test::makeTempDir("u").string();
    std::ofstream(d + "/file") << "x";
    UtilityLogCapture log;
    EXPECT_FALSE(QXUtility::CreaterFolder(d + "/file"));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Create " + d + "/file failed!"}));
    EXPECT_TRUE(QXUtility::CreaterFolder(d + "/a/b"));
    EXPECT_TRUE(QXUtility::CreaterFolder(d + "/a/b"));
    std::ofstream(d + "/a/file") << "old";
    EXPECT_TRUE(QXUtility::CpFile(d + "/file", d + "/a"));  // an existing target is replaced
    EXPECT_EQ(pf::FileManager::defaultManager().contentsAtPath(d + "/a/file")->toString(), "x");
    EXPECT_TRUE(QXUtility::MVFile(d + "/file", d + "/a/b"));
    EXPECT_FALSE(QXUtility::FileIsExist(d + "/file"));
    EXPECT_TRUE(QXUtility::DeleteFile(d + "/missing"));
    EXPECT_TRUE(QXUtility::getLastupdate(d + "/a/b/file"));
    EXPECT_FALSE(QXUtility::getLastupdate(d + "/missing"));
    QXUtility::CleanDirectorySubFile("", std::nullopt);
    EXPECT_TRUE(QXUtility::DreeDiskSpace().value_or(0) > 0);
}

TEST(QXUtility, DefaultsShortcuts) {
    EXPECT_TRUE(QXUtility::GetUserDefaults("").isNull());
    QXUtility::SetUserDefaults("qxutility.key", pf::Value("v"));
    EXPECT_EQ(QXUtility::GetUserDefaults("qxutility.key").asString(), "v");
    QXUtility::SetUserDefaults("qxutility.key", pf::Value());
    EXPECT_EQ(QXUtility::GetUserDefaults("qxutility.key").asString(), "v");
}

TEST(QXUtility, ArchivedArrays) {
    pf::Array list{pf::Value("a"), pf::Value(2), pf::Value(pf::Array{pf::Value(true)})};
    pf::Data data = QXUtility::ArchivedDataFromArray(pf::Value(list));
    EXPECT_EQ(QXUtility::ArrayFromUnArchivedData(data), pf::Value(list));
    EXPECT_TRUE(QXUtility::ArrayFromUnArchivedData(pf::Data("junk")).isNull());
}

TEST(QXUtility, Dates) {
    EXPECT_EQ(QXUtility::DateFromTime_t(86400).secondsSince1970, 86400.0);
    EXPECT_FALSE(QXUtility::StringFromTime_t(0).empty());
}

TEST(QXLog, LineForm) {
    UtilityLogCapture log;
    yw::QXLog::file("/src/deep/Reader.cpp", "load", 42, "feed %s has %d items", "news", 3);
    yw::QXLog::file("/src/deep/Reader.cpp", "load", 43, nullptr);
    yw::QXLog::Rfile("/src/deep/Reader.cpp", "load", 44, "silent");
    yw::QXLog::file("\xff\xfe", "f", 1, "bad file name");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Reader.cpp:42 load; feed news has 3 items", ":1 f; bad file name"}));
}

TEST(QXLanguage, FromDefaultsThenSession) {
    auto defaults = pf::UserDefaults::standard();
    defaults->setObject(pf::Value(pf::Array{pf::Value("zh-Hans"), pf::Value("en")}), "AppleLanguages");
    EXPECT_EQ(yw::QXLanguage::getSystemLanguage(), "zh-Hans");
    defaults->setObject(pf::Value(pf::Array{}), "AppleLanguages");
    EXPECT_EQ(yw::QXLanguage::getSystemLanguage(), "");
    defaults->removeObjectForKey("AppleLanguages");
    setenv("LANGUAGE", "pt_BR:pt", 1);
    EXPECT_EQ(yw::QXLanguage::getSystemLanguage(), "pt-BR");
    unsetenv("LANGUAGE");
}
