// ctest-labels: unit
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "YWKit/QXUtils/QXFile.h"

using yw::QXFile;

TEST(QXFile, PositionsReadsAndWrites) {
    std::string p = lunvex::test::makeTempDir("qxfile").string() + "/f.bin";
    EXPECT_FALSE(QXFile::initWithFilePath(p, "r"));
    auto f = QXFile::initWithFilePath(p, "w+");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->filePath(), p);
    EXPECT_EQ(f->openOptions(), "w+");
    EXPECT_EQ(f->write("hello world", 11), 11u);
    f->moveToPos(6);
    EXPECT_EQ(f->getFileSize(), 11);
    EXPECT_EQ(f->currPos(), 6);
    char buf[16] = {};
    EXPECT_EQ(f->read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    f->moveToBegin();
    EXPECT_EQ(f->currPos(), 0);
    f->moveToEnd();
    EXPECT_EQ(f->currPos(), 11);
    EXPECT_EQ(f->flush(), 0);
    f->close();
    EXPECT_EQ(f->currPos(), -1);
    EXPECT_EQ(f->read(buf, 4), 0u);
    EXPECT_EQ(f->flush(), EOF);
}

TEST(QXFile, ReadFileToLines) {
    std::string d = lunvex::test::makeTempDir("lines").string();
    std::ofstream(d + "/a") << "a\nb\n";
    std::ofstream(d + "/bad") << "ok\n\xff";
    EXPECT_EQ(*QXFile::readFileToLines(d + "/a"), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_FALSE(QXFile::readFileToLines(d + "/bad"));
    EXPECT_FALSE(QXFile::readFileToLines(d + "/missing"));
}
