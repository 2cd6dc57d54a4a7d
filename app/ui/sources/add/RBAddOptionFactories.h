#pragma once
// The subscription candidates the add screens list: the add menu's entries,
// typed text completed to addresses, rows of the site database's feed
// directory, web and feed-scheme addresses and the in-app news channel.
// Factories answer null for unusable input; optional values that do not
// pass their checks are dropped. A feed-scheme address may carry a script,
// a parser condition, a request or an update address: the candidate keeps
// them and feedURLReview lists them, and the add screens subscribe such a
// candidate only after the user confirmed them. Any thread, except the in-app
// news subscription, which starts on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/sources/manager/RBAddOption.h"
#include "foundation/value/Value.h"

namespace pf {
class URL;
}

namespace lunvex {

struct SiteDirectoryEntry;
class RBRssProtocol;
class RBSourceManager;

// Where a candidate came from; copied into the stored source.
enum RBAddOptionOrigin : std::int64_t {
    kRBAddOptionFromSearch = 1,
    kRBAddOptionFromFeatured = 2,
    kRBAddOptionFromRecommended = 3,
    kRBAddOptionFromURL = 4,
    kRBAddOptionFromImport = 6,
    kRBAddOptionFromPlugin = 7,
    kRBAddOptionFromHelper = 8,
};

// One entry of the add screen's menu.
class RBAddSelectOption : public RBAddOption {
public:
    static std::shared_ptr<RBAddSelectOption> make() {
        return std::shared_ptr<RBAddSelectOption>(new RBAddSelectOption());
    }
    std::string className() const override { return "RBAddSelectOption"; }
    std::int64_t type = 0;
    std::string headerImage;  // asset name

    // The seven entries, in menu order (types 0, 2, 3, 4, 5, 6, 7).
    static std::vector<std::shared_ptr<RBAddSelectOption>> AddSelectOptionList();

protected:
    RBAddSelectOption() = default;
};

// The in-app news channel as a candidate.
class RBAddOptionInnerAppNews : public RBAddOption {
public:
    static std::shared_ptr<RBAddOptionInnerAppNews> make() {
        return std::shared_ptr<RBAddOptionInnerAppNews>(new RBAddOptionInnerAppNews());
    }
    std::string className() const override { return "RBAddOptionInnerAppNews"; }
    static constexpr const char* headerImageDefault = "def_session_agg_in_rss_avatar";

    // A candidate when the text is exactly the channel's name or its short
    // key; its subscribed mark is the channel's.
    static std::shared_ptr<RBAddOptionInnerAppNews> AddOptionInnerAppNewsForKey(RBSourceManager& manager,
                                                                                std::string_view text);

protected:
    RBAddOptionInnerAppNews() = default;
};

// A group of candidates (a folder of an import file); its members may be
// groups again.
class RBAddOptionFold : public RBAddOption {
public:
    static std::shared_ptr<RBAddOptionFold> make() { return std::shared_ptr<RBAddOptionFold>(new RBAddOptionFold()); }
    std::string className() const override { return "RBAddOptionFold"; }
    std::vector<RBAddOptionPtr> list;

protected:
    RBAddOptionFold() = default;
};
bool isFoldOption(const RBAddOption& option);
// The candidates a row stands for: a group's members at any depth, else the row.
std::vector<RBAddOptionPtr> getAllOptions(const RBAddOptionPtr& option);
// The same, leaving out subscribed members (a plain candidate stays whatever its mark).
std::vector<RBAddOptionPtr> getAllNoSubscribeOptions(const RBAddOptionPtr& option);

// A file to import; its title and icon follow the file.
class RBAddOptionImportFile : public RBAddOption {
public:
    static std::shared_ptr<RBAddOptionImportFile> ImportFileUrl(const std::string& fileURL);
    static std::vector<std::shared_ptr<RBAddOptionImportFile>> MakeAddOptionFilesArray(
        const std::vector<std::string>& fileURLs);
    std::string className() const override { return "RBAddOptionImportFile"; }
    const std::string& fileURL() const { return fileURL_; }
    // The title becomes the file name without its extension; empty clears it.
    void setFileURL(const std::string& fileURL);
    // "cellheader_add_opml_file" for .opml, "file_default_icon" for .rss, else none.
    std::string headerImage() const;

protected:
    RBAddOptionImportFile() { from = kRBAddOptionFromImport; }

private:
    std::string fileURL_;
};

// Sets a keyword candidate's title from typed text and its address when the
// title is long enough to be one: the plain kind offers http (or the text
// when it already names http or feed), the safe kind https; neither offers
// anything while the text is only the start of a scheme.
void updateKeyword(RBAddOptionKeyword& option, std::string_view text);
void updateKeyword(RBAddOptionSafeKeyword& option, std::string_view text);
// The address a keyword candidate would be listed with (none while too short).
bool keywordSiteUrlValid(const RBAddOption& option);
bool isKeywordOption(const RBAddOption& option);

// A feed of the site database's directory (the row of a search, featured or
// recommended list); its origin and subscribed mark come from the entry.
RBAddOptionPtr AddOptionFromDirectoryEntry(const SiteDirectoryEntry& entry, const std::string& iconFolderURL);
// A feed address with its texts; null unless the address is http or https.
RBAddOptionPtr AddOptionFromWebUrl(const std::string& url, const std::optional<std::string>& title = std::nullopt,
                                   const std::optional<std::string>& subTitle = std::nullopt,
                                   const std::optional<std::string>& desc = std::nullopt,
                                   const std::optional<std::string>& icon = std::nullopt,
                                   const std::optional<std::string>& link = std::nullopt,
                                   std::int64_t from = kRBAddOptionFromURL);

// What an in-app feed definition carries.
struct RBInAppFeed {
    std::optional<std::string> feedSchemeURL, url, ua, title, desc, channelId, channelTitle, icon, link, language,
        updateUrl, requestName, script, parserCondition, parserType, range;
    std::int64_t configType = 10;
    std::uint64_t contentType = 3;
    std::optional<std::int64_t> permaLink;
};
RBAddOptionPtr AddOptionFromInVFeed(const RBInAppFeed& feed);
// A candidate from a feed-scheme address ("feed://rss?url=…", hosts app,
// local, server and rss); null when it cannot be read, when its "u" is not an
// https address or its "ua" holds control characters.
RBAddOptionPtr AddOptionFromVFeedURL(const pf::URL& url);
// The settings of a feed-scheme candidate that the user must see and accept
// before it is subscribed: ("script" | "condition" | "request" | "u", value).
std::vector<std::pair<std::string, std::string>> feedURLReview(const RBAddOption& option);

// Binds a candidate to a live source: its subscribed mark is the source's
// now and again whenever the source signals "bsubscribe" (copied on the main
// queue, then changed runs there). A null source unbinds and clears the mark.
void bindSourceState(const RBAddOptionPtr& option, const std::shared_ptr<RBRssProtocol>& source,
                     std::function<void()> changed = {});
std::shared_ptr<RBRssProtocol> getBindSourceState(const RBAddOption& option);

// Site-info values.
std::optional<std::string> siteInfoString(const RBAddOption& option, const std::string& key);

}  // namespace lunvex
