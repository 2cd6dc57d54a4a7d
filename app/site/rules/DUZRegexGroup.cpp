#include "app/site/rules/DUZRegexGroup.h"

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
namespace duz_regex_group_detail {
void registerClasses() {
    static const pf::CodingRegistration a("DUZRegexItem", &DUZRegexItem::initWithCoder);
    static const pf::CodingRegistration b("DUZRegexGroup", &DUZRegexGroup::initWithCoder);
}
const bool kRegistered = (registerClasses(), true);
}  // namespace duz_regex_group_detail
}  // namespace

std::shared_ptr<DUZRegexItem> DUZRegexItem::copyItem() const {
    auto c = std::make_shared<DUZRegexItem>();
    c->regex = regex;
    c->capture = capture;
    return c;
}

void DUZRegexItem::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeInteger(capture, "capture");
    coder.encodeString(regex, "regex");
}

pf::ObjectPtr DUZRegexItem::initWithCoder(pf::Coder& coder) {
    auto item = std::make_shared<DUZRegexItem>();
    item->capture = coder.decodeInteger("capture");
    item->regex = coder.decodeString("regex").value_or("");
    return item;
}

std::shared_ptr<DUZRegexGroup> DUZRegexGroup::RegexGroupWithElement(const pf::xml::ElementPtr& element) {
    auto group = std::make_shared<DUZRegexGroup>();
    if (!element) return group;
    auto op = rules::attr(element, "regex_operate");
    std::int64_t operate = op && rules::lowered(*op) == "and" ? 1 : 0;
    std::vector<std::shared_ptr<DUZRegexItem>> found;
    int emptyRun = 0;
    for (int slot = 0; slot < 20; ++slot) {
        std::string suffix = slot == 0 ? "" : std::to_string(slot);
        auto pattern = rules::attr(element, "regex" + suffix);
        if (!pattern || pattern->empty()) {
            if (++emptyRun >= 3) break;
            continue;
        }
        emptyRun = 0;
        auto item = std::make_shared<DUZRegexItem>();
        item->regex = *pattern;
        item->capture = 1;
        if (auto cap = rules::attr(element, "capture" + suffix)) {
            std::int64_t v = rules::ruleInteger(*cap);
            if (v >= 0) item->capture = v;
        }
        found.push_back(item);
    }
    if (!found.empty()) {
        group->items = std::move(found);
        group->regex_operate = operate;
    }
    return group;
}

void DUZRegexGroup::enumerateObjectsUsingBlock(
    const std::function<void(std::int64_t, const DUZRegexItem&, std::size_t, bool, bool&)>& block) const {
    if (!items || !block) return;
    bool stop = false;
    for (std::size_t i = 0; i < items->size(); ++i) {
        block(regex_operate, *(*items)[i], i, i + 1 == items->size(), stop);
        if (stop) break;
    }
}

bool DUZRegexGroup::equals(const DUZRegexGroup& o) const {
    if (regex_operate != o.regex_operate || count() != o.count()) return false;
    for (std::size_t i = 0; i < count(); ++i)
        if (!(*items)[i]->equals(*(*o.items)[i])) return false;
    return true;
}

std::shared_ptr<DUZRegexGroup> DUZRegexGroup::copyGroup() const {
    auto c = std::make_shared<DUZRegexGroup>();
    c->regex_operate = regex_operate;
    if (items) {
        c->items.emplace();
        for (auto& i : *items) c->items->push_back(i->copyItem());
    }
    return c;
}

std::optional<std::string> DUZRegexGroup::captureStep(const std::string& text, const DUZRegexItem& item) {
    if (item.regex.empty()) return text;
    auto rx = ruleRegex(item.regex);
    if (!rx) return std::nullopt;
    std::u16string u = pf::text::toUtf16(text);
    auto m = ruleMatches(*rx, u, true);
    if (!m || m->empty()) return std::nullopt;
    std::int64_t capture = item.capture < 0 ? 0 : item.capture;
    if (static_cast<std::int64_t>(rx->numberOfCaptureGroups()) < capture) return std::nullopt;
    std::string s = rx_rangeText(u, m->front(), static_cast<std::size_t>(capture));
    if (s.empty()) return std::nullopt;
    return s;
}

std::optional<std::string> DUZRegexGroup::apply(const std::string& text) const {
    if (!items || items->empty()) return text;
    if (regex_operate == 1) {
        std::optional<std::string> running = text;
        for (auto& item : *items) {
            running = captureStep(*running, *item);
            if (!running) return std::nullopt;
        }
        return running;
    }
    for (auto& item : *items)
        if (auto r = captureStep(text, *item)) return r;
    return std::nullopt;
}

void DUZRegexGroup::encodeWithCoder(pf::Coder& coder) const {
    pf::Array list;
    if (items)
        for (auto& i : *items) list.emplace_back(i);
    yw::encodeMutableArray(coder, items ? std::optional<pf::Array>(list) : std::nullopt, "regexItems");
    coder.encodeObject(pf::Value(regex_operate), "regex_operate");
}

pf::ObjectPtr DUZRegexGroup::initWithCoder(pf::Coder& coder) {
    auto g = std::make_shared<DUZRegexGroup>();
    if (auto list = yw::decodeMutableArrayForKey(coder, "regexItems"); list && !list->empty()) {
        std::vector<std::shared_ptr<DUZRegexItem>> items;
        for (auto& v : *list)
            if (auto i = v.asObjectOf<DUZRegexItem>()) items.push_back(i);
        if (!items.empty()) g->items = std::move(items);
    }
    if (coder.containsValueForKey("regex_operate")) g->regex_operate = coder.decodeInteger("regex_operate");
    return g;
}

}  // namespace lunvex
