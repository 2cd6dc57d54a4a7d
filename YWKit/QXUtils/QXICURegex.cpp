#include "YWKit/QXUtils/QXICURegex.h"

#include "YWKit/QXUtils/NSArray+QXICURegexEX.h"

namespace yw {

std::optional<std::vector<std::string>> QXICURegex::addGroupRegexs() const {
    if (!list) return std::nullopt;
    return QXICUOneCapture(*list);
}

}  // namespace yw
