// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/QXUtils/QXXPathQuery.h"

using namespace yw;

TEST(QXXPathQuery, BuildsTheTreeAndAnswersPaths) {
    QXXPathQuery q(pf::Data("<a><b k=\"1\">x</b><b>y<![CDATA[zz]]></b><B>w</B></a>"));
    ASSERT_TRUE(q.parse());
    auto values = q.valuesForXPath("/a/b");
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ((*values)[0].asString(), "x");
    EXPECT_EQ((*values)[1].asString(), "y");  // CDATA is not collected
    EXPECT_FALSE(q.objectsForXPath("/a/c/b"));
    auto root = q.objectsForXPath("/");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->size(), 1u);
    EXPECT_FALSE((*root)[0].asDictionary().contains("name"));
    auto a = q.objectForXPath("/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(objectsForRelativePath(a->asDictionary(), "b")->size(), 2u);
    EXPECT_EQ(childObjectsForName(a->asDictionary(), "B")->size(), 1u);
    EXPECT_EQ((*q.objectForXPath("/a/b"))["attributes"]["k"].asString(), "1");
    EXPECT_FALSE(q.objectsForXPath("a/b"));  // absolute queries need the leading slash
}

TEST(QXXPathQuery, ParseFailureKeepsWhatWasBuiltAndReportsTheError) {
    QXXPathQuery q(pf::Data("<a><b>x</b><c>"));
    EXPECT_FALSE(q.parse());
    ASSERT_TRUE(q.parserError());
    EXPECT_EQ(*q.valueForXPath("/a/b"), "x");
    QXXPathQuery empty;
    EXPECT_FALSE(empty.parse());
}
