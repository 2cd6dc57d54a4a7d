#include "foundation/files/Path.h"

#include <cstdlib>

namespace pf::path {

namespace {
std::string_view trimTrailingSlashes(std::string_view p) {
    while (p.size() > 1 && p.back() == '/') p.remove_suffix(1);
    return p;
}
}  // namespace

std::string appendComponent(std::string_view base, std::string_view component) {
    std::string out(trimTrailingSlashes(base));
    while (!component.empty() && component.front() == '/') component.remove_prefix(1);
    component = trimTrailingSlashes(component);
    if (component.empty() || component == "/") return out;
    if (out.empty()) return std::string(component);
    if (out.back() != '/') out += '/';
    out += component;
    return out;
}

std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    if (path.empty()) return out;
    if (path.front() == '/') out.emplace_back("/");
    std::size_t i = 0;
    while (i < path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        if (j > i) out.emplace_back(path.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

std::string fromComponents(const std::vector<std::string>& comps) {
    std::string out;
    for (const auto& c : comps) {
        if (c == "/" && out.empty()) out = "/";
        else out = appendComponent(out, c);
    }
    return out;
}

std::string lastComponent(std::string_view path) {
    std::string_view p = trimTrailingSlashes(path);
    if (p == "/") return "/";
    std::size_t s = p.rfind('/');
    return std::string(s == std::string_view::npos ? p : p.substr(s + 1));
}

std::string deletingLastComponent(std::string_view path) {
    std::string_view p = trimTrailingSlashes(path);
    if (p == "/") return "/";
    std::size_t s = p.rfind('/');
    if (s == std::string_view::npos) return "";
    if (s == 0) return "/";
    return std::string(trimTrailingSlashes(p.substr(0, s)));
}

std::string extension(std::string_view path) {
    std::string last = lastComponent(path);
    std::size_t d = last.rfind('.');
    if (d == std::string::npos || d == 0) return "";
    return last.substr(d + 1);
}

std::string deletingExtension(std::string_view path) {
    std::string p(trimTrailingSlashes(path));
    std::string ext = extension(p);
    if (ext.empty()) {
        if (!p.empty() && p.back() == '.' && lastComponent(p).size() > 1) p.pop_back();
        return p;
    }
    return p.substr(0, p.size() - ext.size() - 1);
}

std::string appendingExtension(std::string_view path, std::string_view ext) {
    std::string p(trimTrailingSlashes(path));
    if (ext.empty()) return p;
    return p + "." + std::string(ext);
}

bool isAbsolute(std::string_view path) { return !path.empty() && (path.front() == '/' || path.front() == '~'); }

std::string expandTilde(std::string_view path) {
    if (path.empty() || path.front() != '~') return std::string(path);
    if (path.size() > 1 && path[1] != '/') return std::string(path);
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + std::string(path.substr(1));
}

std::string normalize(std::string_view path) {
    bool abs = !path.empty() && path.front() == '/';
    std::vector<std::string> out;
    for (const auto& c : components(path)) {
        if (c == "/" || c == ".") continue;
        if (c == "..") {
            if (!out.empty() && out.back() != "..") out.pop_back();
            else if (!abs) out.push_back("..");
            continue;
        }
        out.push_back(c);
    }
    std::string r = abs ? "/" : "";
    for (const auto& c : out) r = appendComponent(r, c);
    if (r.empty()) r = abs ? "/" : ".";
    return r;
}

bool isInside(std::string_view path, std::string_view folder) {
    std::string p = normalize(path), f = normalize(folder);
    if (p == f) return true;
    if (f == "/") return !p.empty() && p.front() == '/';
    if (f == ".") return p != ".." && p.rfind("../", 0) != 0 && p.front() != '/';
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

std::optional<std::string> joinInside(std::string_view folder, std::string_view name) {
    std::string joined = appendComponent(folder, name);
    if (!isInside(joined, folder)) return std::nullopt;
    if (!name.empty() && normalize(joined) == normalize(folder)) return std::nullopt;
    return joined;
}

}  // namespace pf::path
