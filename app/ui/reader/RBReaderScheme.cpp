#include "app/ui/reader/RBReaderScheme.h"

#include <filesystem>

#include <glib.h>

#include "app/ui/reader/fonts/RFont.h"

#include <fstream>
#include <sstream>

#include "app/ui/reader/RBPageTemplate.h"
#include "foundation/files/Bundle.h"
#include "web/WebContext.h"

namespace lunvex::reader {

namespace rb_reader_scheme_detail {

std::optional<pf::Data> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return pf::Data(s.str());
}

std::string mimeOf(const std::string& name) {
    auto ends = [&](const char* e) {
        const std::string x(e);
        return name.size() >= x.size() && name.compare(name.size() - x.size(), x.size(), x) == 0;
    };
    if (ends(".js")) return "application/javascript";
    if (ends(".css")) return "text/css";
    if (ends(".html")) return "text/html";
    if (ends(".woff")) return "font/woff";
    if (ends(".otf")) return "font/otf";
    if (ends(".ttf")) return "font/ttf";
    if (ends(".ttc")) return "font/collection";
    if (ends(".woff2")) return "font/woff2";
    if (ends(".svg")) return "image/svg+xml";
    return "application/octet-stream";
}

// A relative path of plain name characters only.
bool safeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) return false;
    for (char c : path)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '.' && c != '-' && c != '_') return false;
    return true;
}

// Where the packaged libraries live on the system.
std::optional<std::string> systemLibrary(const std::string& name) {
    if (name == "highlight.js") return std::string("/usr/share/javascript/highlight.js/highlight.min.js");
    if (name == "highlight_default.css") return std::string("/usr/share/javascript/highlight.js/styles/default.css");
    if (name == "marked.js") return std::string("/usr/share/javascript/marked/marked.min.js");
    if (name == "purify.js") return std::string("/usr/share/nodejs/dompurify/dist/purify.min.js");
    if (name.rfind("mathjax/", 0) == 0) return "/usr/share/javascript/mathjax/" + name.substr(8);
    return std::nullopt;
}

// A font of the fonts folder by its plain file name; nothing outside it.
std::optional<std::string> readerFontFile(const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return std::nullopt;
    std::error_code ec;
    const fs::path folder = fs::canonical(RFont::FontsPath(), ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::canonical(folder / name, ec);
    if (ec || file.parent_path() != folder || !fs::is_regular_file(file, ec)) return std::nullopt;
    return file.string();
}

}  // namespace rb_reader_scheme_detail

std::optional<std::pair<pf::Data, std::string>> RBReaderScheme::resourceFor(const std::string& uri) {
    using namespace rb_reader_scheme_detail;
    const std::string prefix = std::string(kReaderScheme) + "://app/";
    if (uri.rfind(prefix, 0) != 0) return std::nullopt;
    std::string relative = uri.substr(prefix.size());
    relative = relative.substr(0, relative.find_first_of("?#"));
    if (relative.rfind("fonts/", 0) == 0) {
        // Font files keep the names they were given: the name is decoded, then kept to the folder.
        char* decoded = g_uri_unescape_string(relative.c_str() + 6, nullptr);
        const std::string name = decoded ? decoded : "";
        g_free(decoded);
        auto path = readerFontFile(name);
        auto bytes = path ? readFile(*path) : std::nullopt;
        if (!bytes) return std::nullopt;
        return std::make_pair(std::move(*bytes), mimeOf(name));
    }
    if (!safeRelative(relative)) return std::nullopt;
    const auto slash = relative.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string folder = relative.substr(0, slash), name = relative.substr(slash + 1);
    std::optional<pf::Data> data;
    if (folder == "js" || folder == "css") {
        if (name.find('/') != std::string::npos) return std::nullopt;
        if (auto text = readerResource(folder, name)) data = pf::Data(*text);
    } else if (folder == "lib") {
        if (auto path = pf::Bundle::main().pathForResource(name, "", "reader/lib")) data = readFile(*path);
        if (!data)
            if (auto path = systemLibrary(name)) data = readFile(*path);
    }
    if (!data) return std::nullopt;
    return std::make_pair(std::move(*data), mimeOf(name));
}

void RBReaderScheme::registerScheme() {
    auto& context = pf::web::WebContext::shared();
    if (context.hasScheme(kReaderScheme)) return;
    context.registerScheme(kReaderScheme, [](const std::string& uri) {
        pf::web::SchemeResponse response;
        if (auto found = resourceFor(uri)) {
            response.body = std::move(found->first);
            response.mimeType = found->second;
        } else {
            response.error = pf::Error::make("WebKitNetworkError", 404, "not found: " + uri);
        }
        return response;
    });
}

}  // namespace lunvex::reader
