// Compiling a pattern text on every call, with and without the cache of
// compiled patterns. Prints the time per call and the ratio.
#include <chrono>
#include <cstdio>
#include <string>

#include "foundation/text/Regex.h"
#include "foundation/text/RegexCache.h"

namespace {

double run(std::size_t capacity, int rounds) {
    pf::detail::RegexCache::shared().setCapacity(capacity);
    const char* patterns[] = {"<title>(.*?)</title>", "\\b(https?)://([a-zA-Z0-9\\-.]+)((?:/[a-zA-Z0-9\\-._?,'+\\&%$=~*!():@\\\\]*)+)?",
                              "(\\d{4})-(\\d{2})-(\\d{2})", "第([0-9一二三四五六七八九十百千]+)章"};
    const std::string text = "<html><title>第十二章 2024-01-02 http://example.com/a</title></html>";
    std::size_t found = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        for (const char* p : patterns) {
            auto rx = pf::Regex::compile(p);
            if (rx && rx->find(text)) ++found;
        }
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (found == 0) std::printf("unexpected: nothing found\n");
    return s / (rounds * 4.0) * 1e6;
}

}  // namespace

int main() {
    const int rounds = 20000;
    double off = run(0, rounds);
    double on = run(pf::detail::RegexCache::kDefaultCapacity, rounds);
    std::printf("compile+find per call: no cache %.2f us, cache %.2f us, ratio %.2fx\n", off, on, off / on);
    return 0;
}
