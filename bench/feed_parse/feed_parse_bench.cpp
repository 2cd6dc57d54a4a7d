// bench_feed_parse [--json] [--no-peers] [--generate <path>] [--min-seconds <s>] <feed files...>
//
// Parses each file as a downloaded feed (channel plus every article) and
// prints files, items, bytes and MB/s; then times python3-feedparser and
// `xmllint --noout` on the same files and prints the ratios. --json prints,
// per file, the channel and its articles under the records' property names.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/feeds/parser/BBSXMLParser.h"
#include "foundation/value/JSON.h"

using Clock = std::chrono::steady_clock;

namespace {

struct FeedFile {
    std::string path;
    pf::Data bytes;
};

pf::Data readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pf::Data(s);
}

template <class T>
void put(pf::Dictionary& d, const char* key, const std::optional<T>& v) {
    if (v) d.set(key, pf::Value(*v));
}

pf::Dictionary channelJSON(lunvex::QXEItemChannel& c) {
    pf::Dictionary d;
    put(d, "url", c.url());
    put(d, "link", c.link());
    put(d, "title", c.title());
    put(d, "subtitle", c.subtitle());
    put(d, "desc", c.desc());
    put(d, "guid", c.guid());
    put(d, "ttl", c.ttl());
    put(d, "icon", c.icon());
    put(d, "pubdate", c.pubdate());
    put(d, "updatedate", c.updatedate());
    put(d, "otherinfo", c.otherinfo());
    if (auto p = c.podcast()) d.set("podcast", p->outDict());
    return d;
}

pf::Dictionary articleJSON(lunvex::QXEModel& m) {
    pf::Dictionary d;
    const auto& r = *m.cacheDBObject();
    put(d, "dbPermaLink", r.dbPermaLink());
    put(d, "dbTitle", r.dbTitle());
    put(d, "dbUrl", r.dbUrl());
    put(d, "dbGuid", r.dbGuid());
    put(d, "dbDesc", r.dbDesc());
    put(d, "dbAllDesc", r.dbAllDesc());
    put(d, "dbAllDescLen", r.dbAllDescLen());
    put(d, "dbContent", r.dbContent());
    put(d, "dbcontentLen", r.dbcontentLen());
    put(d, "dbPdate", r.dbPdate());
    put(d, "dbPTime", r.dbPTime());
    put(d, "dbUpdate", r.dbUpdate());
    put(d, "dbUTime", r.dbUTime());
    if (r.dbImages()) d.set("dbImages", *r.dbImages());
    put(d, "dbImageCount", r.dbImageCount());
    put(d, "dbImageLayoutType", r.dbImageLayoutType());
    put(d, "dbReferer", r.dbReferer());
    d.set("contentType", pf::Value(static_cast<long long>(r.contentType())));
    put(d, "dbSource", r.dbSource());
    put(d, "dbSubDesc1", r.dbSubDesc1());
    put(d, "dbSubDesc2", r.dbSubDesc2());
    put(d, "dbSubDesc3", r.dbSubDesc3());
    put(d, "dbOtherinfo", r.dbOtherinfo());
    if (r.dbContentOthers()) d.set("dbContentOthers", *r.dbContentOthers());
    if (auto p = m.podcastItem()) d.set("podcastItem", p->outDict());
    return d;
}

struct Result {
    std::int64_t items = 0;
    bool feed = false;
};

Result parseOnce(const FeedFile& f, pf::Dictionary* json) {
    Result r;
    auto parser = lunvex::BBSXMLParser::initWithData(f.bytes, "http://localhost/" + f.path);
    pf::Array articles;
    parser->rss_parser(
        [&](lunvex::BBSXMLParser&, const lunvex::QXEItemChannelPtr& c) {
            r.feed = true;
            if (json) json->set("channel", channelJSON(*c));
            return false;
        },
        [&](lunvex::BBSXMLParser&, const lunvex::QXEModelPtr& m) {
            ++r.items;
            if (json) articles.push_back(articleJSON(*m));
            return false;
        },
        nullptr, nullptr);
    if (json) {
        json->set("articles", articles);
        if (!r.feed) json->set("error", "not an RSS or Atom feed");
    }
    return r;
}

bool generate(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\n<channel>\n"
           "<title>Generated bench feed</title>\n<link>https://bench.example.com/</link>\n"
           "<atom:link href=\"https://bench.example.com/feed.xml\" rel=\"self\" type=\"application/rss+xml\"/>\n"
           "<description>500 items for the parser benchmark</description>\n<language>en-us</language>\n"
           "<pubDate>Tue, 10 Jun 2025 04:00:00 GMT</pubDate>\n<ttl>60</ttl>\n";
    std::string para =
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
        "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris. ";
    for (int i = 0; i < 500; ++i) {
        int day = 1 + i % 28, hour = i % 24;
        char date[64];
        static const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};  // 1 June 2025: Sunday
        std::snprintf(date, sizeof date, "%s, %02d Jun 2025 %02d:%02d:00 +0000", weekdays[(day - 1) % 7], day, hour,
                      i % 60);
        out << "<item>\n<title>Item number " << i << " of the generated feed</title>\n"
            << "<link>https://bench.example.com/posts/" << i << ".html</link>\n"
            << "<guid isPermaLink=\"false\">bench-item-" << i << "</guid>\n"
            << "<pubDate>" << date << "</pubDate>\n<dc:creator>Author " << i % 7 << "</dc:creator>\n"
            << "<category>Category " << i % 5 << "</category>\n"
            << "<description>" << para.substr(0, 150) << "</description>\n"
            << "<content:encoded><![CDATA[<p>" << para << "</p><p><img src=\"https://img.example.com/" << i
            << ".jpg\" width=\"640\" height=\"480\"/></p><p>" << para << para << para << "</p><p>" << para << para
            << para << "</p>]]></content:encoded>\n"
            << "<enclosure url=\"https://media.example.com/" << i << ".mp3\" length=\"123456\" type=\"audio/mpeg\"/>\n"
            << "</item>\n";
    }
    out << "</channel>\n</rss>\n";
    return static_cast<bool>(out);
}

int run(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    bool peers = true;
    double minSeconds = 1.0;
    std::vector<FeedFile> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--generate" && i + 1 < argc) {
            std::string path = argv[++i];
            if (!generate(path)) {
                std::cerr << "cannot write " << path << "\n";
                return 1;
            }
            std::cout << "wrote " << path << "\n";
        } else if (a == "--no-peers") {
            peers = false;
        } else if (a == "--min-seconds" && i + 1 < argc) {
            minSeconds = std::atof(argv[++i]);
        } else {
            files.push_back({a, readFile(a)});
        }
    }
    if (files.empty()) return 0;

    if (json) {
        pf::Array all;
        for (const auto& f : files) {
            pf::Dictionary d{{"file", pf::Value(f.path)}};
            parseOnce(f, &d);
            all.push_back(d);
        }
        std::cout << pf::jsonSerialize(pf::Value(all), {true, false}).value_or("[]") << "\n";
        return 0;
    }

    std::size_t bytes = 0;
    std::int64_t items = 0;
    for (const auto& f : files) {
        bytes += f.bytes.size();
        Result r = parseOnce(f, nullptr);
        items += r.items;
        if (!r.feed) std::cerr << f.path << ": not an RSS or Atom feed\n";
    }
    // Every time is the best round: the machine may be busy with other work.
    int rounds = 0;
    double ours = 1e9, total = 0;
    do {
        auto a = Clock::now();
        for (const auto& f : files) parseOnce(f, nullptr);
        double t = seconds(a, Clock::now());
        ours = std::min(ours, t);
        total += t;
        ++rounds;
    } while (total < minSeconds);
    std::printf("files %zu  items %lld  bytes %zu  time/round %.2f ms (mean %.2f ms)  %.1f MB/s  (%d rounds)\n",
                files.size(), static_cast<long long>(items), bytes, ours * 1000, total / rounds * 1000,
                bytes / ours / 1e6, rounds);
    if (peers == false) return 0;

    std::string list;
    for (const auto& f : files) list += " " + quote(f.path);

    // The first interpreter that can import feedparser (Debian installs it for
    // the system python3, which another python3 on PATH may shadow).
    std::string python;
    for (const char* candidate : {"python3", "/usr/bin/python3"}) {
        if (run(std::string(candidate) + " -c 'import feedparser' >/dev/null 2>&1") == 0) {
            python = candidate;
            break;
        }
    }
    if (!python.empty()) {
        int pyRounds = std::max(1, std::min(rounds, 5));
        std::string script =
            "import sys,time,feedparser\n"
            "fs=[open(p,'rb').read() for p in sys.argv[2:]]\n"
            "n=int(sys.argv[1]);best=1e9\n"
            "for _ in range(n):\n"
            "  t=time.perf_counter()\n"
            "  for b in fs: feedparser.parse(b)\n"
            "  best=min(best,time.perf_counter()-t)\n"
            "print(best)\n";
        std::string cmd = python + " -c " + quote(script) + " " + std::to_string(pyRounds) + list;
        FILE* p = popen(cmd.c_str(), "r");
        double py = 0;
        if (p && std::fscanf(p, "%lf", &py) == 1 && py > 0)
            std::printf("python3-feedparser: time/round %.2f ms  -> ours is %.1fx faster\n", py * 1000, py / ours);
        else
            std::printf("python3-feedparser: run failed\n");
        if (p) pclose(p);
    } else {
        std::printf("python3-feedparser: not importable, skipped\n");
    }

    if (run("command -v xmllint >/dev/null 2>&1") == 0) {
        // xmllint --repeat parses every file 100 times in one process; the
        // difference to one parse is 99 parses without the process start.
        auto timed = [&](const std::string& extra) {
            double best = 1e9;
            for (int k = 0; k < 3; ++k) {
                auto a = Clock::now();
                run("xmllint --noout " + extra + list + " >/dev/null 2>&1");
                best = std::min(best, seconds(a, Clock::now()));
            }
            return best;
        };
        double once = timed("");
        double hundred = timed("--repeat");
        double xml = std::max((hundred - once) / 99, 1e-6);
        std::printf("xmllint --noout: time/round %.2f ms (one run with process start %.2f ms)  -> ours takes %.2fx\n",
                    xml * 1000, once * 1000, ours / xml);
    } else {
        std::printf("xmllint: not found, skipped\n");
    }
    return 0;
}
