// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "foundation/url/PercentEncoding.h"
#include "foundation/url/Punycode.h"
#include "foundation/url/URL.h"

using namespace pf;

namespace {

std::u32string cps(std::u16string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        out += c;
    }
    return out;
}

}  // namespace

TEST(URL, StrictParserRefusesWhatMayNotStandInAURL) {
    for (const char* bad : {"http://h/a b", "http://h/中", "http://h/a%zz", "http://h/a%2", "http://h/[x]", "a\"b"})
        EXPECT_FALSE(URL::parse(bad)) << bad;
    auto u = URL::parse("https://user:pw@example.com:8080/dir/a%20b.html?x=1&y=2#frag");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme(), "https");
    EXPECT_EQ(u->user(), "user");
    EXPECT_EQ(u->password(), "pw");
    EXPECT_EQ(u->host(), "example.com");
    EXPECT_EQ(u->port(), 8080);
    EXPECT_EQ(u->encodedPath(), "/dir/a%20b.html");
    EXPECT_EQ(u->path(), "/dir/a b.html");
    EXPECT_EQ(u->lastPathComponent(), "a b.html");
    EXPECT_EQ(u->query(), "x=1&y=2");
    EXPECT_EQ(u->fragment(), "frag");
    EXPECT_EQ(u->absoluteString(), "https://user:pw@example.com:8080/dir/a%20b.html?x=1&y=2#frag");
    EXPECT_EQ(URL::parse("http://h/dir/")->path(), "/dir");
    EXPECT_TRUE(URL::parse("http://[::1]:80/")) << "brackets belong in a host";
    auto relative = URL::parse("img/a.png");
    ASSERT_TRUE(relative);
    EXPECT_FALSE(relative->hasScheme());
}

TEST(URL, ResolvesReferencesAsRFC3986) {
    auto base = *URL::parse("http://a/b/c/d;p?q");
    const std::pair<const char*, const char*> cases[] = {
        {"g", "http://a/b/c/g"},       {"./g", "http://a/b/c/g"},     {"g/", "http://a/b/c/g/"},
        {"/g", "http://a/g"},          {"//g", "http://g"},           {"?y", "http://a/b/c/d;p?y"},
        {"#s", "http://a/b/c/d;p?q#s"}, {"../g", "http://a/b/g"},     {"../../g", "http://a/g"},
        {"../../../g", "http://a/g"},  {"https://x/y", "https://x/y"},
    };
    for (const auto& [ref, expected] : cases) {
        auto r = URL::parse(ref, base);
        ASSERT_TRUE(r) << ref;
        EXPECT_EQ(r->absoluteString(), expected) << ref;
    }
    EXPECT_EQ(URL::parse("http://h/a/./b/../c")->standardized().absoluteString(), "http://h/a/c");
}

TEST(URL, FileURLs) {
    auto f = URL::fileURLWithPath("/tmp/a b");
    EXPECT_TRUE(f.isFileURL());
    EXPECT_EQ(f.absoluteString(), "file:///tmp/a%20b");
    EXPECT_EQ(f.path(), "/tmp/a b");
}

TEST(PercentEncoding, UTF8AndLegacyForms) {
    EXPECT_EQ(url::addingPercentEncoding("a b/中?", url::AllowedSet::pathAllowed()), "a%20b/%E4%B8%AD%3F");
    EXPECT_EQ(url::removingPercentEncoding("a%20b%E4%B8%AD"), "a b中");
    EXPECT_FALSE(url::removingPercentEncoding("%zz"));
    EXPECT_FALSE(url::removingPercentEncoding("%D6%D0"));  // GBK bytes are not UTF-8
    EXPECT_EQ(url::replacingPercentEscapes("%D6%D0%CE%C4.html", kCFStringEncodingDOSChineseSimplif), "中文.html");
    EXPECT_EQ(url::addingPercentEscapes("中文 x", kCFStringEncodingDOSChineseSimplif), "%D6%D0%CE%C4%20x");
    EXPECT_EQ(url::addingPercentEscapes("a/b?c", kCFStringEncodingUTF8, "/?"), "a%2Fb%3Fc");
    EXPECT_FALSE(url::addingPercentEscapes("中", kCFStringEncodingISOLatin1));
    EXPECT_FALSE(url::replacingPercentEscapes("%", kCFStringEncodingUTF8));
}

// RFC 3492 section 7.1 sample strings.
TEST(Punycode, RFC3492SamplesRoundTrip) {
    const std::pair<std::u16string_view, std::string_view> samples[] = {
        {u"他们为什么不说中文", "ihqwcrb4cv8a8dqg056pqjye"},
        {u"他們爲什麽不說中文", "ihqwctvzc91f659drss3x8bo0yb"},
        {u"Pročprostěnemluvíčesky", "Proprostnemluvesky-uyb24dma41a"},
        {u"למההםפשוטלאמדבריםעברית", "4dbcagdahymbxekheh6e0a7fei0b"},
        {u"なぜみんな日本語を話してくれないのか", "n8jok5ay5dzabd5bym9f0cm5685rrjetr6pdxa"},
        {u"почемужеонинеговорятпорусски", "b1abfaaepdrnnbgefbadotcwatmq2g4l"},
        {u"PorquénopuedensimplementehablarenEspañol", "PorqunopuedensimplementehablarenEspaol-fmd56a"},
        {u"TạisaohọkhôngthểchỉnóitiếngViệt", "TisaohkhngthchnitingVit-kjcr8268qyxafd2f1b9g"},
        {u"3年B組金八先生", "3B-ww4c5e180e575a65lsy2b"},
        {u"安室奈美恵-with-SUPER-MONKEYS", "-with-SUPER-MONKEYS-pc58ag80a8qai00g7n9n"},
        {u"Hello-Another-Way-それぞれの場所", "Hello-Another-Way--fc4qua05auwb3674vfr0b"},
        {u"ひとつ屋根の下2", "2-u9tlzr9756bt3uc0v"},
        {u"MajiでKoiする5秒前", "MajiKoi5-783gue6qz075azm5e"},
        {u"パフィーdeルンバ", "de-jg4avhby1noc0d"},
        {u"そのスピードで", "d9juau41awczczp"},
        {u"-> $1.00 <-", "-> $1.00 <--"},
        {u"bücher", "bcher-kva"},
        {u"münchen", "mnchen-3ya"},
        {u"abc", "abc-"},
    };
    for (const auto& [text, ascii] : samples) {
        std::u32string points = cps(text);
        EXPECT_EQ(punycode::encode(points), std::string(ascii)) << ascii;
        EXPECT_EQ(punycode::decode(ascii), points) << ascii;
    }
    // Digits read in either case; basic code points keep theirs.
    EXPECT_EQ(punycode::decode("MNCHEN-3YA"), cps(u"MüNCHEN"));
}

TEST(Punycode, RejectsInvalidInput) {
    for (const char* bad : {"zz!", "abc-9999999999999999", "b\xC3\xBC-kva", "-"}) EXPECT_FALSE(punycode::decode(bad)) << bad;
    EXPECT_FALSE(punycode::encode(std::u32string{0x110000, 0x110001, 0x7FFFFFFF}));
}

TEST(Idna, UTS46DomainNames) {
    EXPECT_EQ(idna::toASCII("bücher.de"), "xn--bcher-kva.de");
    EXPECT_EQ(idna::toUnicode("xn--bcher-kva.de"), "bücher.de");
    EXPECT_EQ(idna::toASCII("Bücher.DE"), "xn--bcher-kva.de");
    EXPECT_FALSE(idna::toASCII("a..b\xE2\x80\x8D"));
}

// A split that fails part-way frees what it had taken (LeakSanitizer checks it).
TEST(URL, FailedSplitsLeaveNothingBehind) {
    for (const char* text : {"http://@p%EF%BF%BDurl.org/rss/", "http://@%EF%BF%BD/", "http://u:p@%E2%80%AE/x"}) {
        EXPECT_FALSE(pf::URL::parse(text)) << text;
    }
    EXPECT_TRUE(pf::URL::parse("http://@example.org/"));
}
