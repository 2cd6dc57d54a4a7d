#pragma once
// QXXMLDictionaryParser: turns an XML document into nested dictionaries.
// Every element is a dictionary (the root's carries "_name"); attributes and
// children share its key space; a repeated child name becomes an array;
// text goes under "_text"; an element holding nothing but text collapses
// into that text in its parent. Parses in the constructor; single use.
// External entities are never loaded.
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Value.h"

namespace yw {

class QXXMLDictionaryParser {
public:
    explicit QXXMLDictionaryParser(const pf::Data& data);  // initWithData:
    explicit QXXMLDictionaryParser(const std::string& text);  // initWithString:
    QXXMLDictionaryParser(const QXXMLDictionaryParser&) = delete;
    QXXMLDictionaryParser& operator=(const QXXMLDictionaryParser&) = delete;

    // The root dictionary, or nullopt when no element started.
    std::optional<pf::Dictionary> result() const;

    // Parser events.
    void didStartElement(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes);
    void foundCharacters(const std::string& text);
    void foundCDATA(const std::string& bytes);
    void didEndElement(const std::string& name);
    // Stores the collected text in the innermost open element.
    void textEnd();

private:
    void parse(const char* bytes, std::size_t length);

    bool hasRoot_ = false;
    pf::Dictionary root_;
    std::vector<pf::Dictionary*> stack_;
    std::optional<std::string> text_;
};

// Trims white space and line breaks at both ends (Unicode white space included).
std::string QXTrimWhitespaceAndNewlines(const std::string& text);

}  // namespace yw
