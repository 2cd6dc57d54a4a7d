#include "app/shell/popmenu/PopMenuCell.h"

#include <cstdlib>

namespace lunvex::shell {

namespace PopMenuCell_detail {

std::string cellText(const pf::Dictionary& d, const char* key) {
    const pf::Value* v = d.find(key);
    return v && !v->isNull() ? v->description() : std::string();
}

// Indexes and codes come as numbers or as text.
long cellNumber(const pf::Value& v) {
    if (v.isString()) return std::strtol(v.asString().c_str(), nullptr, 10);
    return long(v.integerValue());
}

}  // namespace PopMenuCell_detail
using namespace PopMenuCell_detail;

PopMenuCell PopMenuCell::fromItem(const pf::Value& item) {
    PopMenuCell cell;
    if (!item.isDictionary()) return cell;
    const auto& d = item.asDictionary();
    if (const pf::Value* states = d.find("states"); states && states->isArray())
        cell.states = states->asArray();
    else
        cell.states = {item};
    if (const pf::Value* v = d.find("sindex")) cell.showIndex = cellNumber(*v);
    if (const pf::Value* v = d.find("vindex")) cell.valueIndex = cellNumber(*v);
    return cell;
}

pf::Dictionary PopMenuCell::shownState() const {
    if (states.empty()) return {};
    const auto& v = showIndex >= 0 && showIndex < long(states.size()) ? states[std::size_t(showIndex)] : states.front();
    return v.isDictionary() ? v.asDictionary() : pf::Dictionary{};
}

std::string PopMenuCell::title() const { return cellText(shownState(), "title"); }
std::string PopMenuCell::imageName() const { return cellText(shownState(), "image"); }
std::string PopMenuCell::action() const { return cellText(shownState(), "action"); }
long PopMenuCell::tint() const {
    const pf::Dictionary state = shownState();
    const pf::Value* v = state.find("state");
    return v ? cellNumber(*v) : 0;
}

PopMenuTapResult applyPopMenuReply(const PopMenuReply& reply, PopMenuCell& cell) {
    PopMenuTapResult result;
    if (!reply) {
        result.close = PopMenuClose::Immediate;
        return result;
    }
    if (const pf::Value* s = reply->find("sindex"); s && cellNumber(*s) != cell.showIndex) {
        cell.showIndex = cellNumber(*s);
        result.changed = true;
    }
    if (const pf::Value* v = reply->find("vindex"); v && cellNumber(*v) != cell.valueIndex) {
        cell.valueIndex = cellNumber(*v);
        result.changed = true;
    }
    const pf::Value* close = reply->find("close");
    if (!close || !close->isNumber()) return result;
    const double code = close->doubleValue();
    if (code == 1) {
        result.close = PopMenuClose::Animated;
    } else if (code == 2) {
        result.close = PopMenuClose::Immediate;
    } else if (code > 2) {
        result.close = PopMenuClose::Animated;
        result.delaySeconds = code - 2;
    }
    return result;
}

}  // namespace lunvex::shell
