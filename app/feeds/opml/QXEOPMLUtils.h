#pragma once
// QXEOPMLUtils: a one-call OPML reader that reports outlines one by one.
#include <functional>
#include <optional>
#include <string>

#include "app/feeds/model/QXEOPMLOutline.h"

namespace lunvex {

class QXEOPMLUtils {
public:
    using RootBlock = std::function<void(const std::optional<std::string>& fileUrl, std::int64_t count,
                                         std::int64_t index, const QXEOPMLOutlinePtr& outline,
                                         const std::optional<pf::Error>& error, bool finished)>;

    // fileUrl is a path or a file: URL.
    static void OPMLUtilsParserOPMLFileUrl(const std::optional<std::string>& fileUrl,
                                           const QXEOPMLOutline::SubItemBlock& subItem, const RootBlock& rootBlock);

    // The outline elements below body, counted at every depth, against the
    // reader's nesting and size caps; the error when the file goes beyond them.
    static std::optional<pf::Error> checkOutlineLimits(const pf::xml::ElementPtr& body);
    // The document, or nullptr with an error when the recovering parse kept
    // nothing of it (no root element): such bytes are not a tree.
    static pf::xml::DocumentPtr withRoot(pf::xml::DocumentPtr doc, std::optional<pf::Error>& error);
    // The root's first child element of that name.
    static pf::xml::ElementPtr firstChildElement(const pf::xml::ElementPtr& parent, const std::string& name);
    // A file: URL or a plain path, as a path.
    static std::string pathOfFileUrl(const std::string& fileUrl);
};

}  // namespace lunvex
