// ctest-labels: unit
#include <gtest/gtest.h>

#include "foundation/http/URLRequest.h"

using namespace pf;

TEST(URLRequest, HeaderNamesIgnoreCaseAndKeepOrder) {
    URLRequest r = *URLRequest::withString("http://example.com/");
    r.setValue("a", "X-One");
    r.setValue("text/html", "Accept");
    r.addValue("text/plain", "accept");
    r.setValue("b", "x-one");
    EXPECT_EQ(r.valueForHTTPHeaderField("ACCEPT"), "text/html, text/plain");
    EXPECT_EQ(r.valueForHTTPHeaderField("X-One"), "b");
    ASSERT_EQ(r.headers.fields().size(), 2u);
    EXPECT_EQ(r.headers.fields()[0].first, "X-One");
    r.headers.append("X-One", "dup");
    r.setValue(std::nullopt, "x-ONE");
    EXPECT_FALSE(r.valueForHTTPHeaderField("X-One"));
    EXPECT_EQ(r.headers.fields().size(), 1u);
    EXPECT_FALSE(URLRequest::withString("not a url"));
}

TEST(URLRequest, OriginsCompareSchemeHostAndPort) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"http://Example.com/a", "http://example.com:80/b", true},
        {"https://example.com/", "https://example.com:443/x?y", true},
        {"https://example.com/", "http://example.com/", false},
        {"http://example.com:8080/", "http://example.com/", false},
        {"http://127.0.0.1:5000/", "http://127.0.0.2:5000/", false},
        {"http://a.example.com/", "http://example.com/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(originOf(*URL::parse(c.a)) == originOf(*URL::parse(c.b)), c.same) << c.a << " vs " << c.b;
}
