#include "app/feeds/model/QXEOPMLOutline.h"

#include <cstdlib>
#include <sstream>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/feeds/model/QXENeighbourServices.h"
#include "app/feeds/model/RecordColumns.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {

void fail(pf::ErrorOut error, std::int64_t code, const std::string& what) {
    if (error) *error = pf::Error::make(kQXEOPMLOutlineErrorDomain, code, what);
}

void addAttr(xmlNodePtr node, const char* name, const std::string& value) {
    xmlNewProp(node, BAD_CAST name, BAD_CAST value.c_str());
}
}  // namespace

struct QXEOPMLOutline::ReadState {
    std::int64_t outlines = 0;
    std::optional<pf::Error> error;
};

QXEOPMLOutlinePtr QXEOPMLOutline::initWithElement(const pf::xml::NodePtr& element, pf::ErrorOut error) {
    return initWithElement(element, 0, nullptr, error);
}

QXEOPMLOutlinePtr QXEOPMLOutline::initWithElement(const pf::xml::NodePtr& element, std::int64_t deep,
                                                  const SubItemBlock& subItem, pf::ErrorOut error) {
    ReadState state;
    auto out = read(element, deep, 0, subItem, state);
    if (state.error) {
        if (error) *error = state.error;
        return nullptr;
    }
    return out;
}

QXEOPMLOutlinePtr QXEOPMLOutline::read(const pf::xml::NodePtr& node, std::int64_t deep, int level,
                                       const SubItemBlock& subItem, ReadState& state) {
    if (level > kQXEOPMLMaxDepth) {
        fail(&state.error, kQXEOPMLOutlineTooDeep, "The outlines are nested too deeply.");
        return nullptr;
    }
    if (++state.outlines > kQXEOPMLMaxOutlines) {
        fail(&state.error, kQXEOPMLOutlineTooMany, "The file holds too many outlines.");
        return nullptr;
    }
    auto o = make();
    o->interval = 0;
    o->itemMax = 0;
    auto element = std::dynamic_pointer_cast<pf::xml::Element>(node);
    if (element && element->kind() != pf::xml::Kind::Element) element.reset();
    auto attr = [&](const char* name) -> OptText { return element ? element->attributeValue(name) : std::nullopt; };
    o->text = attr("text");
    o->title = attr("title");
    o->type = attr("type");
    o->xmlUrl = attr("xmlUrl");
    o->htmlUrl = attr("htmlUrl");
    if (auto v = attr("interval")) {
        std::string t = yw::trim(*v);
        if (!t.empty()) {
            double d = std::strtod(t.c_str(), nullptr);
            if (d > 0) o->interval = static_cast<std::int64_t>(d);
        }
    }
    if (auto v = attr("itemMax")) {
        std::string t = yw::trim(*v);
        if (!t.empty()) {
            long long n = std::strtoll(t.c_str(), nullptr, 10);
            if (n > 0) o->itemMax = n;
        }
    }
    o->desc = attr("description");
    o->kind = attr("kind");
    o->language = attr("language");
    o->version = attr("version");
    o->created = attr("created");
    o->ex_icon = attr("ex_icon");
    if (subItem) subItem(deep, o);
    o->subOutlines = std::vector<QXEOPMLOutlinePtr>();
    if (element) {
        for (const auto& child : element->elementsForName("outline")) {
            auto sub = read(child, deep + 1, level + 1, subItem, state);
            if (state.error) return nullptr;
            if (sub) o->subOutlines->push_back(sub);
        }
    }
    return o->valid() ? o : nullptr;
}

bool QXEOPMLOutline::isNode() const {
    if (!xmlUrl || textLength(xmlUrl) < 7) return false;
    auto url = yw::URLWithCommonString(std::string_view(*xmlUrl));
    return url && isSameHTTPUrl(*url);
}

bool QXEOPMLOutline::valid() const { return isNode() || notEmpty(text) || textLength(title) >= 2; }

bool QXEOPMLOutline::isFold() const { return !isNode() && (notEmpty(text) || textLength(title) >= 2); }

xmlNodePtr QXEOPMLOutline::buildNode(xmlDocPtr doc) const {
    if (!title && !text && !notEmpty(xmlUrl)) return nullptr;
    xmlNodePtr node = xmlNewDocNode(doc, nullptr, BAD_CAST "outline", nullptr);
    if (notEmpty(xmlUrl)) {
        if (title) addAttr(node, "title", *title);
        if (text) addAttr(node, "text", *text);
        addAttr(node, "type", type ? *type : std::string("rss"));
        addAttr(node, "xmlUrl", *xmlUrl);
        if (notEmpty(htmlUrl)) addAttr(node, "htmlUrl", *htmlUrl);
        if (notEmpty(desc)) addAttr(node, "description", *desc);
        if (notEmpty(kind)) addAttr(node, "kind", *kind);
        if (interval > 0) addAttr(node, "interval", std::to_string(interval));
        if (itemMax > 0) addAttr(node, "itemMax", std::to_string(itemMax));
        if (notEmpty(language)) addAttr(node, "language", *language);
        if (notEmpty(version)) addAttr(node, "version", *version);
        if (notEmpty(created)) addAttr(node, "created", *created);
        if (notEmpty(ex_icon)) addAttr(node, "ex_icon", *ex_icon);
        return node;
    }
    addAttr(node, "text", notEmpty(text) ? *text : title.value_or(""));
    if (subOutlines) {
        for (const auto& child : *subOutlines) {
            if (!child) continue;
            if (xmlNodePtr c = child->buildNode(doc)) xmlAddChild(node, c);
        }
    }
    return node;
}

pf::xml::ElementPtr QXEOPMLOutline::createOutlineXMLElement() const {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr node = buildNode(doc);
    if (!node) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    xmlDocSetRootElement(doc, node);
    return pf::xml::Document::adopt(doc)->rootElement();
}

std::string QXEOPMLOutline::description() const {
    std::ostringstream s;
    s << "<QXEOPMLOutline: " << static_cast<const void*>(this) << "> " << text.value_or("(null)") << " "
      << title.value_or("(null)") << " child:" << (subOutlines ? subOutlines->size() : 0);
    return s.str();
}

std::optional<std::vector<QXEOPMLOutlinePtr>> readOPMLOutlines(const pf::Data& data,
                                                               const QXEOPMLOutline::SubItemBlock& subItem,
                                                               pf::ErrorOut error) {
    pf::xml::ParseOptions options;
    std::optional<pf::Error> parseError;
    auto doc = pf::xml::Document::parse(data, options, &parseError);
    if (!doc) {
        if (error) *error = parseError;
        return std::nullopt;
    }
    auto root = doc->rootElement();
    if (!root || root->name() != "opml") {
        fail(error, kQXEOPMLOutlineNotOPML, "The file is not an OPML document.");
        return std::nullopt;
    }
    std::vector<QXEOPMLOutlinePtr> out;
    QXEOPMLOutline::ReadState state;  // one count for the whole file
    for (const auto& body : root->elementsForName("body")) {
        for (const auto& child : body->elementsForName("outline")) {
            auto o = QXEOPMLOutline::read(child, 0, 0, subItem, state);
            if (state.error) {
                if (error) *error = state.error;
                return std::nullopt;
            }
            if (o) out.push_back(o);
        }
        break;
    }
    return out;
}

}  // namespace lunvex
