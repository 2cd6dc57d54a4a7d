#include "app/site/parsers/DUZTextParser.h"

#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZPath.h"

namespace lunvex {

bool DUZTextParser::setString(const std::string& text) {
    text_ = prepareHanldeInputString(text);
    current_ = BBSValue();
    return text_.has_value();
}

bool DUZTextParser::setHTMLData(const pf::Data& data, const char* encodeIANAName) {
    return loadData(data, encodeIANAName ? std::optional<std::string>(encodeIANAName) : std::nullopt);
}

bool DUZTextParser::loadData(const pf::Data& data, const std::optional<std::string>& charset) {
    std::optional<std::string> decoded;
    if (charset) decoded = DUZData::decodeWithName(data, *charset);
    if (!decoded) decoded = DUZData::decodeWithName(data, "utf-8");
    if (!decoded) return false;
    return setString(*decoded);
}

BBSValue DUZTextParser::currentNodeValue() const {
    if (!current_.isNull()) return current_;
    return text_ ? BBSValue::ofValue(pf::Value(*text_)) : BBSValue();
}

BBSValue DUZTextParser::getSearchNode(const std::optional<std::string>&) { return currentNodeValue(); }

BBSValue DUZTextParser::getValueFromPath(DUZPath& path, const BBSResultCallBack& callBack, bool extendFlag) {
    BBSValue value, node;
    std::optional<pf::Array> depends;
    bool reported = false;
    bool done = false;
    if (path.function) {
        path.updateFunctionParam(path.function.get());
        path.function->setBeto(path.beto());
        value = BBSValue::ofValue(path.function->run());
        done = true;
    }
    if (!done) {
        value = BBSValue::ofValue(path.getPathStaticValue());
        auto& ex = path.expression;
        if (value.isNull() && ex && ex->orgString && !ex->orgString->empty() && ex->input == 1) {
            value = BBSValue::ofValue(ex->handelExpressRegexPart(path.pathValueForString(pf::Value(*ex->orgString))));
        } else if (path.expression || path.subExpression) {
            BBSValue x = value.isNull() ? (text_ ? BBSValue::ofValue(pf::Value(*text_)) : BBSValue()) : value;
            getValueFromPath(path, x, [&](const BBSValue& n, const BBSValue& v, const std::optional<pf::Array>& d, bool final, bool has) {
                node = n;
                value = (!has && v.isNull()) ? n : v;
                if (final) {
                    if (node.isNull()) node = value;
                    if (callBack) callBack(node, value, d);
                    reported = true;
                } else if (d && !value.isNull()) {
                    depends = d;
                }
            });
        }
    }
    if (!reported) {
        if (extendFlag) value = handleResult(value, path);
        if (node.isNull()) node = value;
        if (callBack) callBack(node, value, depends);
    }
    return value;
}

}  // namespace lunvex
