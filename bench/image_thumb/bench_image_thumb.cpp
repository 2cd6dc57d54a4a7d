// A 300 px thumbnail of a 4000×3000 JPEG through the image loader's decoder
// (budget 40 ms), timed beside gdk-pixbuf-thumbnailer on the same file. The
// decoder's time includes reading the file, as the thumbnailer's includes
// writing its PNG. Prints the best of five rounds. Run by hand.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/ui/images/QXImageDecoder.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/Folders.h"
#include "bench/support/TestCard.h"
#include "graphics/Image.h"

namespace {
namespace bench_image_thumb_detail {

constexpr int kRounds = 5;
constexpr double kBudgetSeconds = 0.040;

double bestOf(const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

}  // namespace bench_image_thumb_detail
}  // namespace

int main() {
    using namespace bench_image_thumb_detail;
    namespace fs = std::filesystem;
    fs::path dir = fs::path(pf::folders::tmpDir()) / "bench_image_thumb";
    fs::create_directories(dir);
    fs::path jpeg = dir / "photo.jpg";
    pf::Data bytes = bench_support::testCard(4000, 3000).encode(pf::graphics::ImageFormat::Jpeg, 90);
    if (!pf::FileManager::defaultManager().createFileAtPath(jpeg.string(), &bytes)) {
        std::fprintf(stderr, "cannot write %s\n", jpeg.c_str());
        return 1;
    }
    int w = 0, h = 0;
    double ours = bestOf([&] {
        auto data = pf::FileManager::defaultManager().contentsAtPath(jpeg.string());
        lunvex::QXImageDecodeOptions options;
        options.thumbnailPixelSize = {300, 300};
        auto decoded = lunvex::QXImageDecoder::decode(data.value_or(pf::Data()), options);
        w = decoded.image.pixelWidth(), h = decoded.image.pixelHeight();
    });
    std::printf("decoder thumbnail 300 px of 4000x3000 JPEG: %.4f s (%dx%d), budget %.3f s: %s\n", ours, w, h,
                kBudgetSeconds, ours < kBudgetSeconds ? "ok" : "OVER");
    std::string peer = "gdk-pixbuf-thumbnailer -s 300 '" + jpeg.string() + "' '" + (dir / "peer.png").string() + "'";
    if (std::system("command -v gdk-pixbuf-thumbnailer > /dev/null 2>&1") == 0) {
        double theirs = bestOf([&] {
            if (std::system((peer + " > /dev/null 2>&1").c_str()) != 0) std::fprintf(stderr, "failed: %s\n", peer.c_str());
        });
        std::printf("gdk-pixbuf-thumbnailer: %.4f s; ratio %.2f\n", theirs, ours / theirs);
    } else {
        std::printf("gdk-pixbuf-thumbnailer is not installed\n");
    }
    fs::remove_all(dir);
    return 0;
}
