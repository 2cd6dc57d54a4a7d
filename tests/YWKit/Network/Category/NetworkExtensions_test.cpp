// ctest-labels: unit
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestSupport.h"
#include "YWKit/Network/Category/NSDictionary+QXNetworking.h"
#include "YWKit/Network/Category/NSProgress+exspeed.h"
#include "YWKit/Network/Category/NSString+QXNetworking.h"
#include "YWKit/Network/Category/NSURLRequest+QXNet.h"
#include "YWKit/Network/Category/NSURLResponse+QXNet.h"
#include "foundation/charset/Converter.h"

using namespace yw;

namespace {

QXURLResponse responseWith(std::vector<std::pair<std::string, std::string>> headers,
                           const std::string& url = "http://www.example.com/a/page.html") {
    pf::HTTPURLResponse r;
    r.url = *pf::URL::parse(url);
    r.statusCode = 200;
    for (auto& [k, v] : headers) r.headers.append(k, v);
    return QXURLResponse(r);
}

std::string writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
    auto path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

}  // namespace

// --- attached values ------------------------------------------------------------

TEST(ResponseAttachments, UsableBytesFallThroughToExistingFile) {
    auto dir = lunvex::test::makeTempDir("able");
    QXURLResponse r = responseWith({});
    EXPECT_FALSE(responseAbleData(r));

    std::string dest = writeFile(dir, "dest.bin", "destination");
    std::string temp = writeFile(dir, "temp.bin", "temporary");
    setResDestinationPath(r, pf::URL::fileURLWithPath(dest));
    setResDownloadSourcePath(r, pf::URL::fileURLWithPath(temp));
    EXPECT_EQ(responseAbleData(r)->toString(), "destination");

    std::filesystem::remove(dest);  // a destination that is gone falls through
    EXPECT_EQ(responseAbleData(r)->toString(), "temporary");

    setResDownloadData(r, pf::Data::fromString("attached"));
    EXPECT_EQ(responseAbleData(r)->toString(), "attached");
    clean(r);
    EXPECT_FALSE(resDownloadData(r));
    EXPECT_EQ(responseAbleData(r)->toString(), "temporary");
}

TEST(ResponseAttachments, CopiesAndSharedObjectsShareOneRecord) {
    QXURLResponse a = responseWith({});
    QXURLResponse b = a;
    setResDownloadData(a, pf::Data::fromString("x"));
    EXPECT_EQ(resDownloadData(b)->toString(), "x");

    auto shared = std::make_shared<pf::HTTPURLResponse>(a.response);
    auto w1 = QXURLResponse::of(shared);
    auto w2 = QXURLResponse::of(shared);
    setResDestinationPath(*w1, pf::URL::fileURLWithPath("/tmp/f"));
    EXPECT_EQ(resDestinationPath(*w2)->absoluteString(), pf::URL::fileURLWithPath("/tmp/f").absoluteString());
    auto other = QXURLResponse::of(std::make_shared<pf::HTTPURLResponse>(a.response));
    EXPECT_FALSE(resDestinationPath(*other));
    EXPECT_FALSE(QXURLResponse::of(nullptr));
}

// --- Content-Type ------------------------------------------------------------------

TEST(ResponseContentType, MimeTypeAndCharset) {
    struct Case {
        std::string value;
        std::optional<std::string> mime, charset;
    };
    const Case cases[] = {
        {"text/html; charset=gbk", "text/html", "gbk"},
        {"text/html; Charset=gbk", "text/html", std::nullopt},
        {"text/html;charset = utf-8", "text/html", "utf-8"},
        {"text/html", "text/html", std::nullopt},
        {"TEXT/HTML", "text/html", std::nullopt},
        {"text/html; charset=\"utf-8\"", "text/html", "\"utf-8\""},
        {"text/plain; charset=utf-8; format=flowed", "text/plain", "utf-8"},
        {"text/html; q=1", "text/html", std::nullopt},
        {";charset=utf-8", ";charset=utf-8", std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = responseWith({{"Content-Type", c.value}});
        EXPECT_EQ(responseContentType(r), c.mime) << c.value;
        EXPECT_EQ(responseContentTypeCharset(r), c.charset) << c.value;
    }
    EXPECT_FALSE(responseContentType(responseWith({})));
    EXPECT_FALSE(responseContentTypeCharset(responseWith({})));
}

TEST(ResponseContentType, ContentKindsAreTriState) {
    struct Case {
        std::string mime;
        int html, js, image, video, text;
    };
    const Case cases[] = {
        {"text/HTML", 0, 0, 0, 0, 1},
        {"text/html", 1, 0, 0, 0, 1},
        {"video/mp4", 0, 0, 0, 1, 0},
        {"application/json", 0, 1, 0, 0, 1},  // "json" holds "js"
        {"application/javascript", 0, 1, 0, 0, 1},
        {"image/webp", 0, 0, 1, 0, 0},
        {"application/octet-stream", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto r = responseWith({});
        r.response.mimeType = c.mime;
        EXPECT_EQ(isTextHtmlData(r), c.html) << c.mime;
        EXPECT_EQ(isImageData(r), c.image) << c.mime;
        EXPECT_EQ(isVideoData(r), c.video) << c.mime;
        EXPECT_EQ(isTextData(r), c.text) << c.mime;
    }
    auto none = responseWith({});
    for (auto f : {isTextHtmlData, isTextJavascriptData, isImageData, isVideoData, isTextData}) EXPECT_EQ(f(none), -1);
}

TEST(ResponseContentType, MimeTypeFromFilesByExtension) {
    auto dir = lunvex::test::makeTempDir("mime");
    std::string png = writeFile(dir, "pic.png", "not really a png");
    std::string odd = writeFile(dir, "blob.qqzzx", "?");
    EXPECT_EQ(mimeTypeForFileAtPath(png), "image/png");
    EXPECT_FALSE(mimeTypeForFileAtPath(odd));
    EXPECT_FALSE(mimeTypeForFileAtPath((dir / "missing.png").string()));
    EXPECT_FALSE(mimeTypeForFileAtPath(std::nullopt));

    auto r = responseWith({});
    setResDestinationPath(r, pf::URL::fileURLWithPath((dir / "gone.html").string()));
    setResDownloadSourcePath(r, pf::URL::fileURLWithPath(png));
    EXPECT_EQ(responseMimeType(r), "image/png");
    EXPECT_EQ(isImageData(r), 1);
}

// --- text ------------------------------------------------------------------------------

TEST(ResponseText, EncodingNames) {
    for (const char* n : {"UTF8", "Utf-8", "utf-8"}) {
        EXPECT_EQ(QXCFEncodingValueFromName(std::string_view(n)), 134217984u) << n;
        EXPECT_EQ(QXNSEncodingValueFromName(std::string_view(n)), 4u) << n;
    }
    EXPECT_EQ(QXCFEncodingValueFromName(std::string_view("gb2312")), 1586u);
    EXPECT_EQ(QXCFEncodingValueFromName(std::string_view("GB18030")), 1586u);
    EXPECT_EQ(QXCFEncodingValueFromName(std::string_view("gbk")), 1057u);
    EXPECT_EQ(QXCFEncodingValueFromName(std::string_view("no-such-charset")), 4294967295u);
    EXPECT_EQ(QXCFEncodingValueFromName(std::nullopt), 4294967295u);
    EXPECT_EQ(QXNSEncodingValueFromName(std::nullopt), 4294967295u);
}

TEST(ResponseText, DecodesWithDeclaredThenDetectedEncoding) {
    const std::string chinese = "中文网页内容，测试编码。中文网页内容，测试编码。";
    auto gbk = pf::charset::encode(chinese, pf::kCFStringEncodingGB_18030_2000);
    ASSERT_TRUE(gbk);

    auto declared = responseWith({{"Content-Type", "text/html; charset=gbk"}});
    declared.response.textEncodingName = "gbk";
    setResDownloadData(declared, pf::Data::fromString(*gbk));
    EXPECT_EQ(responseContentEncoding(declared), QXNSEncodingValueFromName(std::string_view("gbk")));
    EXPECT_EQ(utf8ContentData(declared), chinese);

    auto bogus = responseWith({});
    bogus.response.textEncodingName = "no-such-charset";
    setResDownloadData(bogus, pf::Data::fromString("plain ascii text"));
    EXPECT_EQ(responseContentEncoding(bogus), pf::kStringEncodingInvalid);
    EXPECT_EQ(utf8ContentData(bogus), "plain ascii text");

    EXPECT_FALSE(utf8ContentData(responseWith({})));
    EXPECT_FALSE(mResponseDataCharsetIANAName(responseWith({})));
}

// --- redirects ---------------------------------------------------------------------------

TEST(ResponseRedirect, LocationResolvedAgainstResponseURL) {
    EXPECT_EQ(locationURL(responseWith({{"Location", "/b?x=1"}}, "http://h.test/a/c"))->absoluteString(),
              "http://h.test/b?x=1");
    EXPECT_EQ(locationURL(responseWith({{"location", "d"}}, "http://h.test/a/c"))->absoluteString(),
              "http://h.test/a/d");
    EXPECT_EQ(locationURL(responseWith({{"Location", "https://other.test/"}}))->absoluteString(), "https://other.test/");
    // Characters a URL may not carry are escaped once, then resolved.
    EXPECT_EQ(locationURL(responseWith({{"Location", "/a b"}}, "http://h.test/"))->absoluteString(),
              "http://h.test/a%20b");
    EXPECT_FALSE(locationURL(responseWith({})));
    auto plain = responseWith({{"Location", "/x"}});
    plain.isHTTP = false;
    EXPECT_FALSE(locationURL(plain));
}

// --- cookies --------------------------------------------------------------------------------

TEST(ResponseCookies, ParsedForTheURLAndDomainChecked) {
    auto r = responseWith({{"Set-Cookie", "a=1; Path=/; HttpOnly"},
                           {"Set-Cookie", "b=2; Domain=evil.test"},
                           {"set-cookie", "c=3; Domain=.example.com; Secure; Max-Age=60"},
                           {"Set-Cookie", "d=4; Expires=Wed, 09 Jun 2021 10:18:14 GMT, e=5"}},
                          "http://www.example.com/x/y");
    auto cookies = resCookies(r);
    ASSERT_TRUE(cookies);
    ASSERT_EQ(cookies->size(), 4u);
    EXPECT_EQ((*cookies)[0].name, "a");
    EXPECT_EQ((*cookies)[0].domain, "www.example.com");
    EXPECT_EQ((*cookies)[0].path, "/");
    EXPECT_TRUE((*cookies)[0].httpOnly);
    EXPECT_EQ((*cookies)[1].name, "c");
    EXPECT_EQ((*cookies)[1].domain, ".example.com");
    EXPECT_TRUE((*cookies)[1].secure);
    ASSERT_TRUE((*cookies)[1].expiresDate);
    EXPECT_NEAR((*cookies)[1].expiresDate->timeIntervalSinceNow(), 60, 10);
    EXPECT_EQ((*cookies)[2].name, "d");
    ASSERT_TRUE((*cookies)[2].expiresDate);
    EXPECT_EQ((*cookies)[2].expiresDate->secondsSince1970, 1623233894);
    EXPECT_EQ((*cookies)[2].path, "/x");
    EXPECT_EQ((*cookies)[3].name, "e");
    EXPECT_FALSE(resCookiesForURL(r, std::nullopt));
}

// --- caching headers -----------------------------------------------------------------------

TEST(ResponseCaching, MaxAgeNoCacheAndExpiry) {
    auto both = responseWith({{"Cache-Control", "no-cache, max-age=60"}});
    EXPECT_EQ(maxAge(both), 60);
    EXPECT_TRUE(hasDoNotCacheDirective(both));
    ASSERT_TRUE(cacheExpiryDate(both));
    EXPECT_NEAR(cacheExpiryDate(both)->timeIntervalSinceNow(), 60, 5);

    auto reversed = responseWith({{"cache-control", "max-age=60, no-cache"}});
    ASSERT_TRUE(cacheExpiryDate(reversed));
    EXPECT_NEAR(cacheExpiryDate(reversed)->timeIntervalSinceNow(), 0, 5);

    auto pub = responseWith({{"Cache-Control", "public"}});
    EXPECT_EQ(maxAge(pub), 0);
    EXPECT_TRUE(hasDoNotCacheDirective(pub));
    EXPECT_FALSE(cacheExpiryDate(pub));
    EXPECT_TRUE(hasHTTPCacheHeaders(pub));
    EXPECT_FALSE(hasRequiredRevalidationHeaders(pub));

    auto none = responseWith({});
    EXPECT_FALSE(hasDoNotCacheDirective(none));
    EXPECT_FALSE(hasHTTPCacheHeaders(none));
    EXPECT_EQ(maxAge(none), 0);

    auto etag = responseWith({{"ETag", "\"x\""}});
    EXPECT_TRUE(hasHTTPCacheHeaders(etag));
    EXPECT_TRUE(hasRequiredRevalidationHeaders(etag));

    auto expires = responseWith({{"Expires", "Wed, 21 Oct 2015 07:28:00 GMT"}, {"Cache-Control", "max-age=5"}});
    ASSERT_TRUE(cacheExpiryDate(expires));
    EXPECT_EQ(cacheExpiryDate(expires)->secondsSince1970, 1445412480);
}

TEST(ResponseCaching, HeaderTests) {
    EXPECT_TRUE(isContentTypeImage(responseWith({{"content-type", "IMAGE/PNG"}})));
    EXPECT_FALSE(isContentTypeImage(responseWith({{"Content-Type", "text/html"}})));
    EXPECT_TRUE(hasContentSecurityPolicyHeader(responseWith({{"Content-Security-Policy", "sandbox allow-scripts"}})));
    EXPECT_TRUE(hasContentSecurityPolicyHeader(responseWith({{"content-security-policy", "script-src 'unsafe-inline'"}})));
    EXPECT_FALSE(hasContentSecurityPolicyHeader(responseWith({{"Content-Security-Policy", "SANDBOX"}})));
    EXPECT_FALSE(hasContentSecurityPolicyHeader(responseWith({})));
    EXPECT_EQ(contentSecurityPolicyHeader(responseWith({{"content-security-policy", "x"}})), "x");
    auto notFound = responseWith({});
    notFound.response.statusCode = 404;
    EXPECT_EQ(localizedStringForStatusCode(notFound), "not found");
}

// --- requests ----------------------------------------------------------------------------------

TEST(RequestCacheKey, DigestOfMethodURLHeadersAndBody) {
    pf::URLRequest noURL;
    EXPECT_FALSE(cacheKey(noURL));
    EXPECT_FALSE(cacheDataKey(noURL));
    EXPECT_FALSE(cacheHeaderKey(noURL));
    EXPECT_FALSE(cacheResponseKey(noURL));

    pf::URLRequest plain(*pf::URL::parse("http://a.test/"));
    EXPECT_EQ(cacheKey(plain), md5StringFromData(pf::Data::fromString("GEThttp://a.test/")));
    EXPECT_EQ(cacheDataKey(plain), *cacheKey(plain) + "_datakey");
    EXPECT_EQ(cacheHeaderKey(plain), *cacheKey(plain) + "_headerkey");
    EXPECT_EQ(cacheResponseKey(plain), *cacheKey(plain) + "_responseKey");

    pf::URLRequest withHeader = plain;
    withHeader.setValue("v", "X-A");
    EXPECT_EQ(cacheKey(withHeader), md5StringFromData(pf::Data::fromString("GEThttp://a.test/{\"X-A\":\"v\"}")));
    pf::URLRequest withBody = withHeader;
    withBody.method = "POST";
    withBody.body = pf::Data::fromString("q=1");
    EXPECT_EQ(cacheKey(withBody), md5StringFromData(pf::Data::fromString("POSThttp://a.test/{\"X-A\":\"v\"}q=1")));
    EXPECT_EQ(cacheKey(withBody), cacheKey(withBody));
}

// --- dictionaries -----------------------------------------------------------------------------

TEST(DictionaryNetworking, CaseInsensitiveKeys) {
    pf::Dictionary d{{"Content-Type", "a"}, {"content-type", "b"}};
    ASSERT_TRUE(objectForCaseInsensitiveKey(d, "CONTENT-TYPE"));
    EXPECT_EQ(objectForCaseInsensitiveKey(d, "CONTENT-TYPE")->asString(), "a");
    EXPECT_FALSE(objectForCaseInsensitiveKey(d, "Accept"));
    setObjectForCaseInsensitiveKey(d, pf::Value("c"), "CONTENT-type");
    EXPECT_EQ(d.get("Content-Type").asString(), "c");
    EXPECT_EQ(d.size(), 2u);
    setObjectForCaseInsensitiveKey(d, pf::Value("n"), "Accept");
    EXPECT_EQ(d.get("Accept").asString(), "n");
}

TEST(DictionaryNetworking, Encodings) {
    pf::Dictionary d{{"a b", "c&d"}, {"n", 5}, {"z", "é"}};
    EXPECT_EQ(urlEncodedKeyValueString(d), "a%20b=c%26d&n=5&z=%C3%A9");
    EXPECT_EQ(urlEncodedKeyValueString(pf::Dictionary{}), "");
    EXPECT_EQ(jsonEncodedKeyValueString(pf::Dictionary{{"k", "v"}, {"n", 1}}), "{\"k\":\"v\",\"n\":1}");
    pf::Dictionary bad{{"d", pf::Value(pf::Data::fromString("x"))}};
    EXPECT_FALSE(jsonEncodedKeyValueString(bad));
    auto plist = plistEncodedKeyValueString(pf::Dictionary{{"k", "v"}});
    ASSERT_TRUE(plist);
    EXPECT_NE(plist->find("<plist"), std::string::npos);
    EXPECT_NE(plist->find("<key>k</key>"), std::string::npos);
}

// --- strings -----------------------------------------------------------------------------------

TEST(StringNetworking, URLEncodingAndDecoding) {
    EXPECT_EQ(mk_urlEncodedString("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(mk_urlEncodedString("?!@#$^&%*+,:;='\"`<>()[]{}/\\| "),
              "%3F%21%40%23%24%5E%26%25%2A%2B%2C%3A%3B%3D%27%22%60%3C%3E%28%29%5B%5D%7B%7D%2F%5C%7C%20");
    EXPECT_EQ(mk_urlEncodedString("中"), "%E4%B8%AD");
    EXPECT_EQ(mk_urlEncodedString("\xff"), "");
    EXPECT_EQ(urlDecodedString("a%2Bb"), "a b");
    EXPECT_EQ(urlDecodedString("a+b"), "a b");
    EXPECT_EQ(urlDecodedString("%E4%B8%AD"), "中");
    EXPECT_EQ(urlDecodedString("%zz"), "");
}

TEST(StringNetworking, FilterAndDigest) {
    EXPECT_EQ(filterWarningString("\t a\r\nb \n"), "ab");
    EXPECT_EQ(filterWarningString("  utf-8\x01"), "utf-8");
    EXPECT_EQ(md5StringFromData(pf::Data::fromString("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5StringFromData(pf::Data{}), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ProgressSpeed, TextFromThroughputSample) {
    auto p = Progress::create();
    EXPECT_EQ(currentSpeed(*p), 0);
    EXPECT_EQ(currentSpeedStr(*p), "0B/s");
    p->setUserInfoObject(pf::Value(-3.0), kProgressThroughputKey);
    EXPECT_EQ(currentSpeedStr(*p), "0B/s");
    p->setUserInfoObject(pf::Value(2048.0), kProgressThroughputKey);
    EXPECT_EQ(currentSpeed(*p), 2048.0);
    EXPECT_EQ(currentSpeedStr(*p), "2.0KB/s");
    p->setUserInfoObject(pf::Value(512.7), kProgressThroughputKey);
    EXPECT_EQ(currentSpeedStr(*p), "512B/s");
}
