#pragma once
// Network tests: the same passage in traditional and simplified Chinese, for
// checking that bodies in Big5 and GBK come back as the right text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/value/Data.h"

namespace lunvex::test {

inline const std::string kTraditional =
    "第一章 風雨之夜。他推開窗戶，看見遠處的燈火在雨中閃爍，心裡想著明天該如何向師父說明這一切。"
    "城裡的人們早已入睡，只有更夫的鑼聲一下一下地傳來。";
inline const std::string kSimplified =
    "第一章 风雨之夜。他推开窗户，看见远处的灯火在雨中闪烁，心里想着明天该如何向师父说明这一切。"
    "城里的人们早已入睡，只有更夫的锣声一下一下地传来。";

// UTF-8 text as the bytes of another charset.
inline pf::Data encode(const std::string& utf8, pf::CFStringEncoding cf) {
    auto bytes = yw::QXCharsetConvert::ConvertDataFromUTF8Data(pf::Data(utf8), cf, false);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(pf::Data());
}

inline bool contains(const std::optional<std::string>& text, const std::string& part) {
    return text && text->find(part) != std::string::npos;
}

}  // namespace lunvex::test
