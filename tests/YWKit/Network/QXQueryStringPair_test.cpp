// ctest-labels: unit
#include "YWKit/Network/QXQueryStringPair.h"

#include <gtest/gtest.h>

#include "foundation/charset/Encoding.h"
#include "foundation/url/PercentEncoding.h"

using namespace yw;

namespace {

constexpr pf::StringEncoding kUTF8 = 4;

pf::Value dict(std::initializer_list<pf::Dictionary::Entry> entries) { return pf::Value(pf::Dictionary(entries)); }

TEST(QXQueryStringTest, DictionariesListsAndSetsFlatten) {
    struct Case {
        pf::Value parameters;
        std::string expected;
    } cases[] = {
        {dict({{"b", pf::Value(2)}, {"a", pf::Value(1)}}), "a=1&b=2"},
        {dict({{"a", pf::Value(pf::Array{pf::Value(1), pf::Value(2)})}}), "a%5B%5D=1&a%5B%5D=2"},
        {dict({{"a", dict({{"c", pf::Value(3)}})}}), "a%5Bc%5D=3"},
        {dict({{"a", dict({{"y", pf::Value(2)}, {"x", dict({{"z", pf::Value(1)}})}})}}), "a%5Bx%5D%5Bz%5D=1&a%5By%5D=2"},
        {dict({{"s", pf::Value(std::make_shared<QXQueryStringSet>(pf::Array{pf::Value("b"), pf::Value("a")}))}}),
         "s=a&s=b"},
        {dict({{"flag", pf::Value()}, {"x", pf::Value("1")}}), "flag&x=1"},
        {pf::Value(pf::Array{dict({{"a", pf::Value(1)}}), dict({})}), "a=1"},
        {pf::Value(pf::Array{dict({{"a", pf::Value(1)}}), pf::Value("skip"), dict({{"b", pf::Value(2)}})}), "a=1&b=2"},
    };
    for (const auto& c : cases) EXPECT_EQ(QXQueryStringFromParameters(c.parameters, kUTF8), c.expected) << c.expected;
}

TEST(QXQueryStringTest, NothingForSourcesThatAreNotDictionariesOrLists) {
    EXPECT_FALSE(QXQueryStringFromParameters(pf::Value("a=1"), kUTF8));
    EXPECT_FALSE(QXQueryStringFromParameters(pf::Value(), kUTF8));
    EXPECT_FALSE(QXQueryStringFromParameters(pf::Value(pf::Array{pf::Value(1)}), kUTF8));
    EXPECT_FALSE(QXQueryStringFromParameters(pf::Value(pf::Array{dict({})}), kUTF8));
    EXPECT_EQ(QXQueryStringFromParameters(dict({}), kUTF8), "");
}

TEST(QXQueryStringTest, UTF8EscapingKeepsOnlyUnreservedSlashAndQuestionMark) {
    EXPECT_EQ(QXPercentEscapedStringFromString("a b&c=d/e?f", kUTF8), "a%20b%26c%3Dd/e?f");
    EXPECT_EQ(QXPercentEscapedStringFromString("-._~!$'()*+,;:@#[]", kUTF8),
              "-._~%21%24%27%28%29%2A%2B%2C%3B%3A%40%23%5B%5D");
    EXPECT_EQ(QXPercentEscapedStringFromString("中", kUTF8), "%E4%B8%AD");
    EXPECT_EQ(QXPercentEscapedStringFromString("", kUTF8), "");
}

TEST(QXQueryStringTest, LegacyEscapingInAnotherEncoding) {
    pf::StringEncoding gbk = pf::charset::stringEncodingFromCF(pf::kCFStringEncodingGBK_95);
    EXPECT_EQ(QXPercentEscapedStringFromString("a&b=c+d", gbk), "a&b=c+d");
    EXPECT_EQ(QXPercentEscapedStringFromString("中", gbk), "%D6%D0");
    // A piece the encoding cannot carry is dropped, the rest stays.
    std::string mixed = std::string(50, 'a') + "\xF0\x9F\x98\x80";  // 50 letters, then an emoji
    EXPECT_EQ(QXPercentEscapedStringFromString(mixed, gbk), std::string(50, 'a'));
}

TEST(QXQueryStringTest, LegacyEscapingKeepsOnlyURICharacters) {
    pf::StringEncoding gbk = pf::charset::stringEncodingFromCF(pf::kCFStringEncodingGBK_95);
    // Reserved characters and marks stay; "#", brackets, "%" and blanks do not.
    EXPECT_EQ(QXPercentEscapedStringFromString(";/?:@&=+$,-_.!~*'()", gbk), ";/?:@&=+$,-_.!~*'()");
    EXPECT_EQ(QXPercentEscapedStringFromString("a#b[c]%d e", gbk), "a%23b%5Bc%5D%25d%20e");
    // A "#" in a value must not turn the rest of the query into a fragment.
    pf::Value params(pf::Dictionary{{"q", pf::Value("c#")}, {"t", pf::Value(pf::Array{pf::Value(1)})}});
    EXPECT_EQ(QXQueryStringFromParameters(params, gbk), "q=c%23&t%5B%5D=1");
}

TEST(QXQueryStringTest, LongStringsEscapeAlikeInPiecesWithoutSplittingCharacters) {
    std::string text;
    for (int i = 0; i < 24; ++i) text += "ae\xCC\x81 ";  // "a", "e" + combining acute, blank: 4 units each
    text += "\xF0\x9F\x98\x80z";  // a surrogate pair near the end
    auto whole = pf::url::addingPercentEncoding(text, [] {
        pf::url::AllowedSet s = pf::url::AllowedSet::queryAllowed();
        s.remove(":#[]@!$&'()*+,;=");
        return s;
    }());
    ASSERT_TRUE(whole);
    EXPECT_EQ(QXPercentEscapedStringFromString(text, kUTF8), *whole);
}

TEST(QXQueryStringTest, PairsWriteFieldAndValue) {
    EXPECT_EQ(QXQueryStringPair(pf::Value("k y"), pf::Value("v"), kUTF8).URLEncodedStringValue(), "k%20y=v");
    EXPECT_EQ(QXQueryStringPair(pf::Value("k"), pf::Value(), kUTF8).URLEncodedStringValue(), "k");
    EXPECT_EQ(QXQueryStringPair(pf::Value("n"), pf::Value(2.5), kUTF8).URLEncodedStringValue(), "n=2.5");
    auto pairs = QXQueryStringPairsFromDictionary(pf::Dictionary{{"z", pf::Value(1)}, {"a", pf::Value(2)}}, kUTF8);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].field.asString(), "a");
}

}  // namespace
