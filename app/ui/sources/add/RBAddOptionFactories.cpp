#include "app/ui/sources/add/RBAddOptionFactories.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/plugins/DUZUtils.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "app/site/text/ValueMatching.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/manager/RBSourceProtocols.h"
#include "corvik/QXDispatch.h"
#include "foundation/url/URL.h"

namespace lunvex {

namespace add_option_factories_detail {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string trimmed(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n\f\v");
    return std::string(text.substr(begin, end - begin + 1));
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isSchemePrefix(std::string_view t) {
    static const char* const prefixes[] = {"h", "ht", "htt", "http", "f", "fe", "fee", "feed"};
    return std::any_of(std::begin(prefixes), std::end(prefixes), [&](const char* p) { return t == p; });
}

std::optional<pf::URL> httpURL(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto url = yw::URLWithCommonString(*text);
    if (!url || url->absoluteString().empty()) return std::nullopt;
    auto scheme = lowered(url->scheme().value_or(""));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    return url;
}

void setIf(pf::Dictionary& info, const char* key, const std::optional<std::string>& value) {
    if (value) info.set(key, pf::Value(*value));
}

std::optional<std::string> textOf(const pf::Value& value) {
    if (value.isString()) return value.asString();
    if (value.isNumber()) return value.description();
    return std::nullopt;
}

std::optional<std::int64_t> integerOf(const pf::Value& value) {
    if (value.isNumber()) return value.integerValue();
    if (value.isString()) {
        try {
            std::size_t used = 0;
            auto n = std::stoll(value.asString(), &used);
            if (used == value.asString().size()) return n;
        } catch (...) {
        }
    }
    return std::nullopt;
}

// Query items, percent-decoded; a later item of the same name wins.
pf::Dictionary queryItems(const pf::URL& url) {
    pf::Dictionary out;
    auto query = url.query();
    if (!query) return out;
    auto decode = [](std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '+') {
                out += ' ';
            } else if (c == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
                       std::isxdigit((unsigned char)text[i + 2])) {
                out += char(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += c;
            }
        }
        return out;
    };
    std::string_view q = *query;
    while (!q.empty()) {
        auto amp = q.find('&');
        auto piece = q.substr(0, amp);
        q = amp == std::string_view::npos ? std::string_view{} : q.substr(amp + 1);
        if (piece.empty()) continue;
        auto eq = piece.find('=');
        auto name = decode(piece.substr(0, eq));
        if (name.empty()) continue;
        out.set(name, pf::Value(eq == std::string_view::npos ? std::string() : decode(piece.substr(eq + 1))));
    }
    return out;
}

bool hasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// An icon name from the site database names a file of the icon folder; a
// name that could leave the folder is not used.
bool isPlainIconName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

void keywordAddress(RBAddOption& option, std::optional<std::string> title) {
    option.title = title.value_or("");
    // Shorter texts are still a scheme being typed.
    option.siteUrl = title && title->size() > 8 ? *title : std::string();
}

}  // namespace add_option_factories_detail

using namespace add_option_factories_detail;

std::vector<std::shared_ptr<RBAddSelectOption>> RBAddSelectOption::AddSelectOptionList() {
    struct Entry {
        const char *title, *subTitle, *image;
        std::int64_t type, from;
    };
    static const Entry entries[] = {
        {"精选订阅源", "添加开源，开放，优质的订阅源", "cellheader_top_source", 0, kRBAddOptionFromFeatured},
        {"网友推荐", "添加网友推荐订阅源", "cellheader_Recommend", 2, kRBAddOptionFromRecommended},
        {"从OPML文件导入", "从文件App中导入OPML文件添加", "cellheader_add_opml_file", 3, kRBAddOptionFromImport},
        {"从OPML文件导入", "从我的文件中导入OPML文件添加", "ic_myfiles", 4, kRBAddOptionFromImport},
        {"Accounts", "", "cellheader_account", 5, kRBAddOptionFromImport},
        {"Subscribe Plaza", "", "cellheader_sub_gc", 6, kRBAddOptionFromURL},
        {"Custom Feed", "", "cellheader_custom_feed", 7, kRBAddOptionFromURL},
    };
    std::vector<std::shared_ptr<RBAddSelectOption>> out;
    for (const auto& e : entries) {
        auto option = RBAddSelectOption::make();
        option->title = yw::localized(e.title);
        option->subTitle = *e.subTitle ? yw::localized(e.subTitle) : std::string();
        option->headerImage = e.image;
        option->type = e.type;
        option->from = e.from;
        out.push_back(std::move(option));
    }
    return out;
}

std::shared_ptr<RBAddOptionInnerAppNews> RBAddOptionInnerAppNews::AddOptionInnerAppNewsForKey(RBSourceManager& manager,
                                                                                            std::string_view text) {
    if (text != yw::localized("澄新闻") && text != yw::localized("cxw")) return nullptr;
    auto option = make();
    auto appNews = manager.appNewsAggregateItem();
    if (appNews) {
        option->title = appNews->title();
        option->setIsSubscribed(appNews->bsubscribe());
    }
    if (option->title.empty()) option->title = yw::localized("澄新闻");
    return option;
}

bool isFoldOption(const RBAddOption& option) { return option.className() == "RBAddOptionFold"; }

namespace add_option_factories_detail {

void collectOptions(const RBAddOptionPtr& option, bool skipSubscribed, std::vector<RBAddOptionPtr>& out) {
    auto fold = std::dynamic_pointer_cast<RBAddOptionFold>(option);
    if (!fold) {
        if (option) out.push_back(option);
        return;
    }
    for (const auto& member : fold->list) {
        if (!member) continue;
        if (isFoldOption(*member)) collectOptions(member, skipSubscribed, out);
        else if (!skipSubscribed || !member->isSubscribed()) out.push_back(member);
    }
}

}  // namespace add_option_factories_detail

std::vector<RBAddOptionPtr> getAllOptions(const RBAddOptionPtr& option) {
    std::vector<RBAddOptionPtr> out;
    collectOptions(option, false, out);
    return out;
}

std::vector<RBAddOptionPtr> getAllNoSubscribeOptions(const RBAddOptionPtr& option) {
    std::vector<RBAddOptionPtr> out;
    collectOptions(option, true, out);
    return out;
}

std::shared_ptr<RBAddOptionImportFile> RBAddOptionImportFile::ImportFileUrl(const std::string& fileURL) {
    auto option = std::shared_ptr<RBAddOptionImportFile>(new RBAddOptionImportFile());
    option->setFileURL(fileURL);
    return option;
}

std::vector<std::shared_ptr<RBAddOptionImportFile>> RBAddOptionImportFile::MakeAddOptionFilesArray(
    const std::vector<std::string>& fileURLs) {
    std::vector<std::shared_ptr<RBAddOptionImportFile>> out;
    for (const auto& url : fileURLs) out.push_back(ImportFileUrl(url));
    return out;
}

void RBAddOptionImportFile::setFileURL(const std::string& fileURL) {
    if (fileURL == fileURL_) return;
    fileURL_ = fileURL;
    if (fileURL.empty()) {
        title.clear();
        return;
    }
    auto url = pf::URL::parse(fileURL);
    std::string name = url ? url->lastPathComponent() : fileURL.substr(fileURL.find_last_of('/') + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    title = name;
}

std::string RBAddOptionImportFile::headerImage() const {
    auto url = pf::URL::parse(fileURL_);
    std::string name = url ? url->lastPathComponent() : fileURL_;
    auto dot = name.find_last_of('.');
    auto ext = dot == std::string::npos ? std::string() : lowered(name.substr(dot + 1));
    if (ext == "opml") return "cellheader_add_opml_file";
    if (ext == "rss") return "file_default_icon";
    return {};
}

void updateKeyword(RBAddOptionKeyword& option, std::string_view text) {
    auto t = trimmed(text);
    std::optional<std::string> title;
    if (isSchemePrefix(t)) {
        title = t;
    } else if (startsWith(t, "https:")) {
        title.reset();
    } else if (startsWith(t, "http") || startsWith(t, "feed")) {
        title = t;
    } else {
        title = "http://" + t;
    }
    keywordAddress(option, title);
}

void updateKeyword(RBAddOptionSafeKeyword& option, std::string_view text) {
    auto t = trimmed(text);
    std::optional<std::string> title;
    if (isSchemePrefix(t)) {
        title.reset();
    } else if (startsWith(t, "https")) {
        title = t;
    } else if (startsWith(t, "http:") || startsWith(t, "feed")) {
        title.reset();
    } else {
        title = "https://" + t;
    }
    keywordAddress(option, title);
}

bool isKeywordOption(const RBAddOption& option) {
    auto cls = option.className();
    return cls == "RBAddOptionKeyword" || cls == "RBAddOptionSafeKeyword";
}

bool keywordSiteUrlValid(const RBAddOption& option) {
    return !option.siteUrl.empty() && option.siteUrl.find('.') != std::string::npos;
}

RBAddOptionPtr AddOptionFromDirectoryEntry(const SiteDirectoryEntry& entry, const std::string& iconFolderURL) {
    const auto& row = entry.row;
    auto name = textOf(row.get("name")), url = textOf(row.get("url"));
    if (!name || !url) return nullptr;
    auto option = RBAddOption::make();
    pf::Dictionary info;
    option->title = *name;
    option->subTitle = *url;
    auto conftype = integerOf(row.get("conftype")).value_or(10);
    info.set("conftype", pf::Value(conftype));
    info.set("url", pf::Value(*url));
    info.set("name", pf::Value(*name));
    auto stype = integerOf(row.get("stype")).value_or(0);
    info.set("sitetype", pf::Value(stype));
    info.set("site_id", pf::Value(integerOf(row.get("idx")).value_or(0)));
    setIf(info, "parser", textOf(row.get("parser")));
    auto ptype = textOf(row.get("ptype"));
    if (!ptype) ptype = textOf(row.get("parsertype"));
    setIf(info, "parsertype", ptype);
    setIf(info, "channel", textOf(row.get("channel")));
    setIf(info, "channeltitle", textOf(row.get("rc_title")));
    if (auto rcd = integerOf(row.get("rcd"))) info.set("content_descType", pf::Value(*rcd));
    auto desc = textOf(row.get("desc")), link = textOf(row.get("link"));
    setIf(info, "desc", desc);
    setIf(info, "link", link);
    if (auto icon = textOf(row.get("icon"))) {
        auto name = trimmed(*icon);
        if (startsWith(name, "http")) {
            if (auto u = yw::URLWithCommonString(name)) option->headerImageUrl = u->absoluteString();
            info.set("siteicon", pf::Value(name));
        } else if (isPlainIconName(name) && !iconFolderURL.empty()) {
            auto folder = iconFolderURL;
            if (folder.back() != '/') folder += '/';
            option->headerImageUrl = folder + name;
            info.set("siteicon", pf::Value(option->headerImageUrl));
        }
        if (!option->headerImageUrl.empty()) info.set("icon", pf::Value(option->headerImageUrl));
    }
    if (auto range = textOf(row.get("range")))
        if (auto normal = validStringRange(*range)) info.set("range", pf::Value(*normal));
    option->siteUrl = *url;
    option->conftype = conftype;
    option->siteType = stype;
    option->siteDesc = desc.value_or("");
    option->siteLink = link.value_or("");
    option->onlySourceLink = integerOf(row.get("rcd")) == 1;
    option->from = entry.from;
    option->setIsSubscribed(entry.isSubscribed);
    option->defaultSiteInfo = std::move(info);
    return option;
}

RBAddOptionPtr AddOptionFromWebUrl(const std::string& url, const std::optional<std::string>& title,
                                   const std::optional<std::string>& subTitle, const std::optional<std::string>& desc,
                                   const std::optional<std::string>& icon, const std::optional<std::string>& link,
                                   std::int64_t from) {
    auto address = httpURL(url);
    if (!address) return nullptr;
    auto option = RBAddOption::make();
    pf::Dictionary info;
    info.set("url", pf::Value(address->absoluteString()));
    option->siteUrl = address->absoluteString();
    option->title = title.value_or("");
    option->subTitle = subTitle.value_or("");
    setIf(info, "desc", desc);
    option->siteDesc = desc.value_or("");
    if (icon) {
        info.set("siteicon", pf::Value(*icon));
        if (auto u = yw::URLWithCommonString(*icon)) {
            option->headerImageUrl = u->absoluteString();
            info.set("icon", pf::Value(option->headerImageUrl));
        }
    }
    setIf(info, "link", link);
    option->siteLink = link.value_or("");
    option->from = from;
    option->defaultSiteInfo = std::move(info);
    return option;
}

RBAddOptionPtr AddOptionFromInVFeed(const RBInAppFeed& feed) {
    auto address = httpURL(feed.url);
    if (!address) return nullptr;
    pf::Dictionary info;
    info.set("url", pf::Value(address->absoluteString()));
    info.set("conftype", pf::Value(feed.configType));
    setIf(info, "desc", feed.desc);
    setIf(info, "channel", feed.channelId);
    setIf(info, "channeltitle", feed.channelTitle);
    setIf(info, "link", feed.link);
    setIf(info, "siteicon", feed.icon);
    info.set("sitetype", pf::Value(std::int64_t(feed.contentType)));
    info.set("content_descType", pf::Value(std::int64_t(0)));
    setIf(info, "language", feed.language);
    setIf(info, "updateUrl", feed.updateUrl);
    setIf(info, "requestName", feed.requestName);
    setIf(info, "patch", feed.script);
    setIf(info, "parser", feed.parserCondition);
    setIf(info, "parsertype", feed.parserType);
    if (feed.range)
        if (auto normal = validStringRange(*feed.range)) info.set("range", pf::Value(*normal));
    setIf(info, "feed", feed.feedSchemeURL);
    if (feed.permaLink) info.set("perma", pf::Value(*feed.permaLink));
    setIf(info, "ua", feed.ua);
    auto option = RBAddOption::make();
    option->title = feed.title.value_or("");
    if (feed.icon)
        if (auto u = yw::URLWithCommonString(*feed.icon)) {
            option->headerImageUrl = u->absoluteString();
            info.set("icon", pf::Value(option->headerImageUrl));
        }
    option->siteUrl = address->absoluteString();
    option->conftype = feed.configType;
    option->siteType = std::int64_t(feed.contentType);
    option->siteDesc = feed.desc.value_or("");
    option->siteLink = feed.link.value_or("");
    option->from = kRBAddOptionFromURL;
    option->defaultSiteInfo = std::move(info);
    return option;
}

RBAddOptionPtr AddOptionFromVFeedURL(const pf::URL& url) {
    if (!startsWith(lowered(url.scheme().value_or("")), "feed")) return nullptr;
    auto query = queryItems(url);
    auto host = lowered(url.host().value_or(""));
    std::int64_t configType = 0;
    std::string defaultParser = "html";
    if (host == "app") {
        configType = 11;
        query.remove("u");
        if (!query.contains("condition")) return nullptr;
    } else if (host == "local") {
        configType = 13;
        query.remove("u");
    } else if (host == "server") {
        configType = 12;
    } else if (host == "rss") {
        configType = 10;
        defaultParser = "xml";
        query.set("ptype", pf::Value(std::string("xml")));
        for (const char* key : {"u", "request", "script", "condition"}) query.remove(key);
    } else {
        return nullptr;
    }
    auto text = [&](const char* key) { return textOf(query.get(key)); };
    if (!text("url")) return nullptr;
    RBInAppFeed feed;
    feed.feedSchemeURL = url.absoluteString();
    feed.url = text("url");
    feed.ua = text("ua");
    if (feed.ua && hasControlCharacters(*feed.ua)) return nullptr;
    feed.updateUrl = text("u");
    // The update address replaces the feed's definition later: only over https.
    if (feed.updateUrl) {
        auto u = yw::URLWithCommonString(*feed.updateUrl);
        if (!u || lowered(u->scheme().value_or("")) != "https") return nullptr;
    }
    feed.title = text("name");
    feed.desc = text("desc");
    feed.channelId = text("channel");
    if (feed.channelId) feed.channelTitle = QXEgConfigure::sharedConfigure().getRSSSiteChannelTitleFromID(feed.channelId);
    feed.icon = text("icon");
    feed.link = text("link");
    feed.language = text("lang");
    feed.requestName = text("request");
    feed.script = text("script");
    feed.parserCondition = text("condition");
    feed.range = text("range");
    auto ptype = text("ptype");
    feed.parserType = DUZUtils::ValidPARSERTypeString(ptype) ? ptype : std::optional<std::string>(defaultParser);
    if (auto perma = integerOf(query.get("perma")); perma && *perma >= -1 && *perma <= 1) feed.permaLink = *perma;
    feed.configType = configType;
    feed.contentType = 3;
    return AddOptionFromInVFeed(feed);
}

std::vector<std::pair<std::string, std::string>> feedURLReview(const RBAddOption& option) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!option.defaultSiteInfo || !option.defaultSiteInfo->contains("feed")) return out;
    static const std::pair<const char*, const char*> keys[] = {
        {"script", "patch"}, {"condition", "parser"}, {"request", "requestName"}, {"u", "updateUrl"}};
    for (const auto& [shown, key] : keys)
        if (auto value = textOf(option.defaultSiteInfo->get(key)); value && !value->empty()) out.emplace_back(shown, *value);
    return out;
}

namespace add_option_factories_detail {
// Attached-value keys of a bound candidate: the source and the observer token.
const char kBoundSourceKey = 0;
const char kBoundTokenKey = 0;
}  // namespace add_option_factories_detail

std::shared_ptr<RBRssProtocol> getBindSourceState(const RBAddOption& option) {
    return option.attachedValue(&kBoundSourceKey).asObjectOf<RBRssProtocol>();
}

void bindSourceState(const RBAddOptionPtr& option, const std::shared_ptr<RBRssProtocol>& source,
                     std::function<void()> changed) {
    if (!option) return;
    auto old = getBindSourceState(*option);
    if (old == source && source) return;
    if (old) {
        old->removeObserver(pf::Object::Token(option->attachedValue(&kBoundTokenKey).integerValue()));
        option->setAttachedValue(&kBoundSourceKey, pf::Value());
        option->setAttachedValue(&kBoundTokenKey, pf::Value());
    }
    if (!source) {
        option->setIsSubscribed(false);
        return;
    }
    std::weak_ptr<RBAddOption> weakOption = option;
    std::weak_ptr<RBRssProtocol> weakSource = source;
    auto token = source->addObserver("changedSelectorStr", [weakOption, weakSource, changed](pf::Object&,
                                                                                           const pf::KeyChange&) {
        // The key is stored before its observers hear of it.
        auto bound = weakSource.lock();
        if (!bound || bound->changedSelectorStr().value_or("") != "bsubscribe") return;
        corvik::QXDispatch::ASYN_Main([weakOption, weakSource, changed] {
            auto option = weakOption.lock();
            auto source = weakSource.lock();
            if (!option || !source || getBindSourceState(*option) != source) return;
            option->setIsSubscribed(source->isSubscribed());
            if (changed) changed();
        });
    });
    option->setAttachedValue(&kBoundSourceKey, pf::Value(std::static_pointer_cast<pf::Object>(source)));
    option->setAttachedValue(&kBoundTokenKey, pf::Value(std::int64_t(token)));
    option->setIsSubscribed(source->isSubscribed());
}

std::optional<std::string> siteInfoString(const RBAddOption& option, const std::string& key) {
    if (!option.defaultSiteInfo) return std::nullopt;
    return textOf(option.defaultSiteInfo->get(key));
}

}  // namespace lunvex
