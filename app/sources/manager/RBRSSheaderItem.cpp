#include "app/sources/manager/RBRSSheaderItem.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex {

std::vector<RBRSSheaderItemPtr> RBRSSheaderItem::RSSSourceHeaderItems() {
    struct Header {
        const char* id;
        const char* title;
        const char* image;
    };
    static constexpr Header kHeaders[] = {{"0", "新的订阅", "assets://cellheader_add_source"},
                                          {"1", "兴趣夹", "assets://cellheader_add_agg"},
                                          {"3", "Account", "assets://cellheader_account"}};
    std::vector<RBRSSheaderItemPtr> rows;
    for (const auto& h : kHeaders) {
        auto row = std::make_shared<RBRSSheaderItem>();
        row->setDbIdString(h.id);
        row->setTitle(yw::localized(h.title));
        row->setHeaderImageUrl(std::string(h.image));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace lunvex
