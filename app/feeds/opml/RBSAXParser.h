#pragma once
// RBSAXParser: a thin wrapper of libxml2's push (SAX2) parser that forwards
// element starts and ends, character data and the end of the document to a
// delegate, and can collect the character data of one element.
//
// Parsing never touches the network and never substitutes or loads entities;
// an OPML file whose outlines nest or number beyond the outline reader's caps
// is stopped, and error() says why.
#include <libxml/parser.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace lunvex {

class RBSAXParser;

// Every operation is optional; names, prefixes and URIs arrive as libxml2
// gives them (NUL-terminated UTF-8, a missing one as nullptr), attributes as
// libxml2's five pointers per attribute.
class RBSAXParserDelegate {
public:
    virtual ~RBSAXParserDelegate() = default;
    virtual void saxParserXMLStartElement(RBSAXParser&, const xmlChar* /*localName*/, const xmlChar* /*prefix*/,
                                          const xmlChar* /*uri*/, int /*numberOfNamespaces*/,
                                          const xmlChar** /*namespaces*/, int /*numberOfAttributes*/,
                                          int /*numberDefaulted*/, const xmlChar** /*attributes*/) {}
    virtual void saxParserXMLEndElement(RBSAXParser&, const xmlChar* /*localName*/, const xmlChar* /*prefix*/,
                                        const xmlChar* /*uri*/) {}
    virtual void saxParserXMLCharactersFound(RBSAXParser&, const xmlChar* /*characters*/, std::size_t /*length*/) {}
    virtual void saxParserDidReachEndOfDocument(RBSAXParser&) {}
    // A shared string for a name or a value, or nullptr to let the parser make one.
    virtual const std::string* saxParserInternedStringForName(RBSAXParser&, const xmlChar* /*name*/,
                                                              const xmlChar* /*prefix*/) {
        return nullptr;
    }
    virtual const std::string* saxParserInternedStringForValue(RBSAXParser&, const xmlChar* /*value*/,
                                                               std::size_t /*length*/) {
        return nullptr;
    }
};

// A received name matches when present and equal byte for byte, its end included.
bool RBSAXEqualTags(const xmlChar* received, const char* name);

class RBSAXParser {
public:
    explicit RBSAXParser(std::weak_ptr<RBSAXParserDelegate> delegate);
    ~RBSAXParser();
    RBSAXParser(const RBSAXParser&) = delete;
    RBSAXParser& operator=(const RBSAXParser&) = delete;

    // libxml2's one-time set-up; also done by the first parser made.
    static void initialize();

    void parseData(const pf::Data& data) { parseBytes(data.data(), data.size()); }
    void parseBytes(const void* bytes, std::size_t numberOfBytes);
    void finishParsing();
    void cancel();

    void beginStoringCharacters();
    void endStoringCharacters();
    const pf::Data* currentCharacters() const;
    std::optional<std::string> currentString() const;
    std::optional<std::string> currentStringWithTrimmedWhitespace() const;

    // Attribute name to value, or nullopt when there are none.
    std::optional<pf::Dictionary> attributesDictionary(const xmlChar** attributes, int numberOfAttributes);

    // Set when the parse was stopped for going beyond the outline caps.
    const std::optional<pf::Error>& error() const { return error_; }

    // libxml2's callbacks land here.
    void xmlEndDocument();
    void xmlCharactersFound(const xmlChar* characters, int length);
    void xmlStartElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int numberOfNamespaces,
                         const xmlChar** namespaces, int numberOfAttributes, int numberDefaulted,
                         const xmlChar** attributes);
    void xmlEndElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri);

private:
    void stopWith(std::int64_t code, const std::string& what);

    std::weak_ptr<RBSAXParserDelegate> delegate_;
    xmlParserCtxtPtr context_ = nullptr;
    bool storingCharacters_ = false;
    std::optional<pf::Data> characters_;
    int outlineDepth_ = 0;
    std::int64_t outlineCount_ = 0;
    bool stopped_ = false;
    std::optional<pf::Error> error_;
};

}  // namespace lunvex
