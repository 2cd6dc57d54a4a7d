// ctest-labels: unit
#include <gtest/gtest.h>

#include "foundation/log/Log.h"
#include "foundation/log/LogRedaction.h"

namespace {
namespace log_redaction_test_detail {

TEST(LogRedaction, UrlsAndCredentialsNeverReachTheLog) {
    struct Case {
        const char* line;
        const char* logged;
    } cases[] = {
        {"GET https://user:secret@example.org/feed.xml?token=abc&x=1#k=v done",
         "GET https://example.org/feed.xml?token=&x= done"},
        {"no address here", "no address here"},
        {"load http://127.0.0.1:8080/a/b", "load http://127.0.0.1:8080/a/b"},
        {"\"https://h/p?q=1\", next", "\"https://h/p?q=\", next"},
        {"Cookie: sid=1; theme=dark", "Cookie: <redacted>"},
        {"headers {\"Authorization\": \"Bearer xyz\", \"Host\": \"h\"}",
         "headers {\"Authorization\": <redacted>, \"Host\": \"h\"}"},
        {"set-cookie=abc", "set-cookie=<redacted>"},
        {"Proxy-Authorization: Basic dXNlcg==", "Proxy-Authorization: <redacted>"},
        {"the cookies were cleared", "the cookies were cleared"},
    };
    for (const auto& c : cases) EXPECT_EQ(pf::log::redact(c.line), c.logged) << c.line;
}

TEST(LogRedaction, SinksHearTheRedactedLine) {
    std::string heard;
    auto token = pf::log::addSink([&](const std::string& m) { heard = m; });
    pf::log::write("fetch https://a:b@host/x?key=v Authorization: Basic abc");
    pf::log::removeSink(token);
    EXPECT_EQ(heard, "fetch https://host/x?key= Authorization: <redacted>");
}

}  // namespace log_redaction_test_detail
}  // namespace
