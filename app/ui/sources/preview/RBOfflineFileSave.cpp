#include "app/ui/sources/preview/RBOfflineFileSave.h"

#include <filesystem>
#include <system_error>

#include "app/feeds/opml/QXEOPMLUtils.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex::ui {

std::string rbSafeFileBaseName(const std::string& title) {
    std::string out;
    for (unsigned char c : title) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') {
            out += '_';
        } else {
            out += char(c);
        }
    }
    std::size_t start = 0;
    while (start < out.size() && (out[start] == '.' || out[start] == ' ')) ++start;
    out = out.substr(start);
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    if (out.size() > 120) {
        std::size_t cut = 120;
        // Never split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out.empty() ? std::string("feed") : out;
}

void rbSaveOfflineWebpageFile(const std::string& fileUrl, const std::optional<std::string>& title,
                              const std::string& folder, RBOfflineFileSaveCompletion completion) {
    const std::string source = QXEOPMLUtils::pathOfFileUrl(fileUrl);
    pf::DispatchQueue::global(pf::QoS::UserInitiated)->async([source, title, folder, completion] {
        namespace fs = std::filesystem;
        std::error_code ec;
        std::string saved;
        bool ok = false;
        const fs::path from(source);
        if (!folder.empty() && fs::is_regular_file(from, ec)) {
            fs::create_directories(folder, ec);
            const std::string base =
                title && !title->empty() ? rbSafeFileBaseName(*title) : rbSafeFileBaseName(from.stem().string());
            const std::string ext = from.extension().string();
            for (int n = 1; n < 10000 && !ok; ++n) {
                const fs::path target =
                    fs::path(folder) / (n == 1 ? base + ext : base + "-" + std::to_string(n) + ext);
                if (fs::exists(target, ec)) continue;
                // copy_file refuses to overwrite: a name taken meanwhile moves on.
                if (fs::copy_file(from, target, fs::copy_options::none, ec)) {
                    ok = true;
                    saved = target.string();
                }
            }
        }
        pf::DispatchQueue::main()->after(0.75, [completion, saved, ok] {
            if (completion) completion(saved, ok);
        });
    });
}

}  // namespace lunvex::ui
