// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXURL.h"

using namespace yw;

namespace {
std::vector<std::string> strings(const pf::Value& v) {
    std::vector<std::string> out;
    for (const auto& e : v.asArray()) out.push_back(e.isNull() ? "<null>" : e.asString());
    return out;
}
}  // namespace

TEST(NSStringQXURL, PercentEscaping) {
    EXPECT_EQ(urlEncoded("a b/c"), "a%20b%2Fc");
    EXPECT_EQ(urlEncoded("中?&"), "中%3F%26");
    EXPECT_EQ(qx_stringByAddingPercentEscapesUsingEncoding("中 a&b=c/d?", pf::kUTF8StringEncoding), "%E4%B8%AD%20a%26b%3Dc/d?");
    // Characters with no form in the encoding are kept.
    EXPECT_EQ(qx_stringByAddingPercentEscapesUsingEncoding("é😀", 0x80000421), "%C3%A9%F0%9F%98%80");
    EXPECT_EQ(qx_stringByAddingPercentEscapesUsingEncoding("a%20b c"), "a%20b%20c");
    EXPECT_EQ(qx_stringByReplacingPercentEscapesUsingEncoding("a%20b"), "a b");
    EXPECT_FALSE(qx_stringByReplacingPercentEscapesUsingEncoding("a%2"));
    EXPECT_EQ(stringByDecodingURLFormat("a+b%2Bc"), "a b+c");
    EXPECT_EQ(stringByDecodingURLFormat(stringByEncodingURLFormat("a b+c")), "a b+c");
    EXPECT_EQ(_urlEncodeString("a b&c=中/?"), "a%20b%26c%3D%E4%B8%AD/?");
    EXPECT_EQ(URLEncode("a b")(), "a%20b");
    EXPECT_EQ(URLDecode("a%20b")(), "a b");
    EXPECT_EQ(_urlEncode("/tmp/a b")->absoluteString(), "file:///tmp/a%2520b");
    EXPECT_EQ(_urlEncode("http://h/a b")->absoluteString(), "http%3A//h/a%20b");
}

TEST(NSStringQXURL, EscapingInCFEncodings) {
    EXPECT_EQ(URLAutoAddingPercentEscapesString("a%20b"), "a%20b");
    EXPECT_EQ(URLAutoAddingPercentEscapesString("a%2520b"), "a%20b");
    EXPECT_EQ(URLAddingPercentEscapesString("a/b?c=中"), "a%2Fb%3Fc%3D%E4%B8%AD");
    EXPECT_EQ(URLAddingPercentEscapesString("中", pf::kCFStringEncodingDOSChineseSimplif), "%D6%D0");
    // No Latin 1 form: falls back to the fixed escape set.
    EXPECT_EQ(URLAddingPercentEscapesString("中 x", pf::kCFStringEncodingISOLatin1), "中%20x");
    EXPECT_EQ(URLReplacingPercentEscapesString("%D6%D0", pf::kCFStringEncodingDOSChineseSimplif), "中");
    EXPECT_FALSE(URLReplacingPercentEscapesString("%zz"));
    EXPECT_FALSE(URLAutoReplacingPercentEscapesString("%zz"));
    EXPECT_EQ(URLAutoReplacingPercentEscapesString("a%2520b"), "a b");
    EXPECT_EQ(URLAutoEncodeString("http://h/中 文#片", pf::kCFStringEncodingDOSChineseSimplif),
              "http://h/%D6%D0%20%CE%C4#%C6%AC");
    EXPECT_EQ(URLAutoEncodeString("http://xn--mnchen-3ya.de/a%20b", pf::kCFStringEncodingUTF8),
              "http://m%C3%BCnchen.de/a%20b");
    EXPECT_EQ(URLAutoDecodeString("http://xn--mnchen-3ya.de/a%2520b", pf::kCFStringEncodingUTF8), "http://münchen.de/a b");
    EXPECT_EQ(URLAutoDecodeString("http://xn--mnchen-3ya.de/a", pf::kCFStringEncodingUTF8, false),
              "http://xn--mnchen-3ya.de/a");
}

TEST(NSStringQXURL, QueryStrings) {
    pf::Dictionary d = dictionaryFromQueryComponents("a=1&a=2&b&c=x+y%21");
    EXPECT_EQ(strings(d.get("a")), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(d.contains("b"));
    EXPECT_EQ(strings(d.get("c")), (std::vector<std::string>{"x y!"}));
    pf::Dictionary q = queryContentsUsingEncoding("a;b=2;c=%D6%D0&d=1=2", 0x80000421);
    EXPECT_EQ(strings(q.get("a")), (std::vector<std::string>{"<null>"}));
    EXPECT_EQ(strings(q.get("b")), (std::vector<std::string>{"2"}));
    EXPECT_EQ(strings(q.get("c")), (std::vector<std::string>{"中"}));
    EXPECT_FALSE(q.contains("d"));
    pf::Dictionary p = uriParams("http://h/p?a=1&b=&=x&c&a=%41&d=%zz?ignored=1");
    EXPECT_EQ(p.get("a").asString(), "A");
    EXPECT_EQ(p.get("b").asString(), "");
    EXPECT_EQ(p.get("c").asString(), "");
    EXPECT_EQ(p.get("d").asString(), "%zz");
    EXPECT_FALSE(p.contains(""));
    EXPECT_FALSE(p.contains("ignored"));
    EXPECT_EQ(stringByAddingQueryDictionary("x?y=1", pf::Dictionary{{"k", pf::Value("v=1")}}), "x?y=1&k=v%3D1");
    EXPECT_EQ(stringByAddingQueryDictionary("x", pf::Dictionary{{"a", pf::Value("?")}, {"b", pf::Value("2")}}),
              "x?a=%3F&b=2");
    EXPECT_EQ(stringByAddingURLEncodedQueryDictionary("x", pf::Dictionary{{"a b", pf::Value("c/d")}}), "x?a%20b=c%2Fd");
}

TEST(NSStringQXURL, URLParts) {
    struct Case {
        const char* text;
        const char *scheme, *delim, *host, *path;
        std::optional<std::string> user, password, fragment;
    };
    const Case cases[] = {
        {"http://user@localhost/a#b", "http", "://", "localhost", "/a", "user", std::nullopt, "b"},
        {"localhost/a", "", "", "localhost", "/a", std::nullopt, std::nullopt, std::nullopt},
        {"https://u:pw@h.com:8080/p?q=1#f\nrest", "https", "://", "h.com", ":8080/p?q=1", "u", "pw", "f"},
        {"/abs/path", "", "", "", "/abs/path", std::nullopt, std::nullopt, std::nullopt},
        {"http://h/p#", "http", "://", "h", "/p", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        pf::Dictionary d = URLParts(c.text);
        EXPECT_EQ(d.get("scheme").asString(), c.scheme) << c.text;
        EXPECT_EQ(d.get("delim").asString(), c.delim) << c.text;
        EXPECT_EQ(d.get("host").asString(), c.host) << c.text;
        EXPECT_EQ(d.get("path").asString(), c.path) << c.text;
        auto opt = [&](const char* k) -> std::optional<std::string> {
            return d.contains(k) ? std::optional<std::string>(d.get(k).asString()) : std::nullopt;
        };
        EXPECT_EQ(opt("username"), c.user) << c.text;
        EXPECT_EQ(opt("password"), c.password) << c.text;
        EXPECT_EQ(opt("fragment"), c.fragment) << c.text;
    }
}

TEST(NSStringQXURL, AddressesInScripts) {
    EXPECT_EQ(locationHref("<script>\n window.location.href = 'http://h/next.html' ;\n</script>"), "http://h/next.html");
    EXPECT_FALSE(locationHref("var a = 1;"));
    EXPECT_EQ(urlHost("http://www.example.com/dir/page.html"), "www.example.com");
    EXPECT_EQ(urlProtocol("https://www.example.com/dir/page.html"), "https");
    EXPECT_EQ(urlHost("https://h"), "h");
    EXPECT_EQ(urlProtocol("https://h"), "https");
}

TEST(NSStringQXURL, PunycodeAndIDNA) {
    EXPECT_EQ(punycodeEncodedString("münchen"), "mnchen-3ya");
    EXPECT_EQ(punycodeEncodedString("abc"), "abc-");
    EXPECT_EQ(punycodeEncodedString("😀"), "e28h");
    EXPECT_EQ(punycodeDecodedString("mnchen-3ya"), "münchen");
    EXPECT_EQ(punycodeDecodedString("bcher-kva"), "bücher");
    EXPECT_EQ(punycodeDecodedString("e28h"), "😀");
    EXPECT_FALSE(punycodeDecodedString("zz!"));
    EXPECT_EQ(longCharactersWithCount("a😀").size(), 2u);
    EXPECT_EQ(IDNAEncodedString("bücher"), "xn--bcher-kva");
    EXPECT_EQ(IDNADecodedString("xn--bcher-kva"), "bücher");
    EXPECT_EQ(IDNAEncodedString("mail.münchen.example"), "mail.xn--mnchen-3ya.example");
    EXPECT_EQ(IDNAEncodedString("jürgen@münchen.de"), "xn--jrgen-kva@xn--mnchen-3ya.de");
    EXPECT_EQ(IDNADecodedString("mail.XN--mnchen-3ya.example"), "mail.münchen.example");
    EXPECT_EQ(IDNADecodedString("xn--zz!.example"), ".example");
    EXPECT_EQ(IDNAEncodedString("ｅｘａｍｐｌｅ.com"), "example.com");  // compatibility forms fold first
    EXPECT_EQ(IDNAEncodedURLString("http://u:p@bücher.de/a#f"), "http://u:p@xn--bcher-kva.de/a#f");
    EXPECT_EQ(IDNADecodedURLString("http://u:p@xn--bcher-kva.de/a#f"), "http://bücher.de/a#f");
    EXPECT_EQ(innerIDNADecodedURLString("http://xn--bcher-kva.de/a b#f g", 4), "http://b%C3%BCcher.de/a%20b#f%20g");
}
