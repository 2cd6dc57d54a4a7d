#pragma once
// QXEOPMLOutline: one "outline" element of an OPML document, a feed (it has a
// feed address) or a folder (a text and child outlines).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/error/Error.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class QXEOPMLOutline;
using QXEOPMLOutlinePtr = std::shared_ptr<QXEOPMLOutline>;

// Errors of reading outlines: a file nested or sized beyond the caps below.
inline constexpr const char* kQXEOPMLOutlineErrorDomain = "QXEOPMLOutlineErrorDomain";
inline constexpr std::int64_t kQXEOPMLOutlineTooDeep = 1;
inline constexpr std::int64_t kQXEOPMLOutlineTooMany = 2;
inline constexpr std::int64_t kQXEOPMLOutlineNotOPML = 3;
inline constexpr int kQXEOPMLMaxDepth = 64;
inline constexpr std::int64_t kQXEOPMLMaxOutlines = 100000;

class QXEOPMLOutline {
public:
    using SubItemBlock = std::function<void(std::int64_t depth, const QXEOPMLOutlinePtr& outline)>;

    QXEOPMLOutline() = default;
    static QXEOPMLOutlinePtr make() { return std::make_shared<QXEOPMLOutline>(); }

    // The outline of an element and its descendants; nullptr when it is not
    // valid, or (with the error) when the element nests deeper than
    // kQXEOPMLMaxDepth or holds more than kQXEOPMLMaxOutlines outlines.
    static QXEOPMLOutlinePtr initWithElement(const pf::xml::NodePtr& element, pf::ErrorOut error = nullptr);
    static QXEOPMLOutlinePtr initWithElement(const pf::xml::NodePtr& element, std::int64_t deep,
                                             const SubItemBlock& subItem, pf::ErrorOut error = nullptr);

    bool isNode() const;
    bool isFold() const;
    bool valid() const;
    // A new element named "outline" in a document of its own, or nullptr.
    pf::xml::ElementPtr createOutlineXMLElement() const;
    std::string description() const;

    OptText text, title, type, xmlUrl, htmlUrl, desc, kind, language, version, created, ex_icon;
    std::int64_t interval = -1;
    std::int64_t itemMax = -1;
    std::optional<std::vector<QXEOPMLOutlinePtr>> subOutlines;

private:
    struct ReadState;
    static QXEOPMLOutlinePtr read(const pf::xml::NodePtr& node, std::int64_t deep, int level,
                                  const SubItemBlock& subItem, ReadState& state);
    xmlNodePtr buildNode(xmlDocPtr doc) const;
    friend std::optional<std::vector<QXEOPMLOutlinePtr>> readOPMLOutlines(const pf::Data&, const SubItemBlock&,
                                                                          pf::ErrorOut);
};

// Reads the top-level outlines of an OPML file's body (no network, no
// external entities); the block sees every outline at every depth. Files
// beyond the caps are refused with an error and no outlines.
std::optional<std::vector<QXEOPMLOutlinePtr>> readOPMLOutlines(const pf::Data& data,
                                                               const QXEOPMLOutline::SubItemBlock& subItem,
                                                               pf::ErrorOut error = nullptr);

}  // namespace lunvex
