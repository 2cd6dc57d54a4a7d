#include "app/feeds/opml/QXEOPMLUtils.h"

#include <vector>

#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "YWKit/Category/NS_Category/XMLTreeAdditions.h"
#include "app/feeds/opml/QXEOPMLOutHeader.h"
#include "foundation/files/FileManager.h"

namespace lunvex {

namespace {
bool isOutline(xmlNodePtr n) {
    return n->type == XML_ELEMENT_NODE && n->name && std::string_view(reinterpret_cast<const char*>(n->name)) == "outline";
}
}  // namespace

std::optional<pf::Error> QXEOPMLUtils::checkOutlineLimits(const pf::xml::ElementPtr& body) {
    if (!body) return std::nullopt;
    // Iterative walk: a hostile file must not be able to exhaust the stack here.
    std::vector<std::pair<xmlNodePtr, int>> stack;
    for (xmlNodePtr c = body->primitive()->children; c; c = c->next)
        if (isOutline(c)) stack.emplace_back(c, 0);
    std::int64_t count = 0;
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        if (level > kQXEOPMLMaxDepth)
            return pf::Error::make(kQXEOPMLOutlineErrorDomain, kQXEOPMLOutlineTooDeep,
                                   "The outlines are nested too deeply.");
        if (++count > kQXEOPMLMaxOutlines)
            return pf::Error::make(kQXEOPMLOutlineErrorDomain, kQXEOPMLOutlineTooMany,
                                   "The file holds too many outlines.");
        for (xmlNodePtr c = node->children; c; c = c->next)
            if (isOutline(c)) stack.emplace_back(c, level + 1);
    }
    return std::nullopt;
}

pf::xml::DocumentPtr QXEOPMLUtils::withRoot(pf::xml::DocumentPtr doc, std::optional<pf::Error>& error) {
    if (!doc || doc->rootElement()) return doc;
    error = doc->docError ? doc->docError
                          : pf::Error::make(pf::xml::kErrorDomain, 1, "The document has no root element.");
    return nullptr;
}

pf::xml::ElementPtr QXEOPMLUtils::firstChildElement(const pf::xml::ElementPtr& parent, const std::string& name) {
    if (!parent) return nullptr;
    auto found = parent->elementsForName(name);
    return found.empty() ? nullptr : found.front();
}

std::string QXEOPMLUtils::pathOfFileUrl(const std::string& fileUrl) {
    constexpr std::string_view scheme = "file://";
    if (fileUrl.compare(0, scheme.size(), scheme) == 0) return fileUrl.substr(scheme.size());
    return fileUrl;
}

void QXEOPMLUtils::OPMLUtilsParserOPMLFileUrl(const std::optional<std::string>& fileUrl,
                                             const QXEOPMLOutline::SubItemBlock& subItem,
                                             const RootBlock& rootBlock) {
    auto report = [&](const std::optional<std::string>& url, std::int64_t count, std::int64_t index,
                      const QXEOPMLOutlinePtr& o, const std::optional<pf::Error>& e, bool finished) {
        if (rootBlock) rootBlock(url, count, index, o, e, finished);
    };
    if (!fileUrl) return report(std::nullopt, 0, 0, nullptr, std::nullopt, true);
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(pathOfFileUrl(*fileUrl));
    if (!bytes || bytes->empty()) return report(fileUrl, 0, 0, nullptr, std::nullopt, true);

    std::optional<pf::Error> error;
    pf::xml::DocumentPtr doc;
    if (auto text = yw::YWUSDUTF8String(*bytes); text && !text->empty())
        doc = withRoot(yw::XMLDocumentInit::initWithXMLString(*text, 0, &error), error);
    if (!doc) doc = withRoot(yw::XMLDocumentInit::initWithData(*bytes, 0, &error), error);
    if (!doc) doc = withRoot(yw::XMLDocumentInit::initWithData(*bytes, &error), error);
    if (!doc) return report(fileUrl, 0, 0, nullptr, error, true);

    auto root = doc->rootElement();
    auto header = QXEOPMLOutHeader::initWithElement(firstChildElement(root, "head"));
    (void)header;  // read for completeness, never reported
    auto body = firstChildElement(root, "body");
    if (auto limit = checkOutlineLimits(body)) return report(fileUrl, 0, 0, nullptr, limit, true);
    std::vector<pf::xml::ElementPtr> elements;
    if (body) elements = body->elementsForName("outline");
    const auto count = static_cast<std::int64_t>(elements.size());
    // A file without outlines still tells the caller it is done.
    if (count == 0) return report(fileUrl, 0, 0, nullptr, std::nullopt, true);
    for (std::int64_t i = 0; i < count; ++i) {
        auto o = QXEOPMLOutline::initWithElement(elements[static_cast<std::size_t>(i)], 0, subItem);
        report(fileUrl, count, i, o, std::nullopt, i == count - 1);
    }
}

}  // namespace lunvex
