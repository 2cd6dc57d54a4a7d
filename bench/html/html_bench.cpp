// Times the HTML document tree on generated pages and compares with
// `xmllint --html` on the same file (skipped when xmllint is missing).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "YWKit/HTML/YWHTMLElement.h"

namespace {

std::string page(std::size_t bytes) {
    std::string s = "<html><head><title>bench</title><script>var x = 1;</script></head><body>";
    for (int i = 0; s.size() < bytes; ++i)
        s += "<div class=\"item c" + std::to_string(i % 7) + "\"><h2>Title " + std::to_string(i) +
             "</h2><p>Some <b>bold</b> text &amp; an <a href=\"/x/" + std::to_string(i) +
             "\">link</a> with &#x4E2D; characters.</p><p>Second paragraph<br>with a break.</p></div>\n";
    return s + "</body></html>";
}

template <class F>
double seconds(int rounds, F f) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
}

double shell(int rounds, const std::string& cmd) {
    return seconds(rounds, [&] {
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", cmd.c_str());
    });
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "bench_html";
    fs::create_directories(dir);
    std::string small = page(1 << 20), big = page(5 << 20);
    fs::path smallPath = dir / "page1m.html", bigPath = dir / "page5m.html";
    std::ofstream(smallPath) << small;
    std::ofstream(bigPath) << big;
    const int rounds = 5;

    std::size_t textLen = 0;
    double parse = seconds(rounds, [&] {
        auto d = yw::YWHTMLDocument::initWithHTMLString(small);
        textLen = d->body()->convertAllTextContentsBlock(nullptr, nullptr).size();
    });
    std::size_t hits = 0;
    auto bigDoc = yw::YWHTMLDocument::initWithHTMLString(big);
    double xpath = seconds(rounds, [&] { hits = bigDoc->nodesForXPath("//div[contains(@class,'c3')]/p")->size(); });
    std::printf("parse + text of 1 MB: %.2f ms (%zu bytes of text)\n", parse * 1e3, textLen);
    std::printf("XPath over 5 MB:      %.2f ms (%zu nodes)\n", xpath * 1e3, hits);

    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        std::printf("xmllint not found: baseline skipped\n");
        return 0;
    }
    double lintParse = shell(rounds, "xmllint --html --noout --nowarning " + smallPath.string() + " 2>/dev/null");
    double lintXPath = shell(rounds, "xmllint --html --nowarning --xpath \"count(//div[contains(@class,'c3')]/p)\" " +
                                         bigPath.string() + " >/dev/null 2>&1");
    std::printf("xmllint parse of 1 MB: %.2f ms  ratio %.2f\n", lintParse * 1e3, parse / lintParse);
    std::printf("xmllint XPath of 5 MB (parse included): %.2f ms  ratio %.2f\n", lintXPath * 1e3, xpath / lintXPath);
    return 0;
}
