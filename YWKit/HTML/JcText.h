#pragma once
// The text cleaning of YWHTMLNode::jcTextValue, for callers that walk the
// tree themselves: "\n", "\r", "\t", "&nbsp;" and "&#13;" removed, runs of
// spaces collapsed to one, trimmed at both ends.
#include <string>
#include <string_view>

namespace yw {

std::string jcText(std::string_view s);

}  // namespace yw
