// ctest-labels: unit concurrency
#include "app/accounts/transport/RBTransport.h"

#include <gtest/gtest.h>

#include <atomic>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/accounts/transport/RBHTTPHelpers.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/JSON.h"

namespace lunvex::accounts {

namespace rb_transport_test_detail {
struct Outcome {
    bool done = false;
    TransportResponse response;
    std::optional<pf::Data> body;
    TransportError error;
    bool onMain = false;
};

TransportDataCompletion recorder(Outcome& out) {
    return [&out](const TransportResponse& response, const std::optional<pf::Data>& body, const TransportError& error) {
        out.response = response;
        out.body = body;
        out.error = error;
        out.onMain = pf::DispatchQueue::isMainThread();
        out.done = true;
    };
}

class EmptyRecord : public RBTransportJsonBase {};
class NameRecord : public RBTransportJsonBase {
public:
    std::string name;
    std::optional<pf::Value> transportJson() const override { return pf::Value(pf::Dictionary{{"name", pf::Value(name)}}); }
    void updateFromTransportJson(const pf::Dictionary& json) override {
        if (json.get("name").isString()) name = json.get("name").asString();
    }
};
}  // namespace rb_transport_test_detail

class RBTransportLoopback : public ::testing::Test {
protected:
    test::LoopbackServer server;
    std::shared_ptr<RBTransport> transport = RBTransport::Transport();
    pf::URLRequest request(const std::string& path) { return pf::URLRequest(*pf::URL::parse(server.url(path))); }
};

TEST_F(RBTransportLoopback, StatusCodesAreClassified) {
    using Response = test::LoopbackServer::Response;
    server.handle("/ok", [](const auto&) { return Response{200, {}, "hello"}; });
    server.handle("/missing", [](const auto&) { return Response{404, {}, "nope"}; });
    server.handle("/choices", [](const auto&) { return Response{300, {}, "[1,2]"}; });
    server.handle("/same", [](const auto&) { return Response{304, {}, ""}; });
    struct Case {
        const char* path;
        TransportError::Kind kind;
        int status;
    };
    const Case cases[] = {{"/ok", TransportError::Kind::NoError, 200},
                          {"/missing", TransportError::Kind::Status, 404},
                          {"/choices", TransportError::Kind::NoError, 300},
                          {"/same", TransportError::Kind::NoError, 304}};
    for (const auto& c : cases) {
        rb_transport_test_detail::Outcome out;
        transport->send(request(c.path), rb_transport_test_detail::recorder(out));
        ASSERT_TRUE(test::waitFor([&] { return out.done; })) << c.path;
        EXPECT_TRUE(out.onMain);
        EXPECT_EQ(out.error.kind(), c.kind) << c.path;
        ASSERT_TRUE(out.response) << c.path;
        EXPECT_EQ(out.response->statusCode, c.status);
    }
    // A failing status still hands over its body; a JSON completion gets no object.
    bool jsonDone = false;
    pf::Value decoded = pf::Value(1);
    transport->sendJSON(request("/missing"), [](const pf::Data&) { return pf::Value(2); },
                        [&](const TransportResponse&, const pf::Value& object, const TransportError& error) {
                            decoded = object;
                            EXPECT_TRUE(error.isResponseCode(404));
                            jsonDone = true;
                        });
    ASSERT_TRUE(test::waitFor([&] { return jsonDone; }));
    EXPECT_TRUE(decoded.isNull());
    jsonDone = false;
    decoded = pf::Value(1);
    transport->sendJSON(request("/same"), [](const pf::Data&) { return pf::Value(2); },
                        [&](const TransportResponse&, const pf::Value& object, const TransportError& error) {
                            decoded = object;
                            EXPECT_TRUE(error.isNoError());
                            jsonDone = true;
                        });
    ASSERT_TRUE(test::waitFor([&] { return jsonDone; }));
    EXPECT_TRUE(decoded.isNull());
}

TEST_F(RBTransportLoopback, JsonIsDecodedOffMainAndPostedWithItsContentType) {
    using Response = test::LoopbackServer::Response;
    server.handle("/names", [](const test::LoopbackServer::Request& r) {
        return Response{201, {}, r.header("Content-Type") + "|" + r.body};
    });
    std::atomic<bool> handlerOnMain{true};
    bool done = false;
    std::string text;
    rb_transport_test_detail::NameRecord record;
    record.name = "Ada";
    transport->sendJSON(
        request("/names"), HTTPMethod::POST, record,
        [&handlerOnMain](const pf::Data& data) {
            handlerOnMain = pf::DispatchQueue::isMainThread();
            return pf::Value(data.toString());
        },
        [&](const TransportResponse&, const pf::Value& object, const TransportError& error) {
            EXPECT_TRUE(error.isNoError());
            EXPECT_TRUE(pf::DispatchQueue::isMainThread());
            text = object.asString();
            done = true;
        });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    EXPECT_FALSE(handlerOnMain.load());
    EXPECT_EQ(text, "application/json; charset=utf-8|{\"name\":\"Ada\"}");

    // A record with no JSON sends nothing and answers before returning.
    bool answered = false;
    transport->sendJSON(request("/names"), HTTPMethod::POST, rb_transport_test_detail::EmptyRecord{},
                        [&](const TransportError& error) {
                            EXPECT_TRUE(error.isNoData());
                            answered = true;
                        });
    EXPECT_TRUE(answered);
    EXPECT_EQ(server.hits("/names"), 1);

    auto parsed = RBTransportJsonBase::TransportJsonObjectFromData<rb_transport_test_detail::NameRecord>(
        pf::Data(std::string_view("{\"name\":\"Bo\"}")));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "Bo");
    EXPECT_FALSE(RBTransportJsonBase::TransportJsonObjectFromData<rb_transport_test_detail::NameRecord>(
        pf::Data(std::string_view("[1]"))));
}

TEST_F(RBTransportLoopback, CancelAllEndsEveryTaskWithNoData) {
    using Response = test::LoopbackServer::Response;
    server.handle("/slow", [](const auto&) {
        Response r{200, {}, "late"};
        r.delayMs = 3000;
        return r;
    });
    rb_transport_test_detail::Outcome outs[3];
    for (auto& out : outs) transport->send(request("/slow"), rb_transport_test_detail::recorder(out));
    // One connection per host: the first is at the server, two wait their turn.
    ASSERT_TRUE(test::waitFor([&] { return server.hits("/slow") == 1; }));
    EXPECT_EQ(transport->runningTaskCount(), 3u);
    transport->cancelAll();
    EXPECT_EQ(transport->runningTaskCount(), 0u);
    ASSERT_TRUE(test::waitFor([&] { return outs[0].done && outs[1].done && outs[2].done; }));
    for (auto& out : outs) {
        EXPECT_TRUE(out.error.isNoData());
        EXPECT_FALSE(out.response);
    }
}

TEST_F(RBTransportLoopback, CredentialsStayOnSafeConnectionsAndCookiesAreNeverSent) {
    using Response = test::LoopbackServer::Response;
    server.handle("/cookie", [](const auto&) { return Response{200, {{"Set-Cookie", "sid=1; Path=/"}}, "x"}; });
    server.handle("/echo", [](const test::LoopbackServer::Request& r) { return Response{200, {}, r.header("Cookie")}; });
    rb_transport_test_detail::Outcome first, second;
    transport->send(request("/cookie"), rb_transport_test_detail::recorder(first));
    ASSERT_TRUE(test::waitFor([&] { return first.done; }));
    transport->send(request("/echo"), rb_transport_test_detail::recorder(second));
    ASSERT_TRUE(test::waitFor([&] { return second.done; }));
    EXPECT_EQ(second.body->toString(), "");

    // Basic credentials over plain http to another machine are refused unsent.
    auto remote = requestWithCredentials(*pf::URL::parse("http://192.0.2.1/v2/tags.json"), RBCredentials{0, "u", "p"});
    rb_transport_test_detail::Outcome refused;
    transport->send(*remote, rb_transport_test_detail::recorder(refused));
    ASSERT_TRUE(test::waitFor([&] { return refused.done; }));
    EXPECT_TRUE(refused.error.isCustomError());

    // Without redirects the 302 itself is the answer.
    server.redirect("/moved", server.url("/echo"));
    rb_transport_test_detail::Outcome moved;
    transport->send(request("/moved"), rb_transport_test_detail::recorder(moved), TransportOptions{false});
    ASSERT_TRUE(test::waitFor([&] { return moved.done; }));
    ASSERT_TRUE(moved.response);
    EXPECT_EQ(moved.response->statusCode, 302);
    EXPECT_TRUE(moved.error.isNoError());
}

TEST(RBTransportShared, WebserviceTransportIsOneObject) {
    std::shared_ptr<RBTransport> a, b;
    std::thread t1([&] { a = RBTransport::webserviceTransport(); });
    std::thread t2([&] { b = RBTransport::webserviceTransport(); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    EXPECT_TRUE(RBTransport::allowsCredentials(*pf::URL::parse("http://127.0.0.1:8/")));
    EXPECT_TRUE(RBTransport::allowsCredentials(*pf::URL::parse("https://api.example/")));
    EXPECT_FALSE(RBTransport::allowsCredentials(*pf::URL::parse("http://api.example/")));
}

}  // namespace lunvex::accounts
