#pragma once
// The common-pattern catalogue: each function answers a new list of pattern
// texts (ICU syntax), and the wrapping of patterns into one capture group.
#include <string>
#include <string_view>
#include <vector>

namespace yw {

using StringList = std::vector<std::string>;

StringList QXICUInteger();
StringList QXICUHexNumber();
StringList QXICUFloating();
StringList QXICUFloatingExponent();
StringList QXICUSeparatedNumberInteger();
StringList QXICUSeparatedNumberFloat();
// One line break: CR LF, LF, VT, FF, CR, NEL, a line or a paragraph separator.
StringList QXICUNewLine();
StringList QXICUEmptyLine();
StringList QXICUEmptyOrWhitespaceLine();
StringList QXICUStripLeadingWhitespace();
StringList QXICUStripTrailingWhitespace();
StringList QXICUStripLeadingAndTrailingWhitespace();
// A double-quoted string with backslash escapes, over several lines / within one line.
StringList QXICUQuotedStringMultipleLines();
StringList QXICUQuotedStringSingleLines();
StringList QXICUHTMLComment();
StringList QXICUPerlAndShellComment();
StringList QXICUCCCCOBJCComment();
StringList QXICUCCCCOBJCCommentAndLeadingWhitespace();
// The comma that separates fields (commas outside double quotes).
StringList QXICUCSVLine();
StringList QXICUHttp();
StringList QXICUEmail();
StringList QXICUHostName();
StringList QXICUNetworkIP();
StringList QXICUNetworkNetmask();
StringList QXICUNetIpAndHostname();

// "(" + pattern + ")".
std::string QXICUOneCapture(std::string_view pattern);
StringList QXICUOneCapture(const StringList& patterns);

}  // namespace yw
