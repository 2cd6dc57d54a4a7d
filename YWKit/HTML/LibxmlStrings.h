#pragma once
// Casts between libxml2's byte strings and ours, and the node kinds the
// handles work with. Private to this folder; any thread.
#include <libxml/tree.h>

#include <string>

namespace yw {

inline const char* cstr(const xmlChar* s) { return reinterpret_cast<const char*>(s); }
inline const xmlChar* xstr(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

inline bool isTreeType(int t) {
    return t == XML_ELEMENT_NODE || t == XML_TEXT_NODE || t == XML_CDATA_SECTION_NODE || t == XML_PI_NODE ||
           t == XML_COMMENT_NODE;
}
inline bool isDocType(int t) { return t == XML_DOCUMENT_NODE || t == XML_HTML_DOCUMENT_NODE; }

}  // namespace yw
