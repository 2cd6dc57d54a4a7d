#include "app/ui/sources/opml/RBAOPMLOutLine.h"

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/ui/common/url/URLClassification.h"

namespace lunvex::ui {

RBAOPMLOutLinePtr RBAOPMLOutLine::initParserElement(const pf::xml::NodePtr& node,
                                                    const CheckSubscribe& checkSubscribe) {
    if (!node) return nullptr;
    auto element = std::dynamic_pointer_cast<pf::xml::Element>(node);
    auto attribute = [&](const char* name) -> std::optional<std::string> {
        if (!element) return std::nullopt;
        return element->attributeValue(name);
    };
    const auto rawText = attribute("text");
    const auto rawTitle = attribute("title");
    const std::string text = yw::trim(rawText.value_or(""));
    const std::string title = yw::trim(rawTitle.value_or(""));
    if (text.empty() && title.empty()) return nullptr;

    auto candidate = RBAOPMLOutLinePtr(new RBAOPMLOutLine());
    candidate->from = 6;
    if (element)
        for (const auto& child : element->elementsForName("outline"))
            if (auto sub = initParserElement(child, checkSubscribe)) candidate->list_.push_back(std::move(sub));

    pf::Dictionary info;
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) info.set(key, pf::Value(*value));
    };
    const std::string name = rawTitle ? title : text;
    info.set("name", pf::Value(name));
    put("url", attribute("xmlUrl"));
    if (auto desc = attribute("description"))
        put("desc", desc);
    else if (rawText)
        put("desc", text);
    if (rawText) put("text", text);
    put("rsstype", attribute("type"));
    put("link", attribute("htmlUrl"));
    put("ttl", attribute("interval"));
    put("itemMax", attribute("itemMax"));
    put("language", attribute("language"));
    put("version", attribute("version"));
    put("icon", attribute("ex_icon"));
    candidate->defaultSiteInfo = std::move(info);
    candidate->subTitle = attribute("xmlUrl").value_or("");
    candidate->siteUrl = candidate->subTitle;
    candidate->title = name;
    candidate->siteLink = attribute("htmlUrl").value_or("");
    if (auto icon = attribute("ex_icon")) {
        if (auto url = yw::URLWithCommonString(*icon)) candidate->headerImageUrl = url->absoluteString();
    }
    candidate->fold_ = !candidate->isNode() || !candidate->list_.empty();
    if (candidate->fold_) candidate->subAPCount_ = std::int64_t(candidate->getAllOptions().size());
    candidate->setIsSubscribed(!candidate->fold_ && checkSubscribe && checkSubscribe(*candidate));
    return candidate;
}

const pf::Dictionary& RBAOPMLOutLine::siteInfo() const {
    static const pf::Dictionary none;
    return defaultSiteInfo ? *defaultSiteInfo : none;
}

bool RBAOPMLOutLine::isNode() const {
    const auto* url = siteInfo().find("url");
    if (!url || !url->isString() || url->asString().size() < 7) return false;
    auto parsed = yw::URLWithCommonString(url->asString());
    return parsed && isSameHTTPUrl(*parsed);
}

std::vector<RBAOPMLOutLinePtr> RBAOPMLOutLine::getAllOptions() const {
    std::vector<RBAOPMLOutLinePtr> all;
    for (const auto& entry : list_) {
        if (entry->fold_) {
            auto below = entry->getAllOptions();
            all.insert(all.end(), below.begin(), below.end());
        } else {
            all.push_back(entry);
        }
    }
    return all;
}

std::int64_t RBAOPMLOutLine::subAPNoSubscribeCount() {
    if (subAPNoSubscribeCount_ < 0) {
        std::int64_t count = 0;
        for (const auto& entry : getAllOptions())
            if (!entry->isSubscribed()) ++count;
        subAPNoSubscribeCount_ = count;
    }
    return subAPNoSubscribeCount_;
}

std::string RBAOPMLOutLine::rowSubTitle() {
    if (!fold_) return subTitle;
    return std::to_string(subAPNoSubscribeCount()) + "/" + std::to_string(std::max<std::int64_t>(subAPCount_, 0));
}

}  // namespace lunvex::ui
