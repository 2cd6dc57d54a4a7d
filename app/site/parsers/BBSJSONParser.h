#pragma once
// BBSJSONParser: the rule parser over JSON answers (an API's answer, JSON in
// a page's script). Paths are the slash-separated JSON paths; the walk over
// a site's definitions is the common parser's.
#include <memory>
#include <optional>
#include <string>

#include "app/site/parsers/DUZCommonParser.h"

namespace lunvex {

class BBSJSONParser : public DUZCommonParser {
public:
    static std::int64_t ParserTypeValue() { return 1; }
    std::int64_t parserTypeValue() const override { return ParserTypeValue(); }

    static std::shared_ptr<BBSJSONParser> initWithString(const std::string& text, pf::ErrorOut error = nullptr);
    // The JSON value found in a text, or null; with entity decoding as a fallback.
    static pf::Value _pHandleJSONString(const std::string& text);
    static pf::Value privateHandleJSONString(const std::string& text);

    const pf::Value& root() const { return root_; }
    void setRoot(pf::Value v) { root_ = std::move(v); }
    std::optional<std::string> stringForPath(const std::string& path) const;

    bool setString(const std::string& text) override;
    bool setHTMLData(const pf::Data& data, const char* encodeIANAName) override;
    bool loadData(const pf::Data& data, const std::optional<std::string>& charset) override;
    bool isValidParser() const override { return !root_.isNull(); }
    bool canhandleObject(const BBSValue& object) const override;
    BBSValue currentNodeValue() const override { return current_; }
    void setCurrentNodeValue(const BBSValue& node) override;
    BBSValue getSearchNode(const std::optional<std::string>& scope) override;
    BBSValue getAllResult(bool all, const std::string& xpath, const BBSValue& searchNode, std::int64_t wrapIndex) override;

private:
    pf::Value root_;
    BBSValue current_;
};

}  // namespace lunvex
