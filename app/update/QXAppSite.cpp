#include "app/update/QXAppSite.h"

#include <algorithm>
#include <cctype>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "app/feeds/model/QXEModel.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEXMLObject.h"
#include "app/site/rules/RuleSupport.h"
#include "app/site/rules/SiteDocument.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace qx_app_site_detail {

std::optional<std::string> trimmedAttribute(const pf::xml::Element& el, const char* name) {
    auto v = el.attributeValue(name);
    if (!v) return std::nullopt;
    return yw::trim(*v);
}

// The trimmed version of a versioned feature; nil when missing or blank.
std::optional<std::string> featureVersion(const pf::xml::Document& doc, const std::string& feature,
                                          const std::string& kind) {
    auto el = getDefaultElement(doc, feature, kind);
    if (!el) return std::nullopt;
    auto v = trimmedAttribute(*el, "version");
    if (!v || v->empty()) return std::nullopt;
    return v;
}

std::vector<pf::xml::ElementPtr> childElements(const pf::xml::Node& node) {
    return elementsForXPath(node, "./*").value_or(std::vector<pf::xml::ElementPtr>{});
}

// A new engine object for the definition, bound to the site; null when binding fails.
QXEObjectPtr boundObject(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site,
                         const std::string& fallbackName, std::uint64_t siteType) {
    auto definition = QXEXMLObject::QXEObjectWithElement(element, site);
    if (!definition) return nullptr;
    const std::string name = definition->objName.value_or(fallbackName);
    auto object = DUZCenter::shared().plugObjClassForObjName(name, siteType, true);
    if (!object) object = QXEObject::initWithName(name);
    if (!object || !object->setXMLObject(definition, site)) return nullptr;
    return object;
}

std::string cleanedSheet(const std::optional<std::string>& text) {
    return text ? yw::filterAllWarningString(*text) : std::string();
}

}  // namespace qx_app_site_detail

QXEGroupListPtr QXAppSite::readGroupMap(bool recommend, const VersionGate& gate, const GroupBlock& groupBlock,
                                        const CategoryBlock& categoryBlock) {
    namespace d = qx_app_site_detail;
    auto doc = siteDoc;
    auto root = doc ? doc->rootElement() : nullptr;
    if (!root) return nullptr;
    const std::string path = recommend ? "./url/news/path[@name='recommand_map']/group"
                                       : "./url/news/path[@name='category_map']/group";
    auto groups = elementsForXPath(*root, path);
    if (!groups || groups->empty()) return nullptr;
    auto version = d::featureVersion(*doc, recommend ? "recommend" : "category", "topic");
    if (!version) pf::log::write("news request version is nil!");
    if (gate && !gate(version)) return nullptr;
    const std::int64_t conf = recommend ? 9 : 0;
    auto result = std::make_shared<QXEGroupList>();
    result->version = version;
    for (const auto& el : *groups) {
        auto id = d::trimmedAttribute(*el, "id");
        auto name = d::trimmedAttribute(*el, "name");
        if (!id || !name) continue;
        auto group = std::make_shared<QXEGroup>();
        group->gid = rules::ruleInteger(*id);
        group->name = *name;
        group->conf = conf;
        group->ver = version;
        if (recommend && groupBlock) groupBlock(version, group);
        for (const auto& child : d::childElements(*el)) {
            auto cname = d::trimmedAttribute(*child, "name");
            auto value = d::trimmedAttribute(*child, "value");
            if (!cname || cname->empty() || !value || value->empty()) continue;
            auto category = std::make_shared<QXECategory>();
            category->name = *cname;
            category->cateval = *value;
            auto type = child->attributeValue("type");
            category->cateid = type ? rules::ruleInteger(*type) : 0;
            category->gid = group->gid;
            category->conf = conf;
            category->ver = version;
            if (recommend) {
                group->categoryList.push_back(category);
                if (categoryBlock) categoryBlock(version, group, category);
            } else {
                if (categoryBlock) categoryBlock(version, group, category);
                group->categoryList.push_back(category);
            }
        }
        if (!recommend && groupBlock) groupBlock(version, group);
        result->list.push_back(group);
    }
    return result;
}

QXEGroupListPtr QXAppSite::getNewsCategory(const VersionGate& gate, const GroupBlock& group,
                                           const CategoryBlock& category) {
    return readGroupMap(false, gate, group, category);
}

QXEGroupListPtr QXAppSite::getNewsRecommendCategory(const VersionGate& gate, const GroupBlock& group,
                                                    const CategoryBlock& category) {
    return readGroupMap(true, gate, group, category);
}

std::optional<std::vector<QXEItemPtr>> QXAppSite::getNewsRequestECategory(
    const QXECategoryPtr& category, const std::function<bool(const QXEItemPtr&)>& itemBlock) {
    namespace d = qx_app_site_detail;
    auto doc = siteDoc;
    if (!doc || !doc->rootElement() || !category || !category->cateval || category->cateval->empty())
        return std::nullopt;
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    const bool recommend = category->isDynRecommend();
    std::vector<QXEItemPtr> items;
    getDefaultArrays(
        *doc, std::string(recommend ? "recommend" : "category"), "topic",
        "[@value=" + xpathLiteral(*category->cateval) + "]", nullptr,
        [&](const pf::xml::ElementPtr&, const pf::xml::ElementPtr&, const pf::xml::ElementPtr& element, bool&) {
            auto object = d::boundObject(element, self, "topic", 10);
            if (!object) return;
            const auto& oid = object->oid();
            if (!oid || oid->empty()) {
                pf::log::write("news topic :" + element->XMLString() + " 无效");
                return;
            }
            auto& info = object->userInfo();
            info.set("cateval", pf::Value(*category->cateval));
            info.set("cateid", category->cateid ? pf::Value(*category->cateid) : pf::Value());
            info.set("recommend", pf::Value(recommend));
            info.set("conf", category->conf ? pf::Value(*category->conf) : pf::Value());
            auto item = std::make_shared<QXEItem>();
            auto request = object->request();
            if (object->title()) item->name = object->title();
            else if (request) item->name = request->alias;
            if (request) item->url = request->url();
            item->cateid = category->cateid;
            item->gid = category->gid;
            item->conf = category->conf;
            item->ver = category->ver;
            const auto& type = object->type();
            item->conftype = (type && yw::trim(*type) == "1") ? 1 : 0;
            item->bSubscribe = 1;
            item->rid = rules::ruleInteger(*oid);
            item->setObject(object);
            if (itemBlock && !itemBlock(item)) {
                pf::log::write("news topic id :" + *oid + " 无效或者已经存在");
                return;
            }
            items.push_back(item);
        });
    return items;
}

std::optional<std::string> QXAppSite::getNewsRecommendVersion() const {
    auto doc = siteDoc;
    if (!doc) return std::nullopt;
    return qx_app_site_detail::featureVersion(*doc, "category_recommend", "item");
}

void QXAppSite::getNewsRecommendCategoryModels(
    const std::function<void(const QXECategoryRecommendPtr&, bool finished)>& handler) {
    namespace d = qx_app_site_detail;
    auto doc = siteDoc;
    if (!doc || !doc->rootElement()) {
        if (handler) handler(nullptr, true);
        return;
    }
    auto self = std::static_pointer_cast<QXSite>(shared_from_this());
    QXECategoryRecommendPtr current;
    auto report = [&] {
        if (current && !current->models.empty() && handler) handler(current, false);
    };
    getDefaultArrays(
        *doc, std::string("category_recommend"), "item", std::nullopt,
        [&](const pf::xml::ElementPtr&, const pf::xml::ElementPtr& array) {
            report();
            current = std::make_shared<QXECategoryRecommend>();
            auto name = d::trimmedAttribute(*array, "name");
            auto value = d::trimmedAttribute(*array, "value");
            if (name) current->name = *name;
            if (value) current->cateval = *value;
            if (auto type = array->attributeValue("type")) current->cateid = rules::ruleInteger(*type);
        },
        [&](const pf::xml::ElementPtr&, const pf::xml::ElementPtr&, const pf::xml::ElementPtr& element, bool&) {
            auto object = d::boundObject(element, self, "item", static_cast<std::uint64_t>(plugType()));
            if (!object || !current) return;
            auto model = object->outRecommendNewsItemModel();
            if (model && model->webURL()) current->models.push_back(model);
        });
    report();
    if (handler) handler(nullptr, true);
}

std::vector<QXECategoryRecommendPtr> QXAppSite::getNewsRecommendCategoryModels() {
    std::vector<QXECategoryRecommendPtr> all;
    getNewsRecommendCategoryModels([&](const QXECategoryRecommendPtr& c, bool) {
        if (c) all.push_back(c);
    });
    return all;
}

std::int64_t QXAppSite::plugWeatherUserAgent() const {
    auto doc = siteDoc;
    auto root = doc ? doc->rootElement() : nullptr;
    if (!root) return 0;
    auto el = elementForXPath(*root, "./rule/plugin/weather");
    if (!el) return 0;
    std::string agent = yw::trim(el->attributeValue("agent").value_or(""));
    std::transform(agent.begin(), agent.end(), agent.begin(), [](unsigned char c) { return std::tolower(c); });
    if (agent == "iphone") return 1;
    if (agent == "pc") return 2;
    return 0;
}

std::string QXAppSite::plugWeatherScript() const {
    auto doc = siteDoc;
    auto root = doc ? doc->rootElement() : nullptr;
    if (!root) return {};
    auto el = elementForXPath(*root, "./rule/plugins/weather/js");
    return el ? yw::trim(el->stringValue()) : std::string();
}

std::optional<std::string> QXAppSite::plugWeatherCss() const {
    namespace d = qx_app_site_detail;
    auto doc = siteDoc;
    auto root = doc ? doc->rootElement() : nullptr;
    if (!root) return std::nullopt;
    auto text = [&](const char* path) -> std::optional<std::string> {
        auto el = elementForXPath(*root, path);
        if (!el) return std::nullopt;
        return el->stringValue();
    };
    auto day = text("./rule/plugins/weather/css");
    auto night = text("./rule/plugins/weather/nightcss");
    if (!day && !night) return std::string();
    return d::cleanedSheet(day) + "||||" + d::cleanedSheet(night);
}

void QXAppSite::setPlugOnReady(ReadyBlock block) {
    std::lock_guard lock(readyLock_);
    plugOnReady_ = std::move(block);
}

QXAppSite::ReadyBlock QXAppSite::plugOnReady() const {
    std::lock_guard lock(readyLock_);
    return plugOnReady_;
}

void QXAppSite::loadSiteConfigure() {
    if (auto block = plugOnReady()) block(std::static_pointer_cast<QXAppSite>(shared_from_this()));
}

}  // namespace lunvex
