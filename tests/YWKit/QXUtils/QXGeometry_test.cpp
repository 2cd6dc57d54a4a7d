// ctest-labels: unit
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "YWKit/QXUtils/QXPoint.h"
#include "YWKit/QXUtils/QXRadix.h"
#include "YWKit/QXUtils/QXRandom.h"
#include "YWKit/QXUtils/QXRect.h"
#include "YWKit/QXUtils/QXRectFunctions.h"
#include "YWKit/QXUtils/QXSize.h"

namespace {

using yw::QXPoint;
using yw::QXRadix;
using yw::QXRandom;
using yw::QXRect;
using yw::QXSize;

TEST(QXGeometry, TolerantEquality) {
    EXPECT_TRUE(QXPoint(1, 1).isEqualTo(QXPoint(1.0000001, 1)));
    EXPECT_FALSE(QXPoint(1, 1).isEqualTo(QXPoint(1.00001, 1)));
    EXPECT_TRUE(QXPoint(1e-7, -1e-7).isZero());
    EXPECT_TRUE(QXPoint::pointWithX(3, 4)->isEqualToCGPoint({3, 4}));
    EXPECT_DOUBLE_EQ(QXPoint(0, 0).distanceToCCPoint(QXPoint(3, 4)), 5.0);

    EXPECT_TRUE(QXSize(2, 3).isEqualToCGSize({2.0000001, 3}));
    EXPECT_FALSE(QXSize(2, 3).isEqualTo(QXSize(2, 3.001)));
    EXPECT_TRUE(QXSize().isZero());
    auto copy = QXSize::sizeWithCCSize(QXSize(5, 6));
    copy->setWidth(7, 8);
    EXPECT_TRUE(copy->isEqualToCGSize({7, 8}));

    QXRect r(1, 2, 3, 4);
    EXPECT_TRUE(r.isEqualToCGRect(pf::makeRect(1, 2, 3, 4.0000001)));
    EXPECT_FALSE(r.isEqualTo(QXRect(1, 2, 3, 4.01)));
    EXPECT_FALSE(r.isZero());
    EXPECT_TRUE(QXRect().isZero());
    r.setX(10, 20);
    r.setWidth(30, 40);
    EXPECT_EQ(r.toCGRect(), pf::makeRect(10, 20, 30, 40));
    // Rectangles live in collections and change in place there.
    pf::Array list{pf::Value(QXRect::rectWithX(1, 2, 3, 4))};
    list[0].asObjectOf<QXRect>()->setWidth(9);
    EXPECT_EQ(list[0].asObjectOf<QXRect>()->width(), 9);
    EXPECT_EQ(list[0].asObject()->className(), "QXRect");
    r.setHeight(1);
    r.setY(-1);
    EXPECT_EQ(r.toCGRect(), pf::makeRect(10, -1, 30, 1));
}

TEST(QXGeometry, PointInRectIncludesEdges) {
    const pf::Rect rect = pf::makeRect(0, 0, 10, 5);
    EXPECT_TRUE(QXPoint(10, 2).isInRect(QXRect(rect)));
    EXPECT_TRUE(QXPoint::isInRect({0, 0}, rect));
    EXPECT_TRUE(QXPoint::isInRect({10, 5}, rect));
    EXPECT_FALSE(QXPoint::isInRect({10.01, 2}, rect));
    EXPECT_FALSE(QXPoint::isInRect({5, -0.01}, rect));
}

TEST(QXGeometry, AlignmentTable) {
    const pf::Rect outer = pf::makeRect(0, 0, 100, 50);
    const pf::Rect inner = pf::makeRect(7, 7, 10, 10);
    const struct { std::uint64_t code; double x, y; } cases[] = {
        {0, 45, 20}, {1, 45, 40}, {2, 0, 40}, {3, 90, 40}, {4, 0, 20},
        {5, 45, 0},  {6, 0, 0},   {7, 90, 0}, {8, 90, 20}, {42, 45, 20},
    };
    for (const auto& c : cases) {
        pf::Rect r = yw::QXECGAlignRectangles(inner, outer, c.code);
        EXPECT_EQ(r, pf::makeRect(c.x, c.y, 10, 10)) << c.code;
    }
    // Negative sizes count by their magnitude; origins of the outer rectangle carry over.
    pf::Rect r = yw::QXECGAlignRectangles(pf::makeRect(0, 0, -10, 10), pf::makeRect(5, 5, 100, 50), 7);
    EXPECT_EQ(r.origin.x, 95);
    EXPECT_EQ(r.origin.y, 5);
}

TEST(QXGeometry, ScalingTable) {
    const pf::Size target{100, 100};
    const struct { pf::Rect in; std::uint64_t code; pf::Rect out; } cases[] = {
        {pf::makeRect(0, 0, 200, 100), 0, pf::makeRect(0, 0, 100, 50)},
        {pf::makeRect(0, 0, 200, 100), 101, pf::makeRect(0, 0, 200, 100)},
        {pf::makeRect(0, 0, 100, 400), 101, pf::makeRect(0, 0, 100, 400)},
        {pf::makeRect(3, 4, 100, 400), 0, pf::makeRect(3, 4, 25, 100)},
        {pf::makeRect(0, 0, 50, 50), 0, pf::makeRect(0, 0, 50, 50)},
        {pf::makeRect(0, 0, 50, 50), 101, pf::makeRect(0, 0, 50, 50)},
        {pf::makeRect(9, 9, 50, 50), 1, pf::makeRect(9, 9, 100, 100)},
        {pf::makeRect(0, 0, 200, 100), 2, pf::makeRect(0, 0, 200, 100)},
        {pf::makeRect(0, 0, 200, 100), 7, pf::makeRect(0, 0, 200, 100)},
        {pf::makeRect(0, 0, 0, 300), 0, pf::makeRect(0, 0, 0, 300)},
        {pf::makeRect(0, 0, 1e-320, 300), 0, pf::makeRect(0, 0, 1e-320, 300)},
        {pf::makeRect(0, 0, INFINITY, 300), 0, pf::makeRect(0, 0, INFINITY, 300)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(yw::QXECGScaleRectangleToSize(c.in, target, c.code), c.out)
            << c.in.size.width << "x" << c.in.size.height << " code " << c.code;
    }
}

TEST(QXRadix, Conversions) {
    EXPECT_EQ(QXRadix::get16RadixStr(255), "FF");
    EXPECT_EQ(QXRadix::get16RadixStr(0x1A2B), "1A2B");
    EXPECT_EQ(QXRadix::get16RadixStr(0), "");
    EXPECT_EQ(QXRadix::get2RadixStr(5), "101");
    EXPECT_EQ(QXRadix::get8RadixStr(64), "100");
    EXPECT_EQ(QXRadix::get10RadixStr(4294967295u), "4294967295");
    EXPECT_EQ(QXRadix::getRadixStr(255, 16), "1515");
    EXPECT_EQ(QXRadix::getRadixStr(0, 2), "");
    EXPECT_EQ(QXRadix::getRadixStr(9, 1), "");  // a radix that never ends the loop answers nothing
    EXPECT_EQ(QXRadix::getRadixStr(9, 0), "");
    EXPECT_EQ(QXRadix::getRadixStr(9, 0x103), "100");  // the low byte is the radix
    EXPECT_EQ(QXRadix::getValueFromStr("101", 2), 5u);
    EXPECT_EQ(QXRadix::getValueFromStr("777", 8), 511u);
    EXPECT_EQ(QXRadix::getValueFromStr("", 8), 0u);
    EXPECT_EQ(QXRadix::getRadixStr("101", 2, 10), "5");
    EXPECT_EQ(QXRadix::getRadixStr("255", 10, 2), "11111111");
}

TEST(QXRandom, RangesAndDigits) {
    EXPECT_EQ(QXRandom::generateRandomStringByLen(0), "");
    const std::string digits = QXRandom::generateRandomStringByLen(64);
    ASSERT_EQ(digits.size(), 64u);
    for (char c : digits) EXPECT_TRUE(c >= '0' && c <= '9');
    std::set<long> seen;
    for (int i = 0; i < 50; ++i) {
        long n = QXRandom::generateRandomNum();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 2147483647L);
        seen.insert(n);
    }
    EXPECT_GT(seen.size(), 40u);
    std::set<int> hits;
    for (int i = 0; i < 2000; ++i) {
        int v = QXRandom::randomZeroTo(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        hits.insert(v);
    }
    EXPECT_EQ(hits.size(), 7u);
    EXPECT_EQ(QXRandom::randomZeroTo(1), 0);
    EXPECT_EQ(QXRandom::randomZeroTo(0), 0);
    const std::string m = QXRandom::MathRandom();
    EXPECT_EQ(m.rfind("0.00", 0), 0u);
    EXPECT_EQ(m.size(), 18u);
    EXPECT_LE(std::stod(m), 0.0043);
}

}  // namespace
