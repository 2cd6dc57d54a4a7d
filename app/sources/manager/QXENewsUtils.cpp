#include "app/sources/manager/QXENewsUtils.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex {

namespace news_utils_detail {
std::vector<std::string> localizedList(std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* k : keys) out.push_back(*k ? yw::localized(k) : std::string());
    return out;
}

std::string entryOrFirst(const std::vector<std::string>& list, std::int64_t code) {
    if (code < 0 || static_cast<std::size_t>(code) >= list.size()) return list.empty() ? std::string() : list.front();
    return list[static_cast<std::size_t>(code)];
}
}  // namespace news_utils_detail

std::vector<std::string> QXENewsUtils::ReadTypeDescList() {
    return news_utils_detail::localizedList({"自动", "只看摘要", "只看原文"});
}

std::vector<std::string> QXENewsUtils::BrowserTypeDescList() {
    return news_utils_detail::localizedList({"自动", "in-app browser", "system browser"});
}

std::vector<std::string> QXENewsUtils::SourceFromDescList() {
    // The stored records' origin codes: 5 is unused, 8 a feed found on a web page.
    return news_utils_detail::localizedList(
        {"", "搜索", "精选", "网友推荐", "URL添加", "", "Import", "订阅源插件", "网页"});
}

std::string QXENewsUtils::ReadTypeDesc(std::int64_t code) {
    return news_utils_detail::entryOrFirst(ReadTypeDescList(), code);
}

std::string QXENewsUtils::BrowserTypeDesc(std::int64_t code) {
    return news_utils_detail::entryOrFirst(BrowserTypeDescList(), code);
}

std::string QXENewsUtils::SourceFromDesc(std::int64_t code) {
    return news_utils_detail::entryOrFirst(SourceFromDescList(), code);
}

}  // namespace lunvex
