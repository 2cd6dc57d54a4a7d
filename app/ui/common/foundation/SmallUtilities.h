#pragma once
// Small operations: calendar-day tests and minute differences, plausibility
// filters for stored second counts, the web address on the clipboard, XML
// escaping, a localised-text block, the HTML5 video element, the chapter
// header height and an RSA utility with a configured private key.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/HTML/HTMLNode.h"
#include "foundation/attributed/AttributedString.h"
#include "foundation/url/URL.h"
#include "foundation/value/Data.h"
#include "foundation/value/Date.h"
#include "foundation/value/Value.h"

namespace lunvex {

bool isEqualToDateTime(pf::Date date, pf::Date other);
bool isToday(pf::Date date);
std::int64_t minutesAfterDate(pf::Date date, pf::Date other);
std::int64_t minutesBeforeDate(pf::Date date, pf::Date other);
// How long ago, in the user's language ("3 hours ago").
std::string deteUIDes(pf::Date date);

std::optional<pf::Date> ywToValidDate(const pf::Value& number);
std::optional<pf::Date> ywToValidTenyearDate(const pf::Value& number);
std::optional<pf::Date> ywToValidAyearDate(const pf::Value& number);

// Measurement of attributed text (Pango underneath).
double read_boundingWidthForHeight(const pf::AttributedString& text, double height);
double read_boundingHeightForWidth(const pf::AttributedString& text, double width);
std::optional<std::string> read_safeSubstringWithRange(const pf::AttributedString& text, pf::Range range);

std::string escapingSpecialXMLCharacters(const std::string& s);
std::function<std::string()> w_localized(const std::string& key);

// What the clipboard holds, as the shell reads it (no GTK here).
struct PasteboardContents {
    std::optional<std::string> url;  // the single URL
    std::optional<std::string> string;
    std::vector<std::string> urls;
    std::vector<std::string> strings;
    bool hasURLs() const { return !urls.empty(); }
    bool hasStrings() const { return !strings.empty() || string.has_value(); }
};
using PasteboardReader = std::function<PasteboardContents()>;
// A web address from the clipboard, or nullopt.
std::optional<pf::URL> comURL(const PasteboardReader& pasteboard);

bool AddHTM5VideoToNode(const yw::HTMLNodePtr& node, const std::optional<std::string>& videoURL);

struct WBChapterHeaderView {
    static double DefaultHeight() { return 28.0; }
};

// RSA with the private key given to the program as base64 PKCS#8 DER text
// (never built in). Answers nothing without a key or when the operation fails.
class YWRSAServer {
public:
    YWRSAServer() = delete;
    static std::optional<std::string> PVKey();
    static void setPVKey(std::optional<std::string> base64Key);
    static std::optional<pf::Data> encryptData(const pf::Data& data);
    static std::optional<pf::Data> decryptData(const pf::Data& data);
    // Text in, base64 text out (and back).
    static std::optional<std::string> encryptString(const std::string& text);
    static std::optional<std::string> decryptString(const std::string& base64Text);
};

}  // namespace lunvex
