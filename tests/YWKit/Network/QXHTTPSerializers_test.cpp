// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "YWKit/Network/Category/QXURLResponse.h"
#include "YWKit/Network/Client/HTTPRequestSerializer.h"
#include "YWKit/Network/QXHTTPRequestSerializer.h"
#include "YWKit/Network/QXHTTPResponseSerializer.h"

using namespace yw;

namespace {

HTTPResponsePtr response(int status, const std::string& url = "http://127.0.0.1/r") {
    auto r = std::make_shared<pf::HTTPURLResponse>();
    r->url = *pf::URL::parse(url);
    r->statusCode = status;
    return r;
}

TEST(QXHTTPResponseSerializerTest, AcceptsStatusCodes200To349) {
    auto serializer = QXHTTPResponseSerializer::create();
    for (int status : {200, 204, 301, 302, 304, 349}) {
        std::optional<pf::Error> error;
        EXPECT_TRUE(serializer->validateResponse(response(status), nullptr, &error)) << status;
        EXPECT_FALSE(error);
    }
    for (int status : {199, 350, 404, 500}) {
        std::optional<pf::Error> error;
        EXPECT_FALSE(serializer->validateResponse(response(status), nullptr, &error)) << status;
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, -1011);
        EXPECT_EQ(error->domain, kHTTPClientURLResponseSerializationErrorDomain);
        EXPECT_EQ(error->userInfo.get(kHTTPClientFailingURLKey).asString(), "http://127.0.0.1/r");
    }
    // No response, or one without a URL, is not judged.
    EXPECT_TRUE(serializer->validateResponse(nullptr, nullptr, nullptr));
    auto noURL = std::make_shared<pf::HTTPURLResponse>();
    noURL->statusCode = 500;
    EXPECT_TRUE(serializer->validateResponse(noURL, nullptr, nullptr));
}

TEST(QXHTTPResponseSerializerTest, ContentTypeIsNeverExaminedAndDataComesBackUnchanged) {
    auto serializer = QXHTTPResponseSerializer::create();
    auto r = response(200);
    r->mimeType = "application/x-whatever";
    pf::Data data(std::string("\x01\x02raw"));
    std::optional<pf::Error> error;
    pf::Value object = serializer->responseObjectForResponse(r, &data, &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(object.asData(), data);

    object = serializer->responseObjectForResponse(response(503), &data, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(object.asData(), data);
    EXPECT_EQ(error->userInfo.get(kHTTPClientNetworkingOperationFailingURLResponseDataErrorKey).asData(), data);
}

TEST(QXHTTPResponseSerializerTest, RejectedResponseRemovesTheFileItWasWrittenTo) {
    auto dir = lunvex::test::makeTempDir("rej");
    std::string path = (dir / "body.bin").string();
    std::ofstream(path) << "error page";
    auto r = response(404);
    attachmentOf(r)->setResDestinationPath(pf::URL::fileURLWithPath(path));
    pf::Data data(std::string("error page"));
    EXPECT_FALSE(QXHTTPResponseSerializer::create()->validateResponse(r, &data, nullptr));
    EXPECT_FALSE(std::filesystem::exists(path));

    // An accepted one keeps its file.
    std::ofstream(path) << "fine";
    auto good = response(200);
    attachmentOf(good)->setResDestinationPath(pf::URL::fileURLWithPath(path));
    EXPECT_TRUE(QXHTTPResponseSerializer::create()->validateResponse(good, &data, nullptr));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(HTTPResponseSerializerTest, PlainAndJSONSerializersJudgeTheirOwnWay) {
    auto plain = HTTPResponseSerializer::create();
    EXPECT_TRUE(plain->validateResponse(response(299), nullptr, nullptr));
    EXPECT_FALSE(plain->validateResponse(response(300), nullptr, nullptr));

    auto json = JSONResponseSerializer::create();
    auto r = response(200);
    r->mimeType = "application/json";
    pf::Data body(std::string(R"({"a":[1,2]})"));
    std::optional<pf::Error> error;
    pf::Value v = json->responseObjectForResponse(r, &body, &error);
    EXPECT_FALSE(error);
    EXPECT_EQ(v.asDictionary().get("a").asArray().size(), 2u);
    r->mimeType = "text/html";
    json->responseObjectForResponse(r, &body, &error);
    EXPECT_TRUE(error);
}

TEST(HTTPRequestSerializerTest, DefaultHeadersFillOnlyWhatIsMissing) {
    auto serializer = QXHTTPRequestSerializer::create();
    std::string languages = serializer->valueForHTTPHeaderField("Accept-Language").value_or("");
    EXPECT_NE(languages.find(";q=1"), std::string::npos) << languages;
    std::string agent = serializer->useragent().value_or("");
    EXPECT_FALSE(agent.empty());
    EXPECT_EQ(serializer->defaultUserAgent(), serializer->defaultUserAgent());

    pf::URLRequest request(*pf::URL::parse("http://127.0.0.1/"));
    request.setValue("mine", "User-Agent");
    serializer->setDefaultHeaderRequest(request);
    EXPECT_EQ(request.valueForHTTPHeaderField("User-Agent"), "mine");
    EXPECT_EQ(request.valueForHTTPHeaderField("Accept-Language"), languages);
}

TEST(HTTPRequestSerializerTest, AcceptLanguageQualitiesStopAtOneHalf) {
    std::string value = acceptLanguageHeaderValue();
    int count = 1;
    for (char c : value) count += c == ',';
    EXPECT_LE(count, 6);
    EXPECT_EQ(value.find(";q=0.4"), std::string::npos);
}

TEST(HTTPRequestSerializerTest, ChangedSettingsAreCopiedOntoRequests) {
    auto serializer = HTTPRequestSerializer::create();
    pf::URLRequest request(*pf::URL::parse("http://127.0.0.1/"));
    request.timeoutInterval = 5;
    serializer->setCommonHeaderRequest(request);
    EXPECT_EQ(request.timeoutInterval, 5);  // untouched settings stay
    serializer->setTimeoutInterval(33);
    serializer->setHTTPShouldHandleCookies(false);
    serializer->setCommonHeaderRequest(request);
    EXPECT_EQ(request.timeoutInterval, 33);
    EXPECT_FALSE(request.shouldHandleCookies);
}

TEST(HTTPRequestSerializerTest, BuildsQueryAndFormRequests) {
    auto serializer = HTTPRequestSerializer::create();
    pf::Value params(pf::Dictionary{{"q", pf::Value("x y")}});
    auto get = serializer->requestWithMethod("GET", "http://127.0.0.1/s", params);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->url.absoluteString(), "http://127.0.0.1/s?q=x%20y");
    auto post = serializer->requestWithMethod("POST", "http://127.0.0.1/s", params);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->body.toString(), "q=x%20y");
    EXPECT_EQ(post->valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded");
    std::optional<pf::Error> error;
    EXPECT_FALSE(serializer->requestWithMethod("GET", "not a url", params, &error));
    EXPECT_TRUE(error);

    auto json = JSONRequestSerializer::create()->requestWithMethod("POST", "http://127.0.0.1/s", params);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->body.toString(), R"({"q":"x y"})");
}

namespace {
namespace multipart_body_detail {
// The body the parts make, files read now.
std::string assembled(const pf::URLRequest& request) {
    std::string out;
    for (const auto& part : request.bodyParts) {
        if (part.filePath.empty()) {
            out += part.bytes.toString();
        } else {
            std::ifstream in(part.filePath, std::ios::binary);
            out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return out;
}
}  // namespace multipart_body_detail
}  // namespace

TEST(MultipartFormDataTest, FinishedFormNamesItsFilesInsteadOfCopyingThem) {
    MultipartFormData form;
    form.appendPartWithFormData(pf::Data(std::string("v")), "we\"ird\r\nname");
    std::string file = (lunvex::test::makeTempDir("multipart") / "big.bin").string();
    { std::ofstream(file, std::ios::binary) << std::string(100000, 'f'); }
    ASSERT_TRUE(form.appendPartWithFileURL(pf::URL::fileURLWithPath(file), "upload"));
    pf::URLRequest request(*pf::URL::parse("http://127.0.0.1/"));
    ASSERT_TRUE(form.finishRequest(request));
    EXPECT_TRUE(request.bodyFile.empty());
    EXPECT_TRUE(request.body.empty());
    // The file part is the file itself, not a copy of its bytes.
    bool named = false;
    for (const auto& part : request.bodyParts) {
        if (part.filePath == file) named = true;
        EXPECT_LT(part.bytes.size(), 1000u);
    }
    EXPECT_TRUE(named);
    std::string body = multipart_body_detail::assembled(request);
    // Quotes and line breaks in a name cannot break out of the header field.
    EXPECT_NE(body.find("name=\"we%22ird%0D%0Aname\""), std::string::npos) << body.substr(0, 300);
    EXPECT_NE(body.find(std::string(100000, 'f')), std::string::npos);
    EXPECT_EQ(request.valueForHTTPHeaderField("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(body.substr(body.size() - form.boundary().size() - 6), "--" + form.boundary() + "--\r\n");

    MultipartFormData empty;
    pf::URLRequest untouched(*pf::URL::parse("http://127.0.0.1/"));
    untouched.body = pf::Data(std::string("a=1"));
    EXPECT_TRUE(empty.finishRequest(untouched));
    EXPECT_EQ(untouched.body.toString(), "a=1");
    EXPECT_TRUE(untouched.bodyFile.empty());
    EXPECT_TRUE(untouched.bodyParts.empty());

    std::optional<pf::Error> error;
    EXPECT_FALSE(empty.appendPartWithFileURL(*pf::URL::parse("http://127.0.0.1/x"), "f", &error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(empty.appendPartWithFileURL(pf::URL::fileURLWithPath("/nonexistent/file"), "f", &error));
}

}  // namespace
