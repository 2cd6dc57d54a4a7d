// A small stand-alone fuzz driver for targets written against the usual
// LLVMFuzzerTestOneInput entry point: random inputs and mutations of the
// seed files given on the command line, for LUNVEX_FUZZ_SECONDS seconds
// (default 3). Sanitizer builds turn any memory fault into a failure, and the
// input that caused it is written to $LUNVEX_FUZZ_CRASH_DIR/crash-input.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Present in sanitizer builds: called before the sanitizer ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace fuzz_main_detail {
// The input being run, written out when a sanitizer stops the process on it.
const std::vector<std::uint8_t>* g_current = nullptr;

void saveCurrentInput() {
    if (!g_current) return;
    const char* dir = std::getenv("LUNVEX_FUZZ_CRASH_DIR");
    std::string path = std::string(dir ? dir : ".") + "/crash-input";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(g_current->data(), 1, g_current->size(), f);
        std::fclose(f);
        std::fprintf(stderr, "fuzz: the failing input is in %s (%zu bytes)\n", path.c_str(), g_current->size());
    }
}

void run(const std::vector<std::uint8_t>& input) {
    g_current = &input;
    LLVMFuzzerTestOneInput(input.data(), input.size());
    g_current = nullptr;
}
}  // namespace fuzz_main_detail

int main(int argc, char** argv) {
    double seconds = 3;
    if (const char* s = std::getenv("LUNVEX_FUZZ_SECONDS")) seconds = std::atof(s);
    std::vector<std::vector<std::uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (corpus.empty()) corpus.push_back({});
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(fuzz_main_detail::saveCurrentInput);
    std::mt19937_64 rng(0x5eed);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long runs = 0;
    for (auto& seed : corpus) {
        fuzz_main_detail::run(seed);
        ++runs;
    }
    while (std::chrono::steady_clock::now() < deadline) {
        std::vector<std::uint8_t> input = corpus[rng() % corpus.size()];
        int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 5) {
                case 0:  // flip a byte
                    if (!input.empty()) input[rng() % input.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                    break;
                case 1:  // insert random bytes
                    for (int k = 0, n = 1 + static_cast<int>(rng() % 16); k < n; ++k)
                        input.insert(input.begin() + (input.empty() ? 0 : rng() % (input.size() + 1)),
                                     static_cast<std::uint8_t>(rng()));
                    break;
                case 2:  // cut a run
                    if (!input.empty()) {
                        std::size_t a = rng() % input.size();
                        std::size_t n = 1 + rng() % (input.size() - a);
                        input.erase(input.begin() + a, input.begin() + a + n);
                    }
                    break;
                case 3:  // duplicate a run
                    if (!input.empty() && input.size() < (1u << 20)) {
                        std::size_t a = rng() % input.size();
                        std::size_t n = 1 + rng() % std::min<std::size_t>(64, input.size() - a);
                        std::vector<std::uint8_t> run(input.begin() + a, input.begin() + a + n);
                        input.insert(input.begin() + a, run.begin(), run.end());
                    }
                    break;
                default:  // truncate
                    if (!input.empty()) input.resize(rng() % input.size());
            }
        }
        fuzz_main_detail::run(input);
        ++runs;
    }
    std::printf("fuzz: %ld inputs without a fault\n", runs);
    return 0;
}
