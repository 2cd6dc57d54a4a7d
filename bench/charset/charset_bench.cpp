// Decodes a 1 MB GBK page that the server labels UTF-8 the way the request
// layer does (declared name, detection, the page's own declaration, the
// Chinese chain) and compares it with iconv(3) told the right charset.
#include <iconv.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "YWKit/Text/QXCharsetConvert.h"
#include "foundation/charset/Converter.h"

using yw::QXCharsetConvert;

namespace {

std::optional<std::string> decodeBody(const pf::Data& body, const std::string& label) {
    if (auto text = QXCharsetConvert::CommonConvertStringFromInData(body, label, true)) return text;
    yw::USDResult detected = yw::ywusdResult(body);
    if (detected.outString && !detected.lossyConversion) return detected.outString;
    auto declared = detected.outString ? QXCharsetConvert::IANANameFromScanHTML(*detected.outString)
                                       : QXCharsetConvert::IANANameFromScanHTMLData(body);
    if (declared && *declared != label)
        if (auto text = QXCharsetConvert::CommonConvertStringFromInData(body, *declared, true)) return text;
    pf::CFStringEncoding used = pf::kCFStringEncodingInvalidId;
    return QXCharsetConvert::CommonAllCNEncodingConvertStringFromData(body, &used);
}

std::string iconvToUtf8(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    std::string out(bytes.size() * 2, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size(), outLeft = out.size();
    char* dst = out.data();
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

double seconds(const std::function<void()>& f, int rounds) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

}  // namespace

int main() {
    const std::string paragraph =
        "<p>这是一个用于测试字符集检测的中文页面。我们希望它能够被正确地识别和解码。"
        "新闻、小说和论坛的页面常常没有声明编码，或者声明了错误的编码。</p>\n";
    std::string html = "<html><head><title>测试</title></head><body>\n";
    while (html.size() < 1'500'000) html += paragraph;
    html += "</body></html>\n";
    auto gbk = pf::charset::encode(html, pf::kCFStringEncodingDOSChineseSimplif);
    if (!gbk) return 1;
    pf::Data body(*gbk);

    auto check = decodeBody(body, "utf-8");
    if (!check || *check != html || iconvToUtf8(*gbk) != html) {
        std::fprintf(stderr, "decoding gave the wrong text\n");
        return 1;
    }
    const int rounds = 10;
    double chain = seconds([&] { decodeBody(body, "utf-8"); }, rounds);
    double baseline = seconds([&] { iconvToUtf8(*gbk); }, rounds);
    double detectOnly = seconds([&] { yw::ywusdResult(body); }, rounds);
    double cnChain = seconds(
        [&] {
            pf::CFStringEncoding used = pf::kCFStringEncodingInvalidId;
            QXCharsetConvert::CommonAllCNEncodingConvertStringFromData(body, &used);
        },
        rounds);
    std::printf("page: %zu bytes of GBK labelled utf-8\n", gbk->size());
    std::printf("whole chain        %8.2f ms\n", chain * 1e3);
    std::printf("  detection step   %8.2f ms\n", detectOnly * 1e3);
    std::printf("Chinese chain only %8.2f ms\n", cnChain * 1e3);
    std::printf("iconv(3) baseline  %8.2f ms\n", baseline * 1e3);
    std::printf("ratio whole chain / iconv: %.2f\n", chain / baseline);
    std::printf("ratio Chinese chain / iconv: %.2f\n", cnChain / baseline);
    return 0;
}
