#include "foundation/url/URL.h"

#include <glib.h>

#include <filesystem>
#include <vector>

#include "foundation/url/PercentEncoding.h"

namespace pf {

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isURLChar(unsigned char c) {
    if (c >= 0x80 || c <= 0x20 || c == 0x7F) return false;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#@!$&'()*+,;=%[]").find(static_cast<char>(c)) != std::string_view::npos;
}

std::optional<std::string> take(char* s) {
    if (!s) return std::nullopt;
    std::string out(s);
    g_free(s);
    return out;
}

constexpr GUriFlags kFlags = static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_HAS_PASSWORD);

}  // namespace

namespace url {

bool isValidURLText(std::string_view text) {
    // Brackets only inside the authority (IPv6 literals).
    std::size_t authorityStart = std::string_view::npos, authorityEnd = 0;
    if (auto p = text.find("//"); p != std::string_view::npos && text.find_first_of("/?#") == p) {
        authorityStart = p + 2;
        authorityEnd = text.find_first_of("/?#", authorityStart);
        if (authorityEnd == std::string_view::npos) authorityEnd = text.size();
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (!isURLChar(c)) return false;
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
        if ((c == '[' || c == ']') && !(authorityStart != std::string_view::npos && i >= authorityStart && i < authorityEnd))
            return false;
    }
    return true;
}

std::string removeDotSegments(std::string_view path) {
    std::string in(path), out;
    while (!in.empty()) {
        if (in.rfind("../", 0) == 0) {
            in.erase(0, 3);
        } else if (in.rfind("./", 0) == 0) {
            in.erase(0, 2);
        } else if (in.rfind("/./", 0) == 0) {
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.rfind("/../", 0) == 0 || in == "/..") {
            in = in == "/.." ? "/" : in.substr(3);
            auto p = out.rfind('/');
            out.erase(p == std::string::npos ? 0 : p);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            std::size_t start = in[0] == '/' ? 1 : 0;
            auto next = in.find('/', start);
            if (next == std::string::npos) next = in.size();
            out += in.substr(0, next);
            in.erase(0, next);
        }
    }
    return out;
}

}  // namespace url

std::optional<URL> URL::fromParts(const std::string& text) {
    char *scheme = nullptr, *user = nullptr, *password = nullptr, *host = nullptr, *path = nullptr,
         *query = nullptr, *fragment = nullptr;
    int port = -1;
    if (!g_uri_split_with_user(text.c_str(), kFlags, &scheme, &user, &password, nullptr, &host, &port, &path, &query,
                               &fragment, nullptr)) {
        // A failed split may leave parts it had already taken (the user of
        // "http://@bad%EF%BF%BDhost/"): they are ours to free.
        for (char* part : {scheme, user, password, host, path, query, fragment}) g_free(part);
        return std::nullopt;
    }
    URL u;
    u.text_ = text;
    u.scheme_ = take(scheme);
    u.user_ = take(user);
    u.password_ = take(password);
    u.host_ = take(host);
    u.path_ = take(path).value_or("");
    u.query_ = take(query);
    u.fragment_ = take(fragment);
    if (port >= 0) u.port_ = port;
    return u;
}

std::optional<URL> URL::parse(std::string_view text) {
    if (!url::isValidURLText(text)) return std::nullopt;
    return fromParts(std::string(text));
}

std::optional<URL> URL::parse(std::string_view reference, const URL& base) {
    if (!url::isValidURLText(reference)) return std::nullopt;
    std::string ref(reference);
    if (!base.hasScheme()) return fromParts(ref);
    GError* error = nullptr;
    char* resolved = g_uri_resolve_relative(base.text_.c_str(), ref.c_str(), kFlags, &error);
    if (!resolved) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    auto text = take(resolved);
    return fromParts(*text);
}

URL URL::fileURLWithPath(std::string_view path) {
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.is_relative()) p = std::filesystem::current_path(ec) / p;
    std::string s = p.lexically_normal().string();
    if (s.empty() || s.back() != '/') {
        if (std::filesystem::is_directory(p, ec)) s += '/';
    }
    std::string escaped = url::addingPercentEncoding(s, url::AllowedSet::pathAllowed()).value_or(s);
    return *fromParts("file://" + escaped);
}

std::string URL::path() const {
    std::string p = url::removingPercentEncoding(path_).value_or(path_);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

bool URL::isFileURL() const { return scheme_ && g_ascii_strcasecmp(scheme_->c_str(), "file") == 0; }

std::string URL::lastPathComponent() const {
    std::string p = path();
    if (p.empty()) return {};
    if (p == "/") return "/";
    return p.substr(p.rfind('/') + 1);
}

URL URL::standardized() const {
    std::string cleaned = url::removeDotSegments(path_);
    if (cleaned == path_) return *this;
    std::string text;
    if (scheme_) text += *scheme_ + ":";
    if (host_) {
        text += "//";
        if (user_) {
            text += *user_;
            if (password_) text += ":" + *password_;
            text += "@";
        }
        text += host_->find(':') != std::string::npos ? "[" + *host_ + "]" : *host_;
        if (port_) text += ":" + std::to_string(*port_);
    }
    text += cleaned;
    if (query_) text += "?" + *query_;
    if (fragment_) text += "#" + *fragment_;
    auto u = fromParts(text);
    return u ? *u : *this;
}

}  // namespace pf
