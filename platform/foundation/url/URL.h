#pragma once
// pf::URL: a parsed URL reference over GUri. Parsing is strict: text with
// characters that may not stand in a URL (spaces, non-ASCII, unescaped
// brackets outside a host, malformed escapes) gives no URL. Components are
// kept as written (still percent-encoded) unless a getter says otherwise.
#include <optional>
#include <string>
#include <string_view>

namespace pf {

class URL {
public:
    // An absolute URL or a relative reference.
    static std::optional<URL> parse(std::string_view text);
    // `reference` resolved against `base` (RFC 3986 section 5).
    static std::optional<URL> parse(std::string_view reference, const URL& base);
    // The file URL of an absolute or relative path (relative to the current folder).
    static URL fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const { return text_; }
    bool hasScheme() const { return scheme_.has_value(); }
    std::optional<std::string> scheme() const { return scheme_; }
    std::optional<std::string> host() const { return host_; }
    std::optional<int> port() const { return port_; }
    std::optional<std::string> user() const { return user_; }
    std::optional<std::string> password() const { return password_; }
    // The path as written.
    const std::string& encodedPath() const { return path_; }
    // The path percent-decoded, without a trailing "/" (except the root).
    std::string path() const;
    std::optional<std::string> query() const { return query_; }
    std::optional<std::string> fragment() const { return fragment_; }
    bool isFileURL() const;
    // The last component of the decoded path ("" when none).
    std::string lastPathComponent() const;

    // A copy with "." and ".." segments of the path resolved.
    URL standardized() const;

    bool operator==(const URL& other) const { return text_ == other.text_; }

private:
    static std::optional<URL> fromParts(const std::string& text);

    std::string text_;
    std::optional<std::string> scheme_, user_, password_, host_, query_, fragment_;
    std::optional<int> port_;
    std::string path_;
};

namespace url {
// Whether the text holds only characters a URL may carry, with well-formed escapes.
bool isValidURLText(std::string_view text);
// "." and ".." segments of a path removed (RFC 3986 section 5.2.4).
std::string removeDotSegments(std::string_view path);
}  // namespace url

}  // namespace pf
