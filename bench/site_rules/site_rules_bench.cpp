// Times one rule run over a generated list page: page decoding and parsing,
// the walk with 27 paths per item, and the engine objects; prints the time,
// its ratio to the 50 ms budget and the ratio beside xmllint running the
// item XPath on the same file (skipped when xmllint is missing).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/SiteDocument.h"

namespace {

const char* const kFields[] = {"status", "oid", "title", "icon", "author", "authorid", "authorurl", "authorimg", "desc",
                               "lastdesc", "from", "fromurl", "orignalurl", "pdate", "udate", "access", "reply", "type",
                               "ctype", "subtype", "previousoid", "previoustitle", "parentoid", "parenttitle", "suboid",
                               "subtitle", "vip"};

std::string page(std::size_t items) {
    std::string s = "<html><head><title>bench list</title></head><body><ul class=\"list\">";
    for (std::size_t i = 0; i < items; ++i) {
        std::string n = std::to_string(i);
        s += "<li class=\"item\">";
        for (const char* f : kFields)
            s += "<span class=\"" + std::string(f) + "\"><a href=\"/" + f + "/" + n + ".html\">" + f + " value of item " + n +
                 " with some words to carry</a></span>";
        s += "<p class=\"filler\">" + std::string(1300, 'x') + "</p></li>\n";
    }
    return s + "</ul></body></html>";
}

std::string rules() {
    std::string o;
    for (const char* f : kFields) o += std::string("<path:") + f + " xpath=\"/span[@class='" + f + "']/a\" express=\"text\"/>";
    return lunvex::site_xmlFromContent(
        "<expresses><express name=\"text\" scope=\"text\"/></expresses>"
        "<parsers:topic><html><condition name=\"list\" xpath=\"//ul[@class='list']\" equal=\"notnull\">"
        "<out name=\"list\"><group name=\"items\"><wrap name=\"items\" xpath=\"//ul[@class='list']/li\"><object:item>" +
            o + "</object:item></wrap></group></out></condition></html></parsers:topic>",
        std::nullopt);
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "bench_site_rules";
    fs::create_directories(dir);
    std::string html = page(50);
    fs::path file = dir / "list.html";
    std::ofstream(file) << html;
    auto site = std::make_shared<lunvex::QXSite>();
    site->siteid = "bench";
    site->siteDoc = lunvex::SiteXMLString(rules());
    if (!site->siteDoc) {
        std::fprintf(stderr, "rules did not parse\n");
        return 1;
    }
    const std::string url = "http://bench.example/list";
    std::size_t made = 0;
    auto once = [&] {
        auto object = lunvex::QXEObject::initWithName("topic");
        auto request = lunvex::DUZRequest::requestFromUrl(url, std::nullopt, site);
        request->setFinalURL(url);
        object->setRequest(request);
        auto data = lunvex::DUZData::dataFromNSData(pf::Data(html.begin(), html.end()), url, std::string("utf-8"), std::nullopt, false);
        auto parser = site->getParserVObject(object, *data);
        made = 0;
        parser->parser(nullptr, [&](lunvex::DUZCommonParser&, const std::shared_ptr<lunvex::QXEObject>&) { return ++made, false; },
                       nullptr, nullptr, nullptr);
    };
    once();  // warm-up
    const int rounds = 10;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) once();
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / rounds;
    std::printf("page %zu bytes, %zu objects x %zu paths\n", html.size(), made, std::size(kFields));
    std::printf("rule run: %.2f ms; budget 50 ms; ratio %.2f (< 1 is within budget)\n", ours * 1000, ours / 0.050);
    if (std::system("command -v xmllint > /dev/null 2>&1") == 0) {
        std::string cmd = "xmllint --html --xpath \"//ul[@class='list']/li\" " + file.string() + " > /dev/null 2>&1";
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "xmllint failed\n");
        double peer = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() / rounds;
        std::printf("xmllint --html --xpath (item XPath only): %.2f ms; ratio ours/xmllint %.2f\n", peer * 1000, ours / peer);
    } else {
        std::printf("xmllint not found: peer comparison skipped\n");
    }
    return 0;
}
