#pragma once
// DUZParserPatch: link and text fix-ups for the one outside site whose feed
// pages carry image addresses with its image host put in front of an absolute
// address. Keyed on the request's URL; the site's domain, image host and
// picture host are settings ("DUZParserPatchDomain", "DUZParserPatchImageHost",
// "DUZParserPatchPictureLabel"), unset by default, so nothing is patched
// until they are given.
#include <optional>
#include <string>

namespace lunvex {

class BBSHTMLParser;

class DUZParserPatch {
public:
    struct Settings {
        std::string domain;
        std::string imageHost;
        std::string pictureLabel;
        bool valid() const { return !domain.empty() && !imageHost.empty(); }
    };
    static Settings settings();

    static std::optional<std::string> Patch_AddURLPath(const std::string& path, const std::optional<std::string>& base,
                                                       const BBSHTMLParser& parser, bool* handled);
    static std::optional<std::string> Patch_HandleText(const std::optional<std::string>& text, const BBSHTMLParser& parser, bool* handled);
    static std::optional<std::string> Patch_HandleHTML(const std::optional<std::string>& text, const BBSHTMLParser& parser, bool* handled) {
        return Patch_HandleText(text, parser, handled);
    }
    static std::string Patch_musicSiteStr(const std::string& text, bool* handled);
    // The same with the settings given (tests and callers that already read them).
    static std::optional<std::string> Patch_AddURLPath(const std::string& path, const std::string& requestURL, const Settings& s,
                                                       bool* handled);
    static std::string Patch_musicSiteStr(const std::string& text, const Settings& s);
};

}  // namespace lunvex
