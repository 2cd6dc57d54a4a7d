#include "YWKit/QXUtils/NSArray+QXICURegexEX.h"

namespace yw {

StringList QXICUInteger() { return {R"([+\-]?[0-9]+)"}; }
StringList QXICUHexNumber() { return {R"(0[xX][0-9a-fA-F]+)"}; }
StringList QXICUFloating() { return {R"([+\-]?(?:[0-9]*\.[0-9]+|[0-9]+\.))"}; }
StringList QXICUFloatingExponent() { return {R"([+\-]?(?:[0-9]*\.[0-9]+|[0-9]+\.)(?:[eE][+\-]?[0-9]+)?)"}; }
StringList QXICUSeparatedNumberInteger() { return {R"([0-9]{1,3}(?:,[0-9]{3})*)"}; }
StringList QXICUSeparatedNumberFloat() { return {R"([0-9]{1,3}(?:,[0-9]{3})*(?:\.[0-9]+)?)"}; }
// CR, LF, VT and FF are the characters themselves; NEL is the escape.
StringList QXICUNewLine() { return {"(?:\r\n|[\n\x0B\f\r\\x85\\p{Zl}\\p{Zp}])"}; }
StringList QXICUEmptyLine() { return {R"((?m:^$))"}; }
StringList QXICUEmptyOrWhitespaceLine() { return {R"((?m-s:^\s*$))"}; }
StringList QXICUStripLeadingWhitespace() { return {R"((?m-s:^\s*(.*?)$))"}; }
StringList QXICUStripTrailingWhitespace() { return {R"((?m-s:^(.*?)\s*$))"}; }
StringList QXICUStripLeadingAndTrailingWhitespace() { return {R"((?m-s:^\s*(.*?)\s*$))"}; }
StringList QXICUQuotedStringMultipleLines() { return {R"RX((?s:"(?:[^"\\]|\\.)*"))RX"}; }
StringList QXICUQuotedStringSingleLines() { return {R"RX("(?:[^"\\\r\n]|\\[^\r\n])*")RX"}; }
StringList QXICUHTMLComment() { return {R"((?s:<--.*?-->))"}; }
StringList QXICUPerlAndShellComment() { return {R"((?m-s:#.*$))"}; }
StringList QXICUCCCCOBJCComment() { return {R"((?m-s://.*$))", R"((?s:/\*.*?\*/))"}; }
StringList QXICUCCCCOBJCCommentAndLeadingWhitespace() { return {R"((?m-s:\s*//.*$))"}; }
StringList QXICUCSVLine() {
    return {R"RX(,(?=(?:(?:[^"\\]*+|\\")*"(?:[^"\\]*+|\\")*")*(?!(?:[^"\\]*+|\\")*"(?:[^"\\]*+|\\")*$)))RX"};
}
StringList QXICUHttp() {
    return {R"RX(\bhttps?://[a-zA-Z0-9\-.]+(?:(?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)RX",
            R"RX(\b(https?)://([a-zA-Z0-9\-.]+)((?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)RX",
            R"RX(\b(https?)://(?:(\S+?)(?::(\S+?))?@)?([a-zA-Z0-9\-.]+)(?::(\d+))?((?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)RX"};
}
StringList QXICUEmail() {
    return {R"(\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*)", R"(\b([a-zA-Z0-9%_.+\-]+)@([a-zA-Z0-9.\-]+?\.[a-zA-Z]{2,6})\b)"};
}
StringList QXICUHostName() { return {R"(\b(?:[a-zA-Z0-9][a-zA-Z0-9\-]{0,61}?[a-zA-Z0-9]\.)+[a-zA-Z]{2,6}\b)"}; }
StringList QXICUNetworkIP() { return {R"(\b(?:\d{1,3}\.){3}\d{1,3}\b)"}; }
StringList QXICUNetworkNetmask() { return {R"(\b((?:\d{1,3}\.){3}\d{1,3})(?:/(\d{1,2}))?\b)"}; }
StringList QXICUNetIpAndHostname() {
    return {R"(\b(?:(?:\d{1,3}\.){3}\d{1,3}|(?:[a-zA-Z0-9][a-zA-Z0-9\-]{0,61}?[a-zA-Z0-9]\.)+[a-zA-Z]{2,6})\b)"};
}

std::string QXICUOneCapture(std::string_view pattern) { return "(" + std::string(pattern) + ")"; }

StringList QXICUOneCapture(const StringList& patterns) {
    StringList out;
    out.reserve(patterns.size());
    for (const std::string& p : patterns) out.push_back(QXICUOneCapture(p));
    return out;
}

}  // namespace yw
