// ctest-labels: unit asan
#include "app/site/rules/DUZRequest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "YWKit/Network/QXWebURL.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZInput.h"
#include "app/site/rules/DUZVariable.h"
#include "app/site/rules/RuleArchive.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/value/JSON.h"

namespace {
namespace duz_request_test_detail {
const char* const kTopic =
    "<functions><function name=\"u\">http://fn.example/list</function></functions>"
    "<object name=\"topic\">"
    "<request name=\"topic\" value=\"http://a.example/p?x=1\" method=\"post\" format=\"1\" forward=\"1\" simulate=\"2\" "
    "redirect=\"1\" interval=\"30\" rid=\"r1\" compress=\"0\" type=\"JSON\" charset=\"gbk\" urlcharset=\"gb2312\" agent=\"ipad\" "
    "parser=\"p1\" baseurl=\"2\" aca=\"\" timeout=\"2.5\" web=\"x12y3\" cookietype=\"1\" resultCharset=\"big5\" delay=\"60000000\" "
    "anypage=\"4\" ctx_simulate=\"1\" splites=\"a|b||c\" onload=\"init()\" dict=\"w1|w2\" ctype=\"7\" range=\"{1,2}\" "
    "vrange=\"{3,4}\" clickurl=\"http://a.example/c\" curl=\"http://a.example/u\">"
    "<header name=\"X-A\" value=\"1\"/><input name=\"q\" value=\"abc\"/>"
    "<data name=\"body\" type=\"text\"><k value=\"v\"/><nest><!-- c --><m value=\"w\"/></nest></data>"
    "<request name=\"prepare\" value=\"http://a.example/pre\"/><request name=\"after\" value=\"http://a.example/after\"/>"
    "<cookies><cookie><path name=\"Name\" value=\"sid\"/><path name=\"Value\" value=\"a b\"/></cookie></cookies>"
    "</request></object>";

struct Loaded {
    pf::xml::DocumentPtr doc;
    std::shared_ptr<lunvex::QXSite> site = std::make_shared<lunvex::QXSite>();
    std::shared_ptr<lunvex::DUZRequest> request;
};

// The first request element found by the XPath, read with a site whose document is the fixture.
Loaded load(const std::string& body, const std::string& xpath = "//request") {
    Loaded l;
    l.doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(body, std::nullopt));
    l.site->siteid = "s1";
    l.site->siteDoc = l.doc;
    l.site->siteEncode = "utf-8";
    l.site->variables = lunvex::DUZVariable::share();
    if (l.doc) l.request = lunvex::DUZRequest::requestWithElement(lunvex::elementForXPath(*l.doc->rootElement(), xpath), l.site);
    return l;
}

std::string text(const std::optional<std::string>& s) { return s.value_or("<none>"); }
std::string joined(const std::optional<std::vector<std::string>>& v) {
    if (!v) return "<none>";
    std::string out;
    for (auto& s : *v) out += "[" + s + "]";
    return out;
}
std::string bytes(const pf::Data& d) { return std::string(d.begin(), d.end()); }

// An archive as earlier versions wrote it: a boolean redirect, "isWeb", no version, and a platform response.
class ForeignResponse : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return "NSHTTPURLResponse"; }
    void encodeWithCoder(pf::Coder& c) const override { c.encodeInteger(200, "status"); }
};
class OldRequest : public pf::Object, public pf::Coding {
public:
    bool redirect = true;
    std::string className() const override { return "DUZRequest"; }
    std::vector<std::string> archiveSuperclasses() const override { return {"DUZPath", "DUZBaseRoot"}; }
    void encodeWithCoder(pf::Coder& c) const override {
        c.encodeObject(pf::Value(std::string("http://old.example/")), "url");
        c.encodeBool(redirect, "redirect");
        c.encodeBool(true, "isWeb");
        c.encodeObject(pf::Value(std::static_pointer_cast<pf::Object>(std::make_shared<ForeignResponse>())), "response");
    }
};
}  // namespace duz_request_test_detail
}  // namespace

TEST(SiteRequestElement, VocabularyLandsInItsFields) {
    using namespace duz_request_test_detail;
    auto l = load(kTopic, "//request[@name='topic']");
    ASSERT_TRUE(l.request);
    const auto& r = *l.request;
    struct Row {
        const char* field;
        std::string actual;
        const char* expected;
    };
    const Row rows[] = {
        {"url", text(r.urlText), "http://a.example/p?x=1"},
        {"method", text(r.method), "post"},
        {"format", text(r.format), "1"},
        {"forward", std::to_string(r.forward), "1"},
        {"simulate", std::to_string(r.simulate), "2"},
        {"redirect", std::to_string(r.redirect), "1"},
        {"redirectMax", std::to_string(r.redirectMax), "5"},
        {"interval", std::to_string(r.interval), "30"},
        {"rid", text(r.rid), "r1"},
        {"shouldCompressRequestBody", std::to_string(r.shouldCompressRequestBody), "0"},
        {"pid", text(r.pid), "site.object.request.topic"},
        {"type", std::to_string(r.type), "1"},
        {"charset", text(r.charset()), "gbk"},
        {"urlcharset", text(r.urlcharset), "gb2312"},
        {"agent", text(r.agent), "ipad"},
        {"parser", text(r.parser), "p1"},
        {"headers", std::to_string(r.headers ? r.headers->size() : 0), "1"},
        {"inputs", std::to_string(r.inputs ? r.inputs->size() : 0), "1"},
        {"prepareRequest", text(r.prepareRequest ? r.prepareRequest->url() : std::nullopt), "http://a.example/pre"},
        {"afterRequest", text(r.afterRequest ? r.afterRequest->url() : std::nullopt), "http://a.example/after"},
        {"baseurl", std::to_string(r.baseurl), "2"},
        {"allowsCellularAccess", std::to_string(r.allowsCellularAccess), "0"},
        {"timeout", std::to_string(r.timeout).substr(0, 3), "2.5"},
        {"web", std::to_string(r.web), "12"},
        {"cookieType", std::to_string(r.cookieType), "1"},
        {"resultCharset", text(r.resultCharset), "big5"},
        {"delay", std::to_string(r.delay), "10000000"},
        {"datatype", std::to_string(r.datatype), "1"},
        {"data", r.data ? pf::Value(*r.data)["body"]["nest"].isDictionary() ? "nested" : "flat" : "<none>", "nested"},
        {"customCookies", std::to_string(r.customCookies ? r.customCookies->size() : 0), "1"},
        {"anyPage", std::to_string(r.anyPage), "4"},
        {"ctx_simulate", std::to_string(r.ctx_simulate), "1"},
        {"splites", joined(r.splites), "[a][b][][c]"},
        {"onLoadScript", text(r.onLoadScript), "init()"},
        {"dict", text(r.dictString()), "w1|w2"},
        {"content_type", std::to_string(r.content_type), "7"},
        {"result_range", std::to_string(r.result_range().first) + "," + std::to_string(r.result_range().second), "1,2"},
        {"result_v_range", std::to_string(r.result_v_range().first) + "," + std::to_string(r.result_v_range().second), "3,4"},
        {"clickurl", text(r.clickurl()), "http://a.example/c"},
        {"curl", text(r.curl()), "http://a.example/u"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected) << row.field;

    // Defaults of a bare request and the open time-out range.
    struct Timeout {
        const char* attribute;
        float seconds;
    };
    for (const Timeout& t : {Timeout{"2", 25.0f}, Timeout{"600", 25.0f}, Timeout{"2.5", 2.5f}, Timeout{"599.9", 599.9f}}) {
        auto b = load(std::string("<request value=\"http://b.example/\" timeout=\"") + t.attribute + "\"/>");
        EXPECT_FLOAT_EQ(b.request->timeout, t.seconds) << t.attribute;
        EXPECT_EQ(b.request->redirectMax, 5);
        EXPECT_EQ(b.request->content_type, 3);
        EXPECT_TRUE(b.request->isGet());
        EXPECT_EQ(b.request->resultCharset.value_or(""), "utf-8");
    }
    EXPECT_EQ(load("<request value=\"x\" redirectmax=\"\" web=\"none\"/>").request->redirectMax, 5);
    EXPECT_EQ(load("<request value=\"x\" delay=\"250\"/>").request->delay, 250u);
}

TEST(SiteRequestEvaluation, URLOrderAgentsAndHeaders) {
    using namespace duz_request_test_detail;
    const char* fn = "<functions><function name=\"u\">http://fn.example/list</function></functions>";
    struct Row {
        const char* element;
        const char* url;
    };
    for (const Row& r : {Row{"<request value=\"http://v.example/\" function=\"u\" default=\"http://d.example/\"/>", "http://fn.example/list"},
                         Row{"<request value=\"http://v.example/{{Site.siteid}}\" default=\"http://d.example/\"/>", "http://v.example/s1"},
                         Row{"<request value=\"  http://v.example/plain  \" default=\"http://d.example/\"/>", "http://v.example/plain"},
                         Row{"<request default=\"http://d.example/\"/>", "http://d.example/"}, Row{"<request/>", "<none>"}}) {
        auto l = load(std::string(fn) + r.element);
        ASSERT_TRUE(l.request) << r.element;
        EXPECT_EQ(text(l.request->url()), r.url) << r.element;
    }
    EXPECT_FALSE(load("<request value=\"http://v.example/{{Site.siteid}}\"/>").request->finalURL());
    EXPECT_EQ(text(load("<request value=\"http://v.example/a\"/>").request->finalURL()), "http://v.example/a");

    auto registry = yw::QXHttpUserAgent::shareAppUserAgent();
    struct Agent {
        const char* attribute;
        std::int32_t type;
        std::int32_t webType;
    };
    for (const Agent& a : {Agent{" agent=\"3g\"", 306, 306}, Agent{" agent=\"ipad\"", 204, 204}, Agent{" agent=\"iPhone\"", 306, 306},
                           Agent{"", 1, 1}}) {
        auto l = load(std::string("<request value=\"http://v.example/\"") + a.attribute + "/>");
        EXPECT_EQ(l.request->srcAgentString(), registry->userAgentValueDefaultForAgentType(a.type).value_or("")) << a.attribute;
        EXPECT_EQ(l.request->agentType(), a.webType) << a.attribute;
        EXPECT_FALSE(l.request->srcAgentString().empty());
    }
    auto l = load("<request value=\"http://v.example/\"><header name=\"referer\" value=\"r\"/><header name=\"X-E\" value=\"\"/>"
                  "<input name=\"a\" value=\"1\"/><input name=\"a\" value=\"2\"/><input name=\"f\" force=\"1\"/><input name=\"g\"/></request>");
    l.request->refURL = "http://from.example/";
    auto h = l.request->getRequestHeaders();
    EXPECT_EQ(h["Referer"].asString(), "http://from.example/");
    EXPECT_EQ(h["referer"].asString(), "r");
    EXPECT_FALSE(h.contains("X-E"));
    EXPECT_FALSE(h["User-Agent"].asString().empty());
    auto p = l.request->getRequestParams();
    EXPECT_EQ(p["a"].asString(), "2");
    EXPECT_EQ(p["f"].asString(), "");
    EXPECT_FALSE(p.contains("g"));
}

TEST(SiteRequestEvaluation, PostJSONBodyIsFreshEveryTime) {
    using namespace duz_request_test_detail;
    auto l = load("<request value=\"http://a.example/post\" method=\"POST\"><data name=\"body\" type=\"json\">"
                  "<user value=\"ann\"/><n value=\"{{Variables.randomText15}}\"/><empty force=\"1\"/></data></request>");
    ASSERT_TRUE(l.request);
    EXPECT_TRUE(l.request->isPost());
    pf::Data archived = l.request->keyArchiverData();
    auto first = l.request->getRequestData();
    auto second = l.request->getRequestData();
    ASSERT_TRUE(first && second);
    auto a = pf::jsonParse(bytes(*first)), b = pf::jsonParse(bytes(*second));
    ASSERT_TRUE(a && b);
    EXPECT_EQ((*a)["body"]["user"].asString(), "ann");
    EXPECT_EQ((*a)["body"]["empty"].asString(), "");
    EXPECT_EQ((*a)["body"]["n"].asString().size(), 15u);
    EXPECT_NE((*a)["body"]["n"].asString(), (*b)["body"]["n"].asString());
    // The template itself is not filled in.
    EXPECT_EQ(l.request->keyArchiverData(), archived);
    EXPECT_TRUE(pf::Value(*l.request->data)["body"]["n"].asObjectOf<lunvex::DUZInput>());
}

TEST(SiteRequestArchive, IdentifierArchiveAndOldFormats) {
    using namespace duz_request_test_detail;
    auto l = load(kTopic, "//request[@name='topic']");
    EXPECT_EQ(l.request->identifierDesc(), "7_r1_8aee2e2c9048f40cb87b2a9d437772a9_POST_http://a.example/p?x=1");
    EXPECT_EQ(l.request->identifier(), "d5fc9aa08f818fd2dce364474ca81b21");
    auto bare = std::make_shared<lunvex::DUZRequest>();
    EXPECT_EQ(bare->identifierDesc(), "3__(null)_GET_(null)");
    EXPECT_EQ(bare->identifier(), "47042d672ad44d7f846cac6b8a7f1b96");

    pf::Data once = l.request->keyArchiverData();
    ASSERT_FALSE(once.empty());
    auto back = lunvex::DUZRequest::DUZRequestFromKeyedArchiverData(once, l.site);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keyArchiverData(), once);
    EXPECT_EQ(back->identifier(), l.request->identifier());
    EXPECT_EQ(text(back->curl()), "http://a.example/u");
    EXPECT_EQ(back->redirect, 1);
    EXPECT_TRUE(back->isEqual(*l.request));

    for (bool redirect : {true, false}) {
        auto old = std::make_shared<OldRequest>();
        old->redirect = redirect;
        pf::Data data = pf::KeyedArchiver::archivedData(pf::Value(std::static_pointer_cast<pf::Object>(old)));
        auto r = lunvex::DUZRequest::DUZRequestFromKeyedArchiverData(data, nullptr);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->redirect, redirect ? 2 : 1);
        EXPECT_EQ(r->web, 1);
        EXPECT_FALSE(r->response);  // the foreign response is passed over
        EXPECT_EQ(text(r->urlText), "http://old.example/");
        EXPECT_FLOAT_EQ(r->timeout, 25.0f);
        EXPECT_EQ(r->redirectMax, 5);
        EXPECT_EQ(r->content_type, 3);
        EXPECT_TRUE(r->allowsCellularAccess);
    }
    // Our own response record is kept.
    auto withResponse = load("<request value=\"http://r.example/\"/>");
    withResponse.request->response = std::make_shared<lunvex::DUZResponseRecord>();
    withResponse.request->response->mimeType = "text/html";
    auto restored = lunvex::DUZRequest::DUZRequestFromKeyedArchiverData(withResponse.request->keyArchiverData(), nullptr);
    ASSERT_TRUE(restored && restored->response);
    EXPECT_EQ(restored->response->mimeType.value_or(""), "text/html");
}

TEST(SiteRequestArchive, CopiesEqualityAndCookies) {
    using namespace duz_request_test_detail;
    auto l = load(kTopic, "//request[@name='topic']");
    auto copy = l.request->copyRequest();
    EXPECT_NE((*copy->inputs)[0], (*l.request->inputs)[0]);
    EXPECT_EQ(copy->resultCharset.value_or(""), "big5");
    EXPECT_TRUE(copy->isEqual(*l.request));
    copy->rid = "other";
    EXPECT_FALSE(copy->isEqual(*l.request));  // POSTs differ by rid
    auto g1 = load("<request value=\"http://q.example/?a=1&amp;b=2\" rid=\"1\"/>");
    auto g2 = load("<request value=\"http://q.example/?b=2&amp;a=1\" rid=\"2\" parser=\"x\"/>");
    EXPECT_TRUE(g1.request->isEqual(*g2.request));
    auto cookies = l.request->getRequestHeaderCookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0]["Value"].asString(), "a%20b");
    EXPECT_EQ(cookies[0]["replace"].integerValue(), 0);
    EXPECT_EQ(lunvex::scriptStringLiteral("a\"b</script>\n"), "\"a\\\"b\\u003c/script>\\n\"");

    // Page parameters: a dictionary only; a missing cookie text clears the stored one.
    auto web = lunvex::DUZRequest::requestFromWebUrl(std::string("http://w.example/a"),
                                                     pf::Value(pf::Dictionary{{"referrer", pf::Value(std::string("http://r.example/"))},
                                                                              {"cookie", pf::Value(std::string("a=1"))}}),
                                                     l.site);
    EXPECT_EQ(text(web->finalURL()), "http://w.example/a");
    EXPECT_EQ(text(web->refURL), "http://r.example/");
    EXPECT_EQ(text(web->finalCookieString), "a=1");
    web->setWebJSParam(pf::Value(pf::Array{}));
    EXPECT_EQ(text(web->finalCookieString), "a=1");
    web->setWebJSParam(pf::Value(pf::Dictionary{}));
    EXPECT_FALSE(web->finalCookieString);
}

TEST(SiteRequestUploads, OnlyTheUploadFolderAndPickedFiles) {
    using namespace duz_request_test_detail;
    namespace fs = std::filesystem;
    auto& center = lunvex::DUZCenter::shared();
    fs::create_directories(center.uploadFolder());
    std::string inside = (fs::path(center.uploadFolder()) / "ok.txt").string();
    std::ofstream(inside) << "ok";
    std::string link = (fs::path(center.uploadFolder()) / "out.txt").string();
    fs::remove(link);
    fs::create_symlink("/etc/hostname", link);
    auto body = [](const std::string& file) {
        return "<request value=\"http://u.example/\" method=\"post\"><data name=\"d\" type=\"json\"><k value=\"v\"/></data>"
               "<files name=\"up\"><file value=\"" + file + "\"/></files></request>";
    };
    for (const std::string& bad : {std::string("/etc/passwd"), std::string("../../x"), link}) {
        SCOPED_TRACE(bad);
        auto l = load(body(bad));
        std::optional<pf::Error> error;
        EXPECT_FALSE(l.request->getRequestData(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, lunvex::kDUZUploadErrorDomain);
        EXPECT_NE(error->localizedDescription().find(bad), std::string::npos);
    }
    auto ok = load(body(inside));
    std::optional<pf::Error> error;
    EXPECT_TRUE(ok.request->getRequestData(&error));
    EXPECT_FALSE(error);
    auto list = ok.request->getPostFilesAndKeys();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0]["key"].asString(), "file");
    // A file the user picked may come from anywhere.
    std::string picked = (lunvex::test::makeTempDir("pick") / "mine.txt").string();
    std::ofstream(picked) << "mine";
    EXPECT_FALSE(load(body(picked)).request->getPostFilesAndKeys());
    center.addPickedUploadFile(picked);
    EXPECT_TRUE(load(body(picked)).request->getPostFilesAndKeys());
}

TEST(SiteRequestPresets, PresetAnswersSimulationAndWebOptions) {
    using namespace duz_request_test_detail;
    auto l = load("<request value=\"http://p.example/\" simulate=\"1\"><path name=\"urlfilter\">"
                  "<path name=\"regex\" value=\"\\.js$\" extend=\"3\"/><path name=\"URL\" value=\"http://u.example/\"/>"
                  "<group><path name=\"regex\" value=\"ads\" extend=\"4\"/><path name=\"regex\" value=\"x\" extend=\"6\"/></group>"
                  "<group><path name=\"regex\" value=\"y\" extend=\"2\"/></group></path></request>");
    yw::QXWebURL none;
    EXPECT_FALSE(l.request->useSpecifiedResponse(none));
    l.request->useResponse = true;
    yw::QXWebURL w;
    EXPECT_TRUE(l.request->useSpecifiedResponse(w));
    EXPECT_FALSE(w.responseData());
    EXPECT_EQ(w.responseMimeType().value_or(""), "text/html");
    EXPECT_EQ(w.responseEncodingIANAName().value_or(""), "utf-8");
    EXPECT_EQ(w.responseStatusCode(), 200);
    l.request->responseStr = "<p>x</p>";
    l.request->response = std::make_shared<lunvex::DUZResponseRecord>();
    l.request->response->statusCode = 203;
    l.request->response->mimeType = "text/plain";
    EXPECT_TRUE(l.request->useSpecifiedResponse(w));
    EXPECT_EQ(bytes(*w.responseData()), "<p>x</p>");
    EXPECT_EQ(w.responseMimeType().value_or(""), "text/plain");
    EXPECT_EQ(w.responseStatusCode(), 203);

    // Simulated once per name-space id.
    EXPECT_TRUE(l.request->shouldSimulate());
    lunvex::DUZCenter::shared().addSimulated(*l.request->pid);
    EXPECT_FALSE(l.request->shouldSimulate());
    l.request->ctx_simulate = 2;
    EXPECT_TRUE(l.request->shouldSimulate());

    EXPECT_EQ(joined(l.request->getWebRequestFilterUrl()), "[http://u.example/]");
    auto proxy = l.request->getWebViewRequestProxyFilterRegUrl();
    ASSERT_TRUE(proxy);
    ASSERT_EQ(proxy->size(), 2u);  // the group without entries is left out
    EXPECT_EQ((*proxy)[0]["type"].integerValue(), 3);
    ASSERT_TRUE((*proxy)[1].isArray());
    EXPECT_EQ((*proxy)[1].asArray().size(), 1u);
    EXPECT_FALSE(load("<request value=\"x\"/>").request->getWebRequestCSS());
}
