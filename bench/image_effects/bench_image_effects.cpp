// Box blur and desaturate of a 1920×1080 image beside ImageMagick's convert
// on the same file, and a 4000×3000 JPEG thumbnail to 300 px (budget 40 ms).
// The kit's times include decoding and encoding the file, as convert's do.
// Prints seconds and the ratio kit time / peer time (below 1: the kit is
// faster). Run by hand.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "YWKit/UI/Category/UIImage+EX.h"
#include "YWKit/UI/Category/UIImage+Effects.h"
#include "foundation/files/Folders.h"
#include "bench/support/TestCard.h"
#include "graphics/Image.h"

namespace {
namespace bench_image_effects_detail {

constexpr int kRounds = 5;

double bestOf(const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, s);
    }
    return best;
}

double tool(const std::string& command) {
    return bestOf([&] {
        if (std::system((command + " > /dev/null 2>&1").c_str()) != 0)
            std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
}

// ImageMagick's own program, ahead of any wrapper earlier on the path.
std::string convertProgram() { return std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert"; }

void report(const char* what, double kit, double peer) {
    std::printf("%-24s kit %8.4f s   convert %8.4f s   ratio %.2f\n", what, kit, peer, kit / peer);
}

}  // namespace bench_image_effects_detail
}  // namespace

int main() {
    using namespace bench_image_effects_detail;
    const std::string dir = pf::folders::tmpDir() + "/bench_image_effects";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/card.png", jpeg = dir + "/photo.jpg", out = dir + "/out.png";
    {
        const pf::Data bytes = bench_support::testCard(1920, 1080).encode(pf::graphics::ImageFormat::Png);
        FILE* f = std::fopen(png.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const pf::Data photo = bench_support::testCard(4000, 3000).encode(pf::graphics::ImageFormat::Jpeg, 85);
        f = std::fopen(jpeg.c_str(), "wb");
        std::fwrite(photo.data(), 1, photo.size(), f);
        std::fclose(f);
    }

    // blurredImage(0.5): two 21×21 box passes; convert's -blur is a Gaussian of
    // similar reach (sigma about 8.5), so the ratio compares like effects.
    const double blurKit = bestOf([&] {
        auto image = pf::graphics::Image::decodeFile(png);
        const auto blurred = yw::blurredImage(image, 0.5);
        (void)blurred.encode(pf::graphics::ImageFormat::Png);
    });
    report("box blur 1920x1080", blurKit, tool(convertProgram() + " " + png + " -blur 0x8.5 " + out));

    const double desaturateKit = bestOf([&] {
        auto image = pf::graphics::Image::decodeFile(png);
        const auto grey = yw::applyFilter(image, yw::filterDesaturate, nullptr);
        (void)grey.encode(pf::graphics::ImageFormat::Png);
    });
    report("desaturate 1920x1080", desaturateKit, tool(convertProgram() + " " + png + " -colorspace Gray " + out));

    pf::Data photoBytes;
    {
        FILE* f = std::fopen(jpeg.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        photoBytes.resize(std::size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(photoBytes.data(), 1, photoBytes.size(), f) != photoBytes.size()) return 1;
        std::fclose(f);
    }
    const double thumbKit = bestOf([&] { (void)yw::ThumbnailImageFromData(photoBytes, 300, true); });
    std::printf("%-24s kit %8.4f s   budget 0.0400 s   ratio %.2f\n", "thumbnail 4000x3000->300", thumbKit,
                thumbKit / 0.040);
    report("thumbnail vs convert", thumbKit, tool(convertProgram() + " -define jpeg:size=600x450 " + jpeg + " -thumbnail 300x300 " + out));
    std::filesystem::remove_all(dir);
    return 0;
}
