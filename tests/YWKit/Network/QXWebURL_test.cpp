// ctest-labels: unit asan
#include "YWKit/Network/QXWebURL.h"

#include <gtest/gtest.h>

#include <webp/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "YWKit/Network/QXWebRequestDownloadCache.h"
#include "YWKit/Network/QXWebpImage.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/files/FileManager.h"
#include "foundation/value/PropertyList.h"
#include "TestSupport.h"

using namespace yw;
namespace fs = std::filesystem;

namespace {

QXWebURLPtr record(const std::string& url) {
    auto r = QXWebURL::WebURLFromString(url);
    EXPECT_TRUE(r) << url;
    return r;
}

QXWebURLPtr roundTrip(const QXWebURLPtr& r) {
    std::optional<pf::Error> err;
    pf::Data bytes = pf::KeyedArchiver::archivedData(r, &err);
    EXPECT_FALSE(err) << (err ? err->localizedDescription() : "");
    EXPECT_FALSE(bytes.empty());
    return pf::KeyedUnarchiver::unarchivedObjectOfClass<QXWebURL>(QXWebURL::archiveClasses(), bytes, &err);
}

}  // namespace

TEST(QXWebURL, FreshRecordDefaults) {
    QXWebURL r;
    EXPECT_EQ(r.cacheDomain(), "ywwebrequest");
    EXPECT_EQ(r.cacheUseSpace(), "anonymous");
    EXPECT_EQ(r.cacheItemFolder(), "common");
    EXPECT_EQ(r.cachePolicy(), 2);
    EXPECT_EQ(r.cacheStoragePolicy(), 1);
    EXPECT_EQ(r.redirectMax(), 5u);
    EXPECT_DOUBLE_EQ(r.requestTimeOut(), 25.0);
    EXPECT_EQ(r.postformat(), 1);
    EXPECT_EQ(r.postBodyEncoding(), 4u);
    EXPECT_TRUE(r.shouldResetProgress());
    EXPECT_TRUE(r.isUsedCacheData());
    EXPECT_FLOAT_EQ(r.priority(), 0.5f);
    EXPECT_FALSE(r.urlValid());
    EXPECT_EQ(r.downloadCache(), QXWebRequestDownloadCache::shareDownloadCache());
    EXPECT_EQ(r.responseWebType(), -1);
}

TEST(QXWebURL, TimeOutAndPostSettings) {
    QXWebURL r;
    r.setRequestTimeOut(0.5);
    EXPECT_DOUBLE_EQ(r.requestTimeOut(), 25.0);
    r.setRequestTimeOut(3);
    EXPECT_DOUBLE_EQ(r.requestTimeOut(), 3.0);
    r.setPostBodyEncoding(std::string("gbk"));
    EXPECT_EQ(r.postBodyEncoding(), pf::charset::stringEncodingFromCF(pf::kCFStringEncodingDOSChineseSimplif));
    r.setPostBodyEncoding(std::string("no-such-set"));
    EXPECT_EQ(r.postBodyEncoding(), 4u);
    r.setPostBody(pf::Data(std::string_view("raw")));
    auto items = r.postDataAndKeys();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ((*items)[0]["key"].asString(), "");
    // A missing list keeps the stored one.
    r.setPostDataAndKeys(std::nullopt);
    EXPECT_TRUE(r.postDataAndKeys());
}

TEST(QXWebURL, OriginIsCapturedOnce) {
    QXWebURL r;
    r.setUrlString(std::string("http://a.test/1"));
    r.setUrlString(std::string("http://b.test/2"));
    r.setUrlString(std::string("http://c.test/3"));
    EXPECT_EQ(r.urlString(), std::optional<std::string>("http://c.test/3"));
    EXPECT_EQ(r.originString(), std::optional<std::string>("http://a.test/1"));
    EXPECT_EQ(r.mUrlID(), std::optional<std::string>(MD5String("http://c.test/3")));
    EXPECT_EQ(r.mOriginUrlID(), std::optional<std::string>(MD5String("http://a.test/1")));
}

TEST(QXWebURL, RelativeTextWithParentTakesParentsCacheSettings) {
    auto parent = record("http://site.test/page.html");
    parent->setCacheDomain(std::string("dom"));
    parent->setCacheUseSpace(std::string("space"));
    parent->setCacheItemFolder(std::string("item"));
    parent->setCachePolicy(0);
    parent->setCacheStoragePolicy(0);
    auto child = QXWebURL::WebURLFromString(std::string("img/a.png"), parent);
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->requestUrl());
    EXPECT_FALSE(child->requestUrl()->host());
    EXPECT_EQ(child->cacheDomain(), "dom");
    EXPECT_EQ(child->cacheUseSpace(), "space");
    EXPECT_EQ(child->cacheItemFolder(), "item");
    EXPECT_EQ(child->cachePolicy(), 0);
    EXPECT_EQ(child->cacheStoragePolicy(), 0);
    EXPECT_FALSE(QXWebURL::WebURLFromString(std::nullopt));
    auto main = QXWebURL::MainWebURLFromString(std::string("http://site.test/"));
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isParentWeb());
    EXPECT_TRUE(main->isNeedPaser());
}

TEST(QXWebURL, RequestHeaderCarriesChosenCookies) {
    auto r = record("http://www.site.test/");
    r->setRequestCookies(QXCookieList{QXCookie{{kQXCookieName, pf::Value("sid")},
                                               {kQXCookieValue, pf::Value("42")},
                                               {kQXCookieDomain, pf::Value(".site.test")}}});
    EXPECT_FALSE(r->requestHeader());  // no stored header dictionary
    EXPECT_TRUE(r->redirctUseLatestCookie());
    r->setRequestHeader(pf::Dictionary{{"Referer", pf::Value("http://x.test/")}});
    auto h = r->requestHeader();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->get("Cookie").asString(), "sid=42");
    EXPECT_EQ(h->get("Referer").asString(), "http://x.test/");
    auto chosen = r->cookiesForUrl(std::string("www.site.test"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->size(), 1u);
}

TEST(QXWebURL, ResponseFields) {
    QXWebURL r;
    pf::Dictionary res = r.mResponseResult();
    res.set("mimetype", pf::Value());
    r.setMResponseResult(res);
    EXPECT_FALSE(r.responseMimeType());
    r.setCustomResponseEncode(std::string("gbk"));
    EXPECT_EQ(r.responseEncodingIANAName(), std::optional<std::string>("gbk"));
    r.setResponseEncodingIANAName(std::string("utf-8"));
    r.setResponseEncodingIANAName(std::nullopt);  // ignored
    EXPECT_EQ(r.responseEncodingIANAName(), std::optional<std::string>("utf-8"));
    r.setError(pf::Error("d", 7));
    ASSERT_TRUE(r.responseError());
    EXPECT_EQ(r.responseError()->code, 7);
    r.setResponseData(pf::Data(std::string_view("hi")));
    r.setResponseStatusCode(200);
    r.clearResponseResult();
    EXPECT_FALSE(r.responseData());
    EXPECT_EQ(r.responseStatusCode(), 0);
}

TEST(QXWebURL, ContentKinds) {
    struct Case {
        const char* type;
        std::int64_t kind;
    } cases[] = {{"application/json", 1}, {"text/css", 1}, {"pdf", 6}, {"application/pdf", 7},
                 {"image/png", 7},        {"image", 5},     {"", -1},   {"TEXT", 7}};
    for (const auto& c : cases) EXPECT_EQ(QXWebURL::HandleWebContentType(std::string(c.type)), c.kind) << c.type;
    EXPECT_EQ(QXWebURL::HandleWebContentType(std::nullopt), -1);
}

TEST(QXWebURL, ArchiveRoundTripsEveryKeyInOrder) {
    auto r = record("http://a.test/first.html");
    r->setUrlString(std::string("http://a.test/second.html"));  // first becomes the origin text
    r->setRequestUrl(pf::URL::parse("http://a.test/second.html"));
    r->setOriginURL(pf::URL::parse("http://a.test/first.html"));
    r->setRequestTimeOut(7);
    r->setPostUUID(std::string("U1"));
    r->setReqID(pf::Value(77));
    r->setIsUsedCacheData(false);
    r->setIsParentWeb(true);
    r->setShouldAttemptPersistentConnection(true);
    r->setHttpMethod(1);
    r->setCachePolicy(5);
    r->setCacheStoragePolicy(0);
    r->setCacheDomain(std::string("dom"));
    r->setCacheUseSpace(std::string("space"));
    r->setCacheItemFolder(std::string("item"));
    r->setResponseMimeType(std::string("text/html"));
    pf::HTTPURLResponse http;
    http.url = *pf::URL::parse("http://a.test/second.html");
    http.statusCode = 203;
    http.headers.append("X-A", "1");
    r->setResponseObject(QXURLResponse(http));
    r->setResponseError(pf::Error("inner", 3));
    r->setUseInfo(pf::Dictionary{{"k", pf::Value("v")}});
    r->setShouldRedirect(false);
    r->setRedirectCount(3);
    r->setRedirectMax(9);
    r->setRedirectURL(pf::URL::parse("http://b.test/r"));
    r->setRequestURLEncoding(0x80000632);
    r->setShowAccurateProgress(true);
    r->setPriority(0.5f);
    r->setError(pf::Error("QXWebURLNetworkRequestErrorDomain", 12, pf::Dictionary{{"why", pf::Value("x")}}));
    r->setResponseStatusCode(203);
    r->setCustomResponseEncode(std::string("gbk"));
    r->setComplete(true);
    r->setRedirctUseLatestCookie(true);
    r->setInnerRequestCookiesString(std::string("not archived"));

    // The record's own entry lists the keys in their fixed order.
    auto archive = pf::KeyedArchiver::archiveValue(pf::Value(pf::ObjectPtr(r)));
    ASSERT_TRUE(archive);
    const pf::Value& top = (*archive)["$top"]["root"];
    auto uid = pf::plistUIDValue(top);
    ASSERT_TRUE(uid);
    const pf::Value& entry = (*archive)["$objects"][static_cast<std::size_t>(*uid)];
    std::vector<std::string> keys;
    for (const auto& [k, v] : entry.asDictionary())
        if (k != "$class") keys.push_back(k);
    const std::vector<std::string> expected{
        "urlRequestConfigure", "requestUrl", "urlString", "mUrlID", "mOriginUrlID", "cacheDomain", "cacheUseSpace",
        "cacheItemFolder", "reqID", "urlValid", "isUseCachedData", "isNeedPaser", "isParentWeb",
        "redirctUseLatestCookie", "shouldAttemptPersistentConnection", "httpMethod", "cachePolicy",
        "cacheStoragePolicy", "mResponseResult", "useInfo", "shouldRedirect", "redirectCount", "redirectMax",
        "redirectURL", "requestURLEncoding", "showAccurateProgress", "originString", "originURL", "priority",
        "error", "responseStatusCode", "customResponseEncode", "complete"};
    EXPECT_EQ(keys, expected);

    auto back = roundTrip(r);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->requestTimeOut(), 7.0);
    EXPECT_EQ(back->postUUID(), std::optional<std::string>("U1"));
    EXPECT_EQ(back->requestUrl(), pf::URL::parse("http://a.test/second.html"));
    EXPECT_EQ(back->urlString(), std::optional<std::string>("http://a.test/second.html"));
    EXPECT_EQ(back->mUrlID(), r->mUrlID());
    EXPECT_EQ(back->mOriginUrlID(), r->mOriginUrlID());
    EXPECT_EQ(back->cacheDomain(), "dom");
    EXPECT_EQ(back->cacheUseSpace(), "space");
    EXPECT_EQ(back->cacheItemFolder(), "item");
    EXPECT_EQ(back->reqID().integerValue(), 77);
    EXPECT_TRUE(back->urlValid());
    EXPECT_FALSE(back->isUsedCacheData());
    EXPECT_TRUE(back->isNeedPaser());
    EXPECT_TRUE(back->isParentWeb());
    EXPECT_TRUE(back->redirctUseLatestCookie());
    EXPECT_TRUE(back->shouldAttemptPersistentConnection());
    EXPECT_EQ(back->httpMethod(), 1);
    EXPECT_EQ(back->cachePolicy(), 5);
    EXPECT_EQ(back->cacheStoragePolicy(), 0);
    EXPECT_EQ(back->responseMimeType(), std::optional<std::string>("text/html"));
    ASSERT_TRUE(back->responseObject());
    EXPECT_EQ(back->responseObject()->statusCode(), 203);
    EXPECT_EQ(back->responseObject()->headers().value("X-A"), std::optional<std::string>("1"));
    ASSERT_TRUE(back->mResponseResult().contains("error"));
    ASSERT_TRUE(back->useInfo());
    EXPECT_EQ(back->useInfo()->get("k").asString(), "v");
    EXPECT_FALSE(back->shouldRedirect());
    EXPECT_EQ(back->redirectCount(), 3u);
    EXPECT_EQ(back->redirectMax(), 9u);
    EXPECT_EQ(back->redirectURL(), pf::URL::parse("http://b.test/r"));
    EXPECT_EQ(back->requestURLEncoding(), 0x80000632u);
    EXPECT_TRUE(back->showAccurateProgress());
    EXPECT_EQ(back->originString(), std::optional<std::string>("http://a.test/first.html"));
    EXPECT_EQ(back->originURL(), pf::URL::parse("http://a.test/first.html"));
    EXPECT_FLOAT_EQ(back->priority(), 0.0f);  // stored as an integer
    ASSERT_TRUE(back->error());
    EXPECT_EQ(back->error()->domain, "QXWebURLNetworkRequestErrorDomain");
    EXPECT_EQ(back->error()->code, 12);
    EXPECT_EQ(back->error()->userInfo.get("why").asString(), "x");
    EXPECT_EQ(back->responseStatusCode(), 203);
    EXPECT_EQ(back->customResponseEncode(), std::optional<std::string>("gbk"));
    EXPECT_TRUE(back->complete());
    EXPECT_FALSE(back->innerRequestCookiesString());
}

TEST(QXWebURL, ArchiveWithoutRedirectMaxKeepsFive) {
    class Partial : public pf::Object, public pf::Coding {
    public:
        std::string className() const override { return QXWebURL::kClassName; }
        void encodeWithCoder(pf::Coder& c) const override {
            c.encodeObject(QXURLValue(pf::URL::parse("http://p.test/")), "requestUrl");
            c.encodeString("cookie=1", "innerRequestCookiesString");
        }
    };
    pf::Data bytes = pf::KeyedArchiver::archivedData(pf::Value(pf::ObjectPtr(std::make_shared<Partial>())));
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<QXWebURL>(QXWebURL::archiveClasses(), bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->redirectMax(), 5u);
    EXPECT_FALSE(back->complete());
    EXPECT_EQ(back->innerRequestCookiesString(), std::optional<std::string>("cookie=1"));
    EXPECT_EQ(back->urlString(), std::optional<std::string>("http://p.test/"));
    // A record without free information reads back without it.
    auto plain = QXWebURL::WebURLFromString(std::string("http://p.test/plain"));
    auto again = roundTrip(plain);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->useInfo());
    EXPECT_EQ(again->redirectMax(), 5u);
    EXPECT_TRUE(again->isUsedCacheData());
}

TEST(QXWebURL, CopyKeepsSettingsAndRecomputesIdentifiers) {
    auto r = record("http://a.test/x.css");
    r->setUrlString(std::string("http://a.test/y.css"));
    r->setPriority(0.75f);
    r->setCacheDomain(std::string("d"));
    r->setConvertWebpToPngBlock([](const std::string&, const std::string&) { return true; });
    auto c = r->copyWithZone();
    EXPECT_EQ(c->urlString(), r->urlString());
    EXPECT_EQ(c->originString(), std::optional<std::string>("http://a.test/x.css"));
    EXPECT_EQ(c->mUrlID(), std::optional<std::string>(MD5String("http://a.test/y.css")));
    EXPECT_FLOAT_EQ(c->priority(), 0.75f);
    EXPECT_EQ(c->cacheDomain(), "d");
    EXPECT_FALSE(c->convertWebpToPngBlock());
    EXPECT_EQ(c->downloadCache(), r->downloadCache());
}

TEST(QXWebURL, CacheFileNames) {
    auto png = record("http://a.test/img/b.PNG");
    std::string id = MD5String("http://a.test/img/b.PNG");
    EXPECT_EQ(png->responseDataCacheURLLocalFileName(), id + ".PNG");
    EXPECT_EQ(png->responseHeaderCacheURLLocalFileName(), id + ".cachedheaders");
    EXPECT_EQ(png->cacheRelativeResponseDataPath(), "ywwebrequest/anonymous/common/" + id + ".PNG");

    auto bare = record("http://a.test/path/noext");
    EXPECT_EQ(bare->responseDataCacheURLLocalFileName(), MD5String("http://a.test/path/noext") + ".");

    auto post = record("http://a.test/form");
    post->setHttpMethod(1);
    post->setPostUUID(std::string("U"));
    EXPECT_EQ(post->cacheURLLocalFileName(), std::optional<std::string>(MD5String("http://a.test/form") + "+U"));
    auto emptyUUID = record("http://a.test/form");
    emptyUUID->setHttpMethod(1);
    emptyUUID->setPostUUID(std::string(""));
    EXPECT_EQ(emptyUUID->cacheURLLocalFileName(), std::optional<std::string>(MD5String("http://a.test/form")));

    // After a redirect the first URL's files are named in the same folder.
    auto moved = record("http://a.test/old.html");
    EXPECT_FALSE(moved->haveCacheOriginData());
    moved->setURL(pf::URL::parse("http://a.test/new.htm"));
    ASSERT_TRUE(moved->cacheOriginRelativeResponseDataPath());
    EXPECT_EQ(*moved->cacheOriginRelativeResponseDataPath(),
              "ywwebrequest/anonymous/common/" + MD5String("http://a.test/old.html") + ".html");
    EXPECT_EQ(moved->cacheRelativeResponseDataPath(),
              "ywwebrequest/anonymous/common/" + MD5String("http://a.test/new.htm") + ".htm");
}

TEST(QXWebURL, NamesFromOutsideInputStayOneComponent) {
    struct Case {
        std::string in, out;
    } cases[] = {{"../../etc", "%2E%2E%2F..%2Fetc"}, {"a/b\\c", "a%2Fb%5Cc"},  {".hidden", "%2Ehidden"},
                 {std::string("x\0y", 3), "x%00y"},   {"", "unnamed"},          {"ok_name", "ok_name"}};
    for (const auto& c : cases) EXPECT_EQ(QXWebURL::QXCacheSafeName(c.in), c.out) << c.in;
    EXPECT_EQ(QXWebURL::QXCacheSafeName(std::string(400, 'a')).size(), 255u);
    // A cut never splits a UTF-8 character.
    std::string cjk;
    for (int i = 0; i < 100; ++i) cjk += "\xE4\xB8\xAD";
    EXPECT_EQ(QXWebURL::QXCacheSafeName(cjk).size(), 255u);
    EXPECT_EQ(QXWebURL::QXCacheSafeName(cjk, 254).size(), 252u);

    auto r = record("http://a.test/x.%2F..%2Fpng");
    r->setCacheDomain(std::string("../../etc"));
    r->setCacheUseSpace(std::string(".."));
    r->setCacheItemFolder(std::string("/abs"));
    r->setHttpMethod(1);
    r->setPostUUID(std::string("../../../passwd"));
    EXPECT_EQ(r->cacheRelativeItemFolderPath(), "%2E%2E%2F..%2Fetc/%2E%2E/%2Fabs");
    std::string name = r->responseDataCacheURLLocalFileName();
    EXPECT_EQ(name.find('/'), std::string::npos) << name;
    EXPECT_LE(r->responseHeaderCacheURLLocalFileName().size(), 255u);
    // The cacheDomain getter itself keeps what was set (the archive keeps it too).
    EXPECT_EQ(r->cacheDomain(), "../../etc");
}

namespace {
// A 2x1 WebP picture: one red, one half-transparent blue pixel.
pf::Data tinyWebp() {
    const std::uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::uint8_t* out = nullptr;
    std::size_t size = WebPEncodeLosslessRGBA(rgba, 2, 1, 8, &out);
    pf::Data d(std::vector<std::uint8_t>(out, out + size));
    WebPFree(out);
    return d;
}
}  // namespace

TEST(QXWebURL, WebpConversionChain) {
    QXAFNetworkCenter::Center()->setWebpImageBlock(nullptr);
    QXWebURLManager::manager().setConvertWebpToPngBlock(nullptr);
    int ownCalls = 0;
    auto jpg = record("http://img.test/a.jpg");
    jpg->setConvertWebpToPngBlock([&](const std::string&, const std::string&) { return ++ownCalls, true; });
    EXPECT_FALSE(jpg->convertWebpToPng());
    EXPECT_EQ(ownCalls, 0);

    // No hook anywhere: answered true, nothing written, the name carries ".png".
    auto webp = record("http://img.test/pic.WEBP");
    EXPECT_TRUE(webp->convertWebpToPng());
    ASSERT_TRUE(webp->cacheFullPath());
    EXPECT_FALSE(QXFileUtil::isFileExist(*webp->cacheFullPath() + ".png"));
    EXPECT_EQ(webp->responseImageDataCacheURLLocalFileName(), webp->responseDataCacheURLLocalFileName() + ".png");

    // The manager's hook decodes through libwebp beside the cached body.
    std::string body = *webp->cacheFullPath();
    pf::Data bytes = tinyWebp();
    std::ofstream(body, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    QXWebURLManager::manager().setConvertWebpToPngBlock(&QXWebpConvertFileToPng);
    EXPECT_TRUE(webp->convertWebpToPng());
    auto png = pf::FileManager::defaultManager().contentsAtPath(body + ".png");
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ(png->toString().substr(1, 3), "PNG");
    QXWebURLManager::manager().setConvertWebpToPngBlock(nullptr);

    // The facade's decoder fails on garbage: false, no ".png" in the name.
    auto broken = record("http://img.test/broken.webp");
    std::ofstream(*broken->cacheFullPath()) << "not a webp";
    QXAFNetworkCenter::Center()->setWebpImageBlock(
        [](const pf::Data& d) -> QXNetImagePtr { return QXWebpImage::imageWithWebpData(d); });
    EXPECT_FALSE(broken->convertWebpToPng());
    EXPECT_EQ(broken->responseImageDataCacheURLLocalFileName(), broken->responseDataCacheURLLocalFileName());
    QXAFNetworkCenter::Center()->setWebpImageBlock(nullptr);
}

TEST(QXWebpImage, DecodesAndRefusesGarbage) {
    auto img = QXWebpImage::imageWithWebpData(tinyWebp());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 2);
    EXPECT_EQ(img->height(), 1);
    EXPECT_EQ(img->rgba()[0], 255);
    EXPECT_EQ(img->rgba()[6], 255);
    EXPECT_FALSE(QXWebpImage::imageWithWebpData(pf::Data(std::string_view("RIFF....WEBPVP8 "))));
    EXPECT_FALSE(QXWebpImage::imageWithWebpData(pf::Data()));
}

TEST(QXWebpImage, SavesPNGReplacingAnOldFileWithNothingLeftBeside) {
    auto img = QXWebpImage::imageWithWebpData(tinyWebp());
    ASSERT_TRUE(img);
    fs::path dir = lunvex::test::makeTempDir("webp-save");
    auto& fm = pf::FileManager::defaultManager();
    for (bool atomically : {true, false}) {
        std::string path = (dir / (atomically ? "atomic.png" : "direct.png")).string();
        std::ofstream(path) << "an older, longer file that must go away entirely";
        ASSERT_TRUE(img->savePNGToPath(path, atomically)) << atomically;
        auto bytes = fm.contentsAtPath(path);
        ASSERT_TRUE(bytes) << atomically;
        EXPECT_EQ(bytes->toString(), img->PNGRepresentation().toString()) << atomically;
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"atomic.png", "direct.png"}));
    EXPECT_FALSE(img->savePNGToPath((dir / "no-such-folder" / "x.png").string(), true));
    EXPECT_FALSE(img->savePNGToPath((dir / "no-such-folder" / "x.png").string(), false));
}
