// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ui/common/foundation/RBFileReader.h"

namespace {
namespace rb_file_reader_test_detail {

std::string writeFile(const std::string& name, const std::string& bytes) {
    auto path = lunvex::test::makeTempDir("reader") / name;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path.string();
}

struct LineCase {
    const char* label;
    std::string bytes;
    std::string delimiter;
    std::vector<std::string> lines;  // what readLine answers before nil
};

}  // namespace rb_file_reader_test_detail
}  // namespace

TEST(RBFileReaderLines, TableOfFiles) {
    namespace d = rb_file_reader_test_detail;
    const std::string line25 = std::string(24, 'x') + "\n";
    const std::vector<d::LineCase> cases{
        {"a newline b", "a\nb", "\n", {"a\n", "b"}},
        {"empty file", "", "\n", {}},
        {"25-byte line from 10-byte chunks", line25 + "next\n", "\n", {line25, "next\n"}},
        // "\r\n" with the CR at byte 9 and the LF at byte 10: split across two chunks.
        {"CRLF split across chunks", "123456789\r\nsecond\r\n", "\r\n", {"123456789\r\n", "second\r\n"}},
        {"CR kept with a newline delimiter", "one\r\ntwo\r\n", "\n", {"one\r\n", "two\r\n"}},
        {"invalid UTF-8 ends the lines", "good\nbad \xff\xfe\nafter\n", "\n", {"good\n"}},
        {"line longer than the buffer", std::string(70000, 'y') + "\nz", "\n", {std::string(70000, 'y') + "\n", "z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto reader = lunvex::RBFileReader::initWithFilePath(d::writeFile("f.txt", c.bytes));
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->chunkSize, 10u);
        reader->setLineDelimiter(c.delimiter);
        std::vector<std::string> got;
        reader->enumerateLinesUsingBlock([&](const std::string& line, bool&) { got.push_back(line); });
        EXPECT_EQ(got, c.lines);
    }
}

TEST(RBFileReaderLines, OffsetsTrimmingAndStopping) {
    namespace d = rb_file_reader_test_detail;
    EXPECT_FALSE(lunvex::RBFileReader::initWithFilePath("/nonexistent/file.txt"));
    const std::string line25 = std::string(24, 'x') + "\n";
    auto reader = lunvex::RBFileReader::initWithFilePath(d::writeFile("o.txt", line25 + "  padded \r\n" + "tail\n"));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->totalFileLength(), 25u + 11u + 5u);
    EXPECT_EQ(reader->readLine(), line25);
    EXPECT_EQ(reader->currentOffset(), 25u);
    EXPECT_EQ(reader->readTrimmedLine(), std::string("padded"));
    int calls = 0;
    reader->enumerateLinesUsingBlock([&](const std::string&, bool& stop) {
        ++calls;
        stop = true;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reader->readLine(), std::nullopt);
}

TEST(RBFileReaderLines, RangeOfData) {
    auto r = lunvex::rangeOfData_dd(pf::Data::fromString("aab"), pf::Data::fromString("ab"));
    EXPECT_EQ(r.location, 1u);
    EXPECT_EQ(r.length, 2u);
    EXPECT_EQ(lunvex::rangeOfData_dd(pf::Data::fromString("xa"), pf::Data::fromString("ab")).location,
              std::string::npos);
}
