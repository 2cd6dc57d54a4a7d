#include "YWKit/Category/NS_Category/NSString+QXChapterTitle.h"

#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"
#include "YWKit/Category/NS_Category/QXTextSupport.h"
#include "foundation/log/Log.h"

namespace yw {

namespace ts = textsupport;

namespace {

bool has(std::string_view s, std::string_view pattern) { return ts::matches(s, pattern); }

std::string group(std::string_view s, std::string_view pattern, std::int64_t k) {
    return unSafeMatchedByRegex(s, pattern, k).value_or(std::string());
}

const char* const kNumberedTitlePatterns[26] = {
    R"(\s*(\d+)\s*[.、，：,:]*[第|滴]+\d+[章|节|集|张|画|回]+\s*(\S+\s*\S*\s*\S*))",
    R"(^\s*(\d+)\s*[.、，：,:]*(\S+\s*\S+)$)",
    R"(\s*[第|滴]+\s*(\d+)\s*[章|节|集|张|画|回]+\s*\d+\s*[，：:,.。、-]*\s*(\S+\s*\S*\s*\S*))",
    R"(\s*[第|滴]+\s*(\d+)\s*[章|节|集|张|画|回]+\s*NO.\d+\s*(\S+\s*\S*\s*\S*))",
    R"(\s*[第|滴]+\s*(\d+)\s*[章|节|集|张|画|回]+\s*(\S+)\s*[【（]+(\S*[加更月票]+\S*)[）】]+)",
    R"(\s*[第|滴]+\s*(\d+)\s*[章节集张|画|回]+[，：:,.。、-]+\s*(\S+\s*\S*\s*\S*)\s*)",
    R"(\s*[第|滴]+\s*(\d+)\s*[章节集张|画|回]+\s*[，：:,.。、-]+\s*(\S+\s*\S*\s*\S*)\s*)",
    R"(\s*[第|滴]+\s*([〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*[章|节|集|张|画|回]+\s*[，：:,.。、-]+\s*(\S+\s*\S*\s*\S*)\s*)",
    R"(\s*[第|滴]+\s*([〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*[章|节|集|张|画|回]+\s*(\S+\s*\S*\s*\S*)\s*)",
    R"(\s*[第|滴]+\s*(\d+)\s*[章|节|集|张|画|回]+\s*(\S+\s*\S*\s*\S*)\s*)",
    R"(^\s*[第|滴]+\s*([\d]+)\s*[章|节|集|张|画|回]+$)",
    R"(^\s*[第|滴]+\s*([0-9|〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*[章|节|集|张|画|回]+$)",
    R"(\s*[第|滴]+\s*(\d+)\s*[，：:,.。、-]+\s*(\S+\s*\S*\s*\S*)\s*)",
    R"(^\s*([0-9|〇一二三四五六七八九零个十百千万十百千亿十百佰千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)[章|第章]*\s*([\S\s]*)[（(]*\S*[更]*\s*[)）]*$)",
    R"(^\s*([0-9|〇一二三四五六七八九零个十百千万十百千亿十百佰千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*([\S\s]*)[（(]*\S*[更]*\s*[)）]*$)",
    R"(^\s*[章]+\s*([0-9|〇一二三四五六七八九零个十百千万十百千亿十百佰千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*(\S+\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)",
    R"(^\s*[【]+\s*([0-9|〇一二三四五六七八九零个十百千万十百千亿十百佰千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)[】）)]+\s*(\S+\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)",
    R"(^\s*[低|和|递|第吃|第逛|第·|繁难|死|第以前|第班|是|对|帝|毒|的|和|充|很|每|弟|你|得|都|敌|其|地|读|第|滴|章|-|第章第-]*[a-zA-Z]*\s*([0-9〇一二三四五六七八九零个十百千万十百千亿十百佰千兆两白壹贰叁肆伍陆柒捌玖拾佰仟而]+)\s*[，：:,.。、章画张回]+\s*(\S+\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)",
    R"(^\s*[低|和|递|第吃|第逛|第·|繁难|第江山|死|第以前|第班|是|对|帝|毒|的|和|充|很|每|弟|你|得|都|敌|其|地|读|第|滴|章|-|第章第-]*[a-zA-Z]*\s*([0-9〇一二三四五六七八九零个十百千万十百千亿十百佰千兆两白壹贰叁肆伍陆柒捌玖拾佰仟而]+)\s*[，：:,.。、章画张回]+\s*(\S*\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)",
    R"(\s*([0-9〇一二三四五六七八九零个十百千万十百千亿十百佰千兆两白壹贰叁肆伍陆柒捌玖拾佰仟而]+)\s*[，：:,.。、章张]+\s*(\S*\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)",
    R"(^\s*[低|NO.|是|对|帝|毒|的|和|充|很|每|弟|你|得|都|敌|其|地|读|第|滴|第章|第-]*\s*([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*[，：:,.。、章画张回|第章]*\s*(\S+\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)",
    R"(^\S+-[第]*([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*([\S\s]+)$)",
    R"(^[?]+[第]*([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s*[，：:,.。、章张画|回]+([\S\s]+)$)",
    R"(^[a-zA-Z.]+([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)[\s，：:,.。、]+([\S\s]+)$)",
    R"(第\s*([a-zA-Z]+)\s*[章|节]+\s*[，：:,.。、-]*\s*([\S\s]*))",
    R"(^[第]([ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ]+)[节]\s+([\S\s]*)$)",
};

struct SpecialSection {
    const char* test;
    const char* capture;  // nullptr: the test pattern itself
};

const SpecialSection kSpecialSections[] = {
    {R"(^([契|引|楔]+子\s*[（]*\S*\s*\S*[）]*)$)", nullptr},
    {R"(^(后[记|期]+[\s\S\s]*)$)", R"(^(后[记|期][\s\S\s]*)$)"},
    {R"(^(序[言章]*[\s\S\s]*)$)", R"(^(序[言章][\s\S\s]*)$)"},
    {R"(^(番[外][\s\S\s]*)$)", nullptr},
    {R"(^(\W*大结局[\s\S\s]*)$)", nullptr},
    {R"(^([完结感言最终章]+\s*\S*)$)", nullptr},
    {R"(^(终章\s+\S*)$)", nullptr},
    {R"(^(尾声\s+\S*)$)", nullptr},
    {R"(^(外一章\s+\S*)$)", nullptr},
    {R"(^\s*(外篇[0-9一二三四五六七八九零个十百千万十百千亿十百千兆壹贰叁肆伍陆柒捌玖拾佰仟]+\s*[\S\s]*)$)", nullptr},
};

std::string replaceIfContained(std::string t, std::string_view from, std::string_view to) {
    return ts::contains(t, from) ? ts::replaceAll(std::move(t), from, to) : t;
}

// "拾" → "一十" at the start, "十" elsewhere (and the like for 佰, 仟, 白).
std::string replaceUnit(std::string t, std::string_view unit, std::string_view leading, std::string_view inner) {
    if (!ts::contains(t, unit)) return t;
    const std::string_view by = ts::startsWith(t, unit) ? leading : inner;
    return ts::replaceAll(std::move(t), unit, by);
}

}  // namespace

std::optional<std::string> unSafeMatchedByRegex(std::string_view s, std::string_view pattern, std::int64_t k) {
    return ts::capture(s, pattern, k);
}

std::string safeMatchedByRegex(std::string_view s, std::string_view pattern, std::int64_t k) {
    auto v = unSafeMatchedByRegex(s, pattern, k);
    return v && !v->empty() ? *v : std::string(s);
}

std::optional<pf::Array> safeMatchedListByRegex(std::string_view s, std::string_view pattern,
                                                const std::vector<std::int64_t>& captures) {
    if (captures.empty() || !has(s, pattern)) return std::nullopt;
    const std::int64_t groups = ts::captureCount(pattern);
    pf::Array out;
    for (std::int64_t k : captures) {
        pf::Dictionary d;
        d.set("capture", pf::Value(static_cast<long long>(k)));
        std::string value = (k < 0 || k > groups) ? std::string() : group(s, pattern, k);
        d.set("value", pf::Value(std::move(value)));
        out.push_back(pf::Value(std::move(d)));
    }
    return out;
}

std::string chapterPrefixNumber(std::string_view s) {
    if (has(s, "([ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ]+)")) return group(s, "([ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ]+)", 1);
    if (has(s, "([a-zA-Z]+)")) return group(s, "([a-zA-Z]+)", 1);
    if (has(s, "([〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟而]+)")) {
        std::string t(s);
        t = replaceIfContained(t, "而", "二");
        t = replaceIfContained(t, "两", "二");
        t = replaceIfContained(t, "贰", "二");
        static const char* const kFinancial[9] = {"壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
        static const char* const kPlain[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
        for (int i = 0; i < 9; ++i) t = replaceIfContained(t, kFinancial[i], kPlain[i]);
        t = replaceIfContained(t, "玖", "九");
        t = replaceUnit(t, "拾", "一十", "十");
        t = replaceUnit(t, "佰", "一百", "百");
        t = replaceUnit(t, "仟", "一千", "千");
        t = replaceUnit(t, "白", "一百", "百");
        t = replaceIfContained(t, "〇", "零");
        auto m = unSafeMatchedByRegex(t, "([〇一二三四五六七八九零个十百千万十百千亿十百千兆]+)", 1);
        pf::Value number;
        if (m) {
            number = outArabicNumberFromCNNumber(*m);
            if (number.isNull() && has(t, "([〇一二三四五六七八九零百千万]+)")) number = outArabicCommonFromCNNumber(*m);
        }
        const std::string shown = m.value_or("(null)");
        if (number.isNull()) {
            pf::log::write("px:[" + shown + "] convert to number failed!");
            return t;
        }
        std::string text = number.description();
        if (text.empty()) {
            pf::log::write("px:[" + shown + "] convert to number invalid!");
            return t;
        }
        return text;
    }
    if (has(s, R"((\d+))")) return std::to_string(ts::integerValue(group(s, R"((\d+))", 1)));
    return std::string(s);
}

std::string chapterSuffixFilter(std::string_view s) {
    static const char* const kNote = R"((\S+\s*\S*\s*\S*)\s*[（]+\S*[0-9|一二三四五六七八九]+\S*[更票求]+\S*[）]+)";
    if (has(s, kNote)) {
        std::string g = group(s, kNote, 1);
        if (!g.empty()) return g;
    }
    return std::string(s);
}

std::string chapterSuffixHandle(std::string_view s) {
    if (s == "章" || s == "】" || s == "【") return {};
    std::string t(s);
    if (ts::startsWith(t, "章 ")) t = ts::replaceAll(t, "章 ", "");
    if (ts::startsWith(t, "——")) t = ts::replaceAll(t, "——", "");
    static const char* const kSteps[] = {
        R"([【（]*(\S+\s*\S*\s*\S*)\s*[）】]+[（【]+\S*[0-9|一二三四五六七八九]+\S*[更]+\S*\s*[）】]+)",
        R"([【（]*(\S+\s*\S*\s*\S*)\s*[（【]+\S*[0-9|一二三四五六七八九]+\S*[更]+\S*\s*[）】]+)",
        R"(^【\s*([\S\s]+)\s*】$)",
        R"((\S+\s*\S*\s*\S*)\s*[（]+\S*[新恢复感谢书友打赏福利]+\S*[）]+)",
        R"((\S+\s*\S*\s*\S*)\s*[（]+\d*\s*[+]*\s*[）]+)",
        R"(\s*[，：:,.。、-】【]*\s*([\S\s]+)$)",
        R"((\S*)[】]+\s*[（]*\s*\d+[更]+[）]*$)",
    };
    for (const char* p : kSteps) t = safeMatchedByRegex(t, p, 1);
    if ((ts::contains(t, "]") && !ts::contains(t, "[")) || (ts::contains(t, "】") && !ts::contains(t, "【"))) {
        t = safeMatchedByRegex(t, R"(^\A(([\S]*)[】|\]]+)\Z$)", 2);
    }
    if ((ts::contains(t, "[") && !ts::contains(t, "]")) || (ts::contains(t, "【") && !ts::contains(t, "】"))) {
        t = safeMatchedByRegex(t, R"(^\A([【|\[]+([\S\s]*))\Z$)", 2);
    }
    return t;
}

std::string safeChapterSuffixHandle(std::string_view s) { return chapterSuffixHandle(s); }

std::optional<std::string> convertStandChapterTitle(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const std::string r = ts::filterControl(s);
    if (r == "前言") return r;
    {
        static const char* const kEnglish = R"(^Chapter\s*(\d+)\s*–\s*([\S\s]+)$)";
        if (has(r, kEnglish)) return "Chapter " + group(r, kEnglish, 1) + " " + group(r, kEnglish, 2);
    }
    for (const SpecialSection& section : kSpecialSections) {
        if (!has(r, section.test)) continue;
        auto g = unSafeMatchedByRegex(r, section.capture ? section.capture : section.test, 1);
        if (!g) return std::nullopt;
        return chapterSuffixFilter(*g);
    }
    {
        static const char* const kDated =
            R"(^\s*([0-9|〇一二三四五六七八九零个十百千万十佰千兆两白壹贰叁肆伍陆柒捌玖拾]+[月点]+\s*[\S\s]*)$)";
        if (auto g = unSafeMatchedByRegex(r, kDated, 1)) return chapterSuffixFilter(*g);
    }
    {
        static const char* const kExtra =
            R"(^\s*(番外篇[0-9一二三四五六七八九零个十百千万十百千亿十百千兆壹贰叁肆伍陆柒捌玖拾佰仟]+\s*[\S\s]*)$)";
        if (has(r, kExtra)) {
            if (auto g = unSafeMatchedByRegex(r, kExtra, 1)) return chapterSuffixFilter(*g);
        }
    }

    std::optional<std::string> n, t;
    for (int i = 0; i < 26; ++i) {
        const char* p = kNumberedTitlePatterns[i];
        if (!has(r, p)) continue;
        static const char* const kDateAfterNumber =
            R"([第|滴]+\s*(\d+)\s*[章|节|集|张|画|回]+\s*[\d]{1,4}[年|月|日]{1})";
        if (i == 2 && has(r, kDateAfterNumber)) {
            n = group(r, R"([第|滴]+\s*(\d+)\s*[章|节|集|张|画|回]+\s*([\d]{1,4}[年|月|日]{1}[\S\s]+))", 1);
            t = group(r, p, 2);
            continue;
        }
        n = group(r, p, 1);
        if (ts::captureCount(p) >= 2) {
            t = group(r, p, 2);
        } else if (!n->empty()) {
            t = std::string();
        }
        if (n && t) break;
    }

    if (n && t) {
        n = chapterPrefixNumber(*n);
        if (!t->empty()) t = safeChapterSuffixHandle(*t);
    } else if (n) {
        return std::nullopt;
    } else {
        static const char* const kNumberedSpace =
            R"(^\s*第([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)\s+(\S+\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)";
        static const char* const kAnySpace = R"(^\s*第(\S+)\s+(\S+\s*\S*\s*\S*)[（]*\S*[更]*\s*[）]*$)";
        if (!has(r, kNumberedSpace) && has(r, kAnySpace)) {
            std::string h = group(r, kAnySpace, 1), l = group(r, kAnySpace, 2);
            std::int64_t v = ts::integerValue(h);
            if (!h.empty() && v > 0 && std::to_string(v).size() == h.size()) {
                n = std::to_string(v);
                t = l;
            }
        }
        static const char* const kVolume =
            R"(^\s*[第]+([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两佰白]+)[卷|部]+\s+(\S+)\s*[第]*([0-9〇一二三四五六七八九零个十百千万十百千亿十佰百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟把]+)[章|节|楼|姐|级|回]*\s*([\S\s]+)$)";
        if (!n && has(r, kVolume)) {
            std::string v = group(r, kVolume, 1), w = group(r, kVolume, 2);
            std::string c = ts::replaceAll(group(r, kVolume, 3), "把", "百"), title = group(r, kVolume, 4);
            v = chapterPrefixNumber(v);
            c = chapterPrefixNumber(c);
            if (!v.empty() && !w.empty() && !c.empty() && !title.empty()) {
                return "第" + c + "章 " + title + "(第" + v + "卷:" + w + ")";
            }
        }
        static const char* const kLeadingNumber =
            R"(([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)([\S\s]*)$)";
        if (!n && has(r, kLeadingNumber)) {
            n = chapterPrefixNumber(group(r, kLeadingNumber, 1));
            if (*n == "个") {
                n.reset();
            } else {
                t = safeChapterSuffixHandle(group(r, kLeadingNumber, 2));
            }
        }
        static const char* const kOnlyNumber =
            R"(^([0-9〇一二三四五六七八九零个十百千万十百千亿十百千兆两白壹贰叁肆伍陆柒捌玖拾佰仟]+)$)";
        if (!n && has(r, kOnlyNumber)) {
            n = chapterPrefixNumber(group(r, kOnlyNumber, 1));
            t = std::string();
        }
        static const char* const kBracketed = R"(^第章\s+[【]+(\S+)[】]+$)";
        if (!n && has(r, kBracketed)) {
            n = std::string();
            t = chapterPrefixNumber(group(r, kBracketed, 1));
        }
    }

    if (!n || !t) return std::nullopt;
    if (*n == "序") return *n + "章 " + *t;
    if (*n == "引子") return *n + " " + *t;
    if (*n == "个") return std::nullopt;
    return "第" + *n + "章 " + *t;
}

std::optional<std::string> convertStandChapterTitlePrefix(std::string_view s) {
    auto title = convertStandChapterTitle(s);
    if (!title) return std::nullopt;
    if (has(*title, R"(第(\d+)章)")) return group(*title, R"(第(\d+)章)", 1);
    return title;
}

std::optional<std::string> standChapterTitlePrefix(std::string_view s) {
    if (has(s, R"(第(\d+)章)")) return group(s, R"(第(\d+)章)", 1);
    if (has(s, R"(^(序章)\S+$)") || has(s, R"(^(序)\S+$)")) return std::string("0");
    return std::nullopt;
}

std::optional<std::string> convertChapterTitleSuffix(std::string_view s) {
    return unSafeMatchedByRegex(s, R"(第(\d*)章\s*([\S\s]+))", 2);
}

bool isStandChapterTitle(std::string_view s) { return has(s, R"(第(\d*)章\s+([\S\s]+))"); }

}  // namespace yw
