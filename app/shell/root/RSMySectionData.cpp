#include "app/shell/root/RSMySectionData.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::shell {

RSMySectionData RSMySectionData::initWithDictionary(const pf::Dictionary& dictionary) {
    RSMySectionData section;
    if (const pf::Value* t = dictionary.find("title"); t && t->isString()) section.title = t->asString();
    const pf::Value* list = dictionary.find("list");
    if (!list || !list->isArray()) return section;
    for (const auto& entry : list->asArray()) {
        if (!entry.isDictionary()) continue;
        const auto& d = entry.asDictionary();
        RSMyRowData row;
        if (const pf::Value* v = d.find("title"); v && v->isString()) row.title = v->asString();
        if (const pf::Value* v = d.find("icon"); v && v->isString()) row.icon = v->asString();
        if (const pf::Value* v = d.find("flagType"); v && v->isNumber()) row.flagType = v->integerValue();
        section.rows.push_back(std::move(row));
    }
    return section;
}

std::vector<RSMySectionData> RSMySectionData::BuilderMSDListFrom(const pf::Array& dictionaries) {
    std::vector<RSMySectionData> out;
    for (const auto& d : dictionaries)
        if (d.isDictionary()) out.push_back(initWithDictionary(d.asDictionary()));
    return out;
}

namespace rs_my_section_detail {
pf::Value row(const char* key, std::int64_t flag, const char* icon) {
    pf::Dictionary d;
    d.set("title", pf::Value(yw::localized(key)));
    d.set("flagType", pf::Value(flag));
    d.set("icon", pf::Value(std::string(icon)));
    return pf::Value(std::move(d));
}
pf::Value section(std::string title, pf::Array rows) {
    pf::Dictionary d;
    d.set("title", pf::Value(std::move(title)));
    d.set("list", pf::Value(std::move(rows)));
    return pf::Value(std::move(d));
}
}  // namespace rs_my_section_detail

std::vector<RSMySectionData> RSMySectionData::TabMeVCDataSource() {
    using namespace rs_my_section_detail;
    pf::Array table;
    table.push_back(section("", {row("设置", 99, "ic_setting")}));
    table.push_back(section(yw::localized("Article"), {row("我的收藏", 0, "menu-favor-full"),
                                                       row("浏览记录", 2, "menu-history"),
                                                       row("已删除", 1, "menu-deleted")}));
    table.push_back(section(yw::localized("Feeds"), {row("Recently Deleted", 3, "menu-deleted")}));
    table.push_back(section("", {row("我的文件", 10, "ic_myfiles"), row("下载管理", 9, "ic_mydownload")}));
    table.push_back(section("", {row("浏览器", 20, "Group-Nav")}));
    return BuilderMSDListFrom(table);
}

}  // namespace lunvex::shell
