#pragma once
// QXEOPMLBuilder: builds the XML tree of an exported OPML document and prints it.
#include <string>

#include "app/feeds/model/QXEOPMLOutline.h"
#include "app/feeds/opml/QXEOPMLOutHeader.h"

namespace lunvex {

inline constexpr const char* kQXEOPMLCreatedBy = "RSS Zaraza Lunvex for iOS";

class QXEOPMLBuilder {
public:
    explicit QXEOPMLBuilder(float version);
    static QXEOPMLBuilder initWithVersion(float version) { return QXEOPMLBuilder(version); }

    pf::xml::ElementPtr headerEle();
    pf::xml::ElementPtr bodyEle();
    OptText getHeaderTagValue(const std::string& name) const;
    void setHeaderTag(const std::string& name, const OptText& value);
    void setHeaderTilte(const OptText& title) { setHeaderTag("title", title); }
    void updateOuterHeader(const QXEOPMLOutHeader& header);

    // A null parent means the body.
    pf::xml::ElementPtr addOutLineObject(const QXEOPMLOutlinePtr& outline, const pf::xml::ElementPtr& parent);
    pf::xml::ElementPtr addOutLineFolder(const std::string& text, const pf::xml::ElementPtr& parent);
    pf::xml::ElementPtr addOutLine(const OptText& title, const OptText& url, const OptText& link, const OptText& icon,
                                   const OptText& type, const pf::xml::ElementPtr& parent);

    void prapare();
    std::string outXML();
    std::string outPrintXML();

    pf::xml::DocumentPtr doc;
    pf::xml::ElementPtr root;

private:
    pf::xml::ElementPtr childElement(const std::string& name, bool create);
    pf::xml::ElementPtr wrap(xmlNodePtr node) const;
    xmlNodePtr parentNode(const pf::xml::ElementPtr& parent);
    std::string print(bool indented) const;
};

}  // namespace lunvex
