// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <string>

#include "ValueFixtures.h"
#include "foundation/object/Object.h"
#include "foundation/value/PropertyList.h"

using namespace pf;
using pf::testing::nestedValue;
using pf::testing::sameInOrder;

TEST(PropertyList, NestedValueRoundTripsInBothFormats) {
    Value v = nestedValue();
    for (auto format : {PropertyListFormat::Binary, PropertyListFormat::XML}) {
        std::optional<Error> err;
        auto bytes = plistSerialize(v, format, &err);
        ASSERT_TRUE(bytes) << err->localizedDescription();
        PropertyListFormat found{};
        auto back = plistParse(*bytes, &err, &found);
        ASSERT_TRUE(back) << err->localizedDescription();
        EXPECT_EQ(found, format);
        EXPECT_TRUE(sameInOrder(v, *back)) << (format == PropertyListFormat::XML ? "xml" : "binary");
    }
}

TEST(PropertyList, DatesKeepMicrosecondsInBinaryAndSecondsInXML) {
    Value v(Array{Value(Date{1700000000.25}), Value(Date{-1000.5})});
    auto bin = plistParse(*plistSerialize(v, PropertyListFormat::Binary));
    ASSERT_TRUE(bin);
    EXPECT_DOUBLE_EQ((*bin)[0].asDate().secondsSince1970, 1700000000.25);
    EXPECT_DOUBLE_EQ((*bin)[1].asDate().secondsSince1970, -1000.5);
    auto xml = plistParse(*plistSerialize(v, PropertyListFormat::XML));
    ASSERT_TRUE(xml);
    EXPECT_DOUBLE_EQ((*xml)[0].asDate().secondsSince1970, 1700000000.0);
}

TEST(PropertyList, ReadsAHandWrittenXMLListInOrder) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>zz</key><string>caf&#233; &amp; more</string>
  <key>aa</key><integer>-12</integer>
  <key>mm</key><real>0.5</real>
  <key>yes</key><true/>
  <key>bytes</key><data>AAEC</data>
  <key>list</key><array><date>2001-01-01T00:01:00Z</date></array>
</dict></plist>)";
    std::optional<Error> err;
    auto v = plistParse(xml, &err);
    ASSERT_TRUE(v) << err->localizedDescription();
    EXPECT_EQ(v->asDictionary().keys(), (std::vector<std::string>{"zz", "aa", "mm", "yes", "bytes", "list"}));
    EXPECT_EQ((*v)["zz"].asString(), "caf\xc3\xa9 & more");
    EXPECT_EQ((*v)["aa"].integerValue(), -12);
    EXPECT_TRUE((*v)["mm"].isReal());
    EXPECT_TRUE((*v)["yes"].isBool());
    EXPECT_EQ((*v)["bytes"].asData(), Data({0, 1, 2}));
    EXPECT_DOUBLE_EQ((*v)["list"][0].asDate().timeIntervalSinceReferenceDate(), 60.0);
}

TEST(PropertyList, UIDsRoundTripThroughBinary) {
    Value v(Dictionary{{"ref", plistUID(7)}, {"plain", Value(Dictionary{{"CF$UID", Value("text")}})}});
    auto back = plistParse(*plistSerialize(v, PropertyListFormat::Binary));
    ASSERT_TRUE(back);
    EXPECT_EQ(plistUIDValue((*back)["ref"]), 7u);
    EXPECT_FALSE(plistUIDValue((*back)["plain"]));
    EXPECT_FALSE(plistUIDValue(Value(7)));
}

TEST(PropertyList, ValuesWithoutPlistFormAreRefused) {
    Value cases[] = {Value(), Value(Array{Value(1), Value()}), Value(std::string("nul\0inside", 10)),
                     Value(std::string("bad \xff")), Value(Dictionary{{std::string("k\xfe"), Value(1)}}),
                     Value(Date{1e12}), Value(std::make_shared<Object>())};
    for (const auto& v : cases) {
        for (auto format : {PropertyListFormat::Binary, PropertyListFormat::XML}) {
            std::optional<Error> err;
            EXPECT_FALSE(plistSerialize(v, format, &err)) << v.description();
            ASSERT_TRUE(err);
            EXPECT_EQ(err->code, kPropertyListWriteInvalidError);
        }
    }
    Value deep(1);
    for (int i = 0; i <= kPropertyListMaxDepth; ++i) deep = Value(Array{deep});
    EXPECT_FALSE(plistSerialize(deep, PropertyListFormat::Binary));
}

TEST(PropertyList, DamagedInputGivesAnError) {
    auto good = *plistSerialize(nestedValue(), PropertyListFormat::Binary);
    std::vector<std::string> cases{"", "bplist00", "<plist><dict><key>a</key></plist>", "not a plist at all",
                                   std::string(good.view().substr(0, good.size() / 2)),
                                   std::string(good.view().substr(0, good.size() - 3))};
    for (const auto& c : cases) {
        std::optional<Error> err;
        EXPECT_FALSE(plistParse(c, &err)) << c.size();
        ASSERT_TRUE(err);
        EXPECT_EQ(err->code, kPropertyListReadCorruptError);
    }
    // Nesting past the cap is refused on reading too.
    std::string xml = "<plist version=\"1.0\">";
    for (int i = 0; i < kPropertyListMaxDepth + 2; ++i) xml += "<array>";
    for (int i = 0; i < kPropertyListMaxDepth + 2; ++i) xml += "</array>";
    xml += "</plist>";
    EXPECT_FALSE(plistParse(xml));
}

TEST(PropertyList, BinaryUtf16TextWithNulIsRefusedNotFatal) {
    // bplist00 with one array holding the UTF-16 text "a\0b" (the library
    // itself would abort on reading it), then the same as a dictionary key.
    auto bplist = [](std::vector<std::string> objects) {
        std::string out = "bplist00";
        std::vector<std::size_t> offsets;
        for (const auto& o : objects) {
            offsets.push_back(out.size());
            out += o;
        }
        std::size_t table = out.size();
        for (auto o : offsets) out += static_cast<char>(o);
        out += std::string(6, '\0') + "\x01\x01";
        auto be64 = [&](std::uint64_t v) {
            for (int i = 7; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        be64(objects.size());
        be64(0);
        be64(table);
        return out;
    };
    std::string text16("\x63\x00\x61\x00\x00\x00\x62", 7);
    for (const auto& bytes : {bplist({"\xA1\x01", text16}), bplist({"\xD1\x01\x02", text16, "\x10\x01"})}) {
        std::optional<Error> err;
        EXPECT_FALSE(plistParse(bytes, &err));
        ASSERT_TRUE(err);
        EXPECT_EQ(err->code, kPropertyListReadCorruptError);
    }
    // The same lists with a harmless text read fine.
    std::string ok16("\x63\x00\x61\x00\x7a\x00\x62", 7);
    auto v = plistParse(bplist({"\xD1\x01\x02", ok16, "\x10\x01"}));
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["azb"].integerValue(), 1);
}
