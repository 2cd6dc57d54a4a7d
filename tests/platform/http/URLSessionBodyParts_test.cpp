// ctest-labels: unit asan
// A body made of parts is put together while it is sent: a file part is read
// when the task runs, not when the request is made.
#include <gtest/gtest.h>

#include <fstream>

#include "HttpTestSupport.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "foundation/http/URLError.h"

TEST(URLSessionBodyParts, FilePartsAreReadWhenTheTaskRuns) {
    lunvex::test::LoopbackServer server;
    server.handle("/echo", [](const lunvex::test::LoopbackServer::Request& q) {
        lunvex::test::LoopbackServer::Response r;
        r.body = q.body + "|" + q.header("Content-Length");
        return r;
    });
    std::string file = (lunvex::test::makeTempDir("parts") / "part.txt").string();
    { std::ofstream(file) << "early"; }
    auto req = httptest::request(server.url("/echo"));
    req.method = "POST";
    pf::URLRequest::BodyPart head, part, tail;
    head.bytes = pf::Data(std::string("head:"));
    part.filePath = file;
    tail.bytes = pf::Data(std::string(":tail"));
    req.bodyParts = {head, part, tail};
    auto session = pf::URLSession::create();
    auto r = std::make_shared<httptest::Result>();
    auto task = session->uploadTask(req, pf::Data(), httptest::collect(r));
    // Changed after the task was made: what goes out is what the file holds now.
    { std::ofstream(file) << "late and longer"; }
    task->resume();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return r->done.load(); }, 10));
    ASSERT_FALSE(r->error) << r->error->localizedDescription();
    EXPECT_EQ(r->body.toString(), "head:late and longer:tail|25");

    // A file that is gone by then fails the task with -1100.
    req.bodyParts[1].filePath = file + ".missing";
    auto missing = std::make_shared<httptest::Result>();
    session->uploadTask(req, pf::Data(), httptest::collect(missing))->resume();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return missing->done.load(); }, 10));
    ASSERT_TRUE(missing->error);
    EXPECT_EQ(missing->error->code, pf::URLErrorFileDoesNotExist);
}
