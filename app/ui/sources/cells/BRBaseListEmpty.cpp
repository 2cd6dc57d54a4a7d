#include "app/ui/sources/cells/BRBaseListEmpty.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

std::optional<std::string> BRMainListEmpty::titleForEmptyTitle() {
    return yw::localized("订阅空空如也，请添加您喜欢的订阅吧");
}
std::optional<std::string> BRMainListEmpty::buttonTitleForState(unsigned) { return yw::localized("添加订阅"); }

std::optional<std::string> BRSourceListEmpty::titleForEmptyTitle() {
    return yw::localized("没有更多订阅，请添加您喜欢的订阅吧");
}
std::optional<std::string> BRSourceListEmpty::buttonTitleForState(unsigned) { return yw::localized("添加订阅"); }

std::optional<std::string> BRCreateInterestClipEmpty::buttonTitleForState(unsigned) { return yw::localized("Cancel"); }

std::optional<std::string> BRAccountListEmpty::titleForEmptyTitle() { return yw::localized("空空如也"); }
std::optional<std::string> BRAccountListEmpty::buttonTitleForState(unsigned) { return yw::localized("Subscribe"); }

std::optional<std::string> BRInterestClipListEmpty::titleForEmptyTitle() {
    return yw::localized("没有兴趣夹，请创建您喜欢的兴趣吧");
}
std::optional<std::string> BRInterestClipListEmpty::buttonTitleForState(unsigned) {
    return yw::localized("创建兴趣夹");
}

std::optional<std::string> BROPMLSourceListEmpty::titleForEmptyTitle() {
    return yw::localized(failedFlag() ? "导入OPML文件失败！" : "OPML文件没有可用的源！");
}
std::optional<std::string> BROPMLSourceListEmpty::buttonTitleForState(unsigned) { return yw::localized("退出"); }

std::optional<std::string> BRRSSSourceListEmpty::titleForEmptyTitle() { return yw::localized("内容为空"); }

}  // namespace lunvex::ui
