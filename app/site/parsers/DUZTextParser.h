#pragma once
// DUZTextParser: the rule parser over plain-text answers. The whole answer is
// one text; a path takes its value from its function, its static value or
// the text, shaped by its expression and, through a sub-path, by an inner
// parser over the result. It has no XPath search.
#include <memory>
#include <optional>
#include <string>

#include "app/site/parsers/DUZCommonParser.h"

namespace lunvex {

class DUZTextParser : public DUZCommonParser {
public:
    static std::int64_t ParserTypeValue() { return 3; }
    std::int64_t parserTypeValue() const override { return ParserTypeValue(); }

    const std::optional<std::string>& text() const { return text_; }
    bool setString(const std::string& text) override;
    bool setHTMLData(const pf::Data& data, const char* encodeIANAName) override;
    bool loadData(const pf::Data& data, const std::optional<std::string>& charset) override;
    bool isValidParser() const override { return text_.has_value(); }
    bool canhandleObject(const BBSValue& object) const override { return !object.node && object.value.isString(); }
    BBSValue currentNodeValue() const override;
    void setCurrentNodeValue(const BBSValue& node) override { current_ = node; }
    BBSValue getSearchNode(const std::optional<std::string>& scope) override;
    using BBSHTMLParser::getValueFromPath;
    BBSValue getValueFromPath(DUZPath& path, const BBSResultCallBack& callBack, bool handleExtendFlag) override;

private:
    std::optional<std::string> text_;
    BBSValue current_;
};

}  // namespace lunvex
