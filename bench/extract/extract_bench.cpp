// Times parsing and text-density extraction of the offline fixture pages,
// each grown to about 200 KB, against the budget of 100 ms per page, and
// prints the peak resident size while 1,000 pages go through (it must stay
// flat once the first pages are done).
#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "YWKit/HTML/YWHTMLDocument.h"
#include "app/offline/extract/QXEGeneralContentExtract.h"

namespace {

struct Page {
    std::string name;
    std::string bytes;
    const char* charset;
};

std::string readFile(const std::string& name) {
    std::ifstream in(std::string(LUNVEX_SOURCE_DIR) + "/tests/app/offline/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Repeats the last paragraph of the main text and the page's link lists
// until the page is about 200 KB.
std::string grow(std::string page) {
    const std::size_t target = 200 * 1024;
    std::size_t end = page.find("</p>\n</div>");
    std::string paragraph, links = "<li><a href=\"/more\">Another story worth reading today</a></li>\n";
    if (end != std::string::npos) {
        const std::size_t start = page.rfind("<p", end);
        paragraph = page.substr(start, end + 4 - start) + "\n";
        end += 4;
    } else {
        end = page.find("</ul>");
    }
    std::string text, boiler;
    while (page.size() + text.size() + boiler.size() < target) {
        text += paragraph.empty() ? links : paragraph;
        boiler += "<div class=\"sidebar\"><ul>" + links + links + "</ul></div>\n";
    }
    page.insert(end, text);
    const std::size_t body = page.rfind("</body>");
    page.insert(body == std::string::npos ? page.size() : body, boiler);
    return page;
}

long peakRSSKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

std::size_t extractOnce(const Page& p) {
    std::shared_ptr<yw::YWHTMLDocument> doc =
        p.charset ? yw::YWHTMLDocument::initWithData(pf::Data(std::string_view(p.bytes)), std::string("https://news.example.com/"),
                                                     p.charset, yw::YWHTMLDocument::OptionsMask())
                  : yw::YWHTMLDocument::initWithHTMLString(p.bytes);
    lunvex::QXEGeneralContentExtract extract(doc, pf::URL::parse("https://news.example.com/story/1"));
    auto r = extract.parser();
    return r.text ? r.text->size() : 0;
}

}  // namespace

int main() {
    const std::vector<Page> pages = {
        {"news article", grow(readFile("news_article.html")), nullptr},
        {"blog post", grow(readFile("blog_post.html")), nullptr},
        {"GBK news", grow(readFile("gbk_news.html")), "GBK"},
        {"short paragraphs", grow(readFile("short_paragraphs.html")), nullptr},
        {"video player", grow(readFile("video_player.html")), nullptr},
        {"listing", grow(readFile("listing_page.html")), nullptr},
    };
    const double budgetMs = 100.0;
    double worst = 0;
    for (const auto& p : pages) {
        extractOnce(p);
        const int rounds = 5;
        std::size_t text = 0;
        // Thread CPU time: the budget is for one core, whatever else the machine runs.
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        for (int i = 0; i < rounds; ++i) text = extractOnce(p);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        const double ms = ((t1.tv_sec - t0.tv_sec) * 1e3 + (t1.tv_nsec - t0.tv_nsec) / 1e6) / rounds;
        worst = std::max(worst, ms);
        std::printf("%-17s %6zu KB  %7.2f ms  (%.2fx of the %.0f ms budget, %zu bytes of text)\n", p.name.c_str(),
                    p.bytes.size() / 1024, ms, ms / budgetMs, budgetMs, text);
    }
    std::printf("worst page: %.2f ms = %.2fx of the budget (%s)\n", worst, worst / budgetMs,
                worst < budgetMs ? "within" : "OVER");

    long after10 = 0, after100 = 0;
    for (int i = 1; i <= 1000; ++i) {
        extractOnce(pages[static_cast<std::size_t>(i) % pages.size()]);
        if (i == 10) after10 = peakRSSKiB();
        if (i == 100) after100 = peakRSSKiB();
    }
    const long after1000 = peakRSSKiB();
    std::printf("peak RSS: %ld KiB after 10 pages, %ld KiB after 100, %ld KiB after 1000 (growth %.2fx)\n", after10,
                after100, after1000, after10 > 0 ? static_cast<double>(after1000) / static_cast<double>(after10) : 0.0);
    return 0;
}
