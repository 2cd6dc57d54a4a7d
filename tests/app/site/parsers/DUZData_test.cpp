// ctest-labels: unit
#include "app/site/parsers/DUZData.h"

#include <gtest/gtest.h>

#include <atomic>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "app/site/parsers/BBSHTMLParser.h"
#include "foundation/http/URLSession.h"

namespace {
namespace duz_data_test_detail {
const std::string kText = "今天的天气很好，我们一起去公园散步吧。中文网页内容测试，编码为国标扩展。";

std::string gbk(const std::string& utf8) {
    auto d = yw::QXCharsetConvert::GBKFromUTF8String(utf8);
    return d ? std::string(d->begin(), d->end()) : std::string();
}

struct Fetched {
    std::optional<pf::HTTPURLResponse> response;
    pf::Data body;
};

// A real download from the loopback server.
Fetched fetch(const std::string& url) {
    auto session = pf::URLSession::create();
    auto out = std::make_shared<Fetched>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    pf::URLSessionTaskCallbacks cb;
    cb.completion = [out, done](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>& r, const pf::Data& d,
                                const std::optional<pf::Error>&) {
        out->response = r;
        out->body = d;
        done->store(true);
    };
    auto task = session->dataTask(pf::URLRequest(*pf::URL::parse(url)), cb);
    task->resume();
    EXPECT_TRUE(lunvex::test::waitFor([&] { return done->load(); }, 10));
    return *out;
}

// The page data the download base makes of a response.
std::shared_ptr<lunvex::DUZData> pageData(const Fetched& f) {
    std::optional<std::string> declared;
    if (f.response && !f.response->textEncodingName.empty()) declared = f.response->textEncodingName;
    return lunvex::DUZData::dataFromNSData(f.body, std::nullopt, declared, std::nullopt, false);
}
}  // namespace duz_data_test_detail
}  // namespace

TEST(PageDataCharsets, GBKPagesServedWithAndWithoutDeclarationDecode) {
    using namespace duz_data_test_detail;
    lunvex::test::LoopbackServer server;
    std::string body = "<html><head><title>新闻</title></head><body><p>" + kText + "</p></body></html>";
    std::string meta = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"><title>新闻</title></head><body><p>" +
                       kText + "</p></body></html>";
    server.handle("/plain", [&](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = gbk(body);
        return r;
    });
    server.handle("/meta", [&](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = gbk(meta);
        return r;
    });
    for (const char* path : {"/plain", "/meta"}) {
        SCOPED_TRACE(path);
        auto f = fetch(server.url(path));
        ASSERT_TRUE(f.response);
        EXPECT_TRUE(f.response->textEncodingName.empty());
        auto data = pageData(f);
        ASSERT_TRUE(data);
        auto html = data->html();
        ASSERT_TRUE(html) << data->lastError()->localizedDescription();
        EXPECT_NE(html->find(kText), std::string::npos);
        auto parser = lunvex::BBSHTMLParser::ParserWithCommonData(*data);
        ASSERT_TRUE(parser);
        EXPECT_NE(parser->body()->allContents().find(kText), std::string::npos);
    }
}

TEST(PageDataCharsets, UndecodableBytesGiveAnErrorNotMojibake) {
    const char raw[] = "<html><body>\x81\xff\x00\x01\x02\x80\xfe\x81\x30</body></html>";
    pf::Data bytes(raw, raw + sizeof raw - 1);
    auto data = lunvex::DUZData::dataFromNSData(bytes, std::string("http://a.example/p"), std::nullopt, std::nullopt, false);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->html());
    ASSERT_TRUE(data->lastError());
    EXPECT_EQ(data->lastError()->domain, lunvex::kDUZDataErrorDomain);
    EXPECT_TRUE(data->isConvert());
    std::optional<pf::Error> error;
    EXPECT_FALSE(lunvex::BBSHTMLParser::ParserWithCommonData(*data, &error));
    ASSERT_TRUE(error);
    EXPECT_NE(error->localizedDescription().find("http://a.example/p"), std::string::npos);
}

TEST(PageDataCharsets, DeclaredThenCandidatesInOrder) {
    using namespace duz_data_test_detail;
    std::string g = gbk(kText);
    pf::Data bytes(g.begin(), g.end());
    // An unknown declared name falls through to the candidates.
    auto d = lunvex::DUZData::dataFromNSData(bytes, std::string("no-such-charset"), std::vector<std::string>{"utf-8", "gb2312"}, false);
    EXPECT_EQ(d->html().value_or(""), kText);
    EXPECT_EQ(d->decodedCharset().value_or(""), "gb2312");
    // Candidates are tried strictly in order: ASCII is valid GBK too.
    pf::Data ascii{'a', 'b', 'c'};
    auto a = lunvex::DUZData::dataFromNSData(ascii, std::nullopt, std::vector<std::string>{"gbk", "utf-8"}, false);
    EXPECT_EQ(a->html().value_or(""), "abc");
    EXPECT_EQ(a->decodedCharset().value_or(""), "gbk");
    // forceData with a declared name answers the bytes unchanged under that name.
    std::optional<std::string> name;
    auto forced = d->forceData(&name);
    EXPECT_EQ(name.value_or(""), "no-such-charset");
    EXPECT_EQ(forced, bytes);
}

TEST(PageDataCharsets, TextGivenDirectlyAndReplacedBytes) {
    lunvex::DUZData d;
    d.setHtml(std::string("cached"));
    EXPECT_EQ(d.html().value_or(""), "cached");
    EXPECT_FALSE(d.forceData(nullptr));
    auto p = lunvex::DUZData::dataFromNSData(pf::Data{'x'}, std::nullopt, std::nullopt, false);
    EXPECT_EQ(p->html().value_or(""), "x");
    p->setData(pf::Data{'y'});
    EXPECT_FALSE(p->isConvert());
    EXPECT_EQ(p->html().value_or(""), "x");  // the decoded text stays
    EXPECT_FALSE(lunvex::DUZData::dataFromNSData(std::nullopt, std::nullopt, std::nullopt, false));
}
