#pragma once
// In-place operations of a mutable string: XML escaping and trimming.
#include <string>

namespace yw {

// "&", '"', "'", ">", "<" → "&amp;", "&quot;", "&#x27;", "&gt;", "&lt;" (ampersand first).
std::string& xmlSimpleEscape(std::string& s);
// The reverse, with "&#x92;" and "&#x96;" also read as "'"; "&amp;" goes last.
std::string& xmlSimpleUnescape(std::string& s);
// ASCII white space (space, \t \n \v \f \r) at the start / end removed.
void trimBegin(std::string& s);
void trimEnd(std::string& s);
void trimEB(std::string& s);
// Unicode white space and line breaks at both ends removed.
void trimByCallSystemFunc(std::string& s);

}  // namespace yw
