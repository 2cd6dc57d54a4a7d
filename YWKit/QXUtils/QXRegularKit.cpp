#include "YWKit/QXUtils/QXRegularKit.h"

#include "YWKit/QXUtils/NSRegularExpression+QXRegex.h"

namespace yw {

QXRegularKit::QXRegularKit(std::string string, std::string regex)
    : srcString(std::move(string)),
      regexString(std::move(regex)),
      reoption(pf::kRegexDotMatchesLineSeparators | pf::kRegexAnchorsMatchLines) {
    loadRegexExpress();
}

void QXRegularKit::loadRegexExpress() {
    std::optional<pf::Error> error;
    regExp = pf::Regex::compile(regexString, reoption, &error);
    regExpError = regExp ? std::nullopt : error;
}

bool QXRegularKit::isMatch() const { return regExp && yw::isMatch(*regExp, srcString); }

bool QXRegularKit::isMatchWithrange(pf::Range range) const { return regExp && yw::isMatch(*regExp, srcString, range); }

std::optional<std::vector<pf::RegexMatch>> QXRegularKit::getCommonResult(const std::string& string, const std::string& pattern) {
    return yw::getCommonResult(string, pattern);
}

}  // namespace yw
