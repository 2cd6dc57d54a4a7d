#pragma once
// BBSXMLRuleParser: the rule parser over XML answers (feeds, API answers,
// XML fragments). The text is cleaned (encoding declaration forced to UTF-8,
// default namespaces turned into the prefix "ywspsm", characters XML does not
// allow removed) and read without network, DTD or entity loading. Paths are
// XPaths over the document; the walk is the common parser's.
//
// The feed reader's BBSXMLParser (app/feeds/parser) keeps its own document
// type and stays in the feed library below the site engine, so the rule
// parser over XML is this class.
#include <memory>
#include <string>

#include "app/site/parsers/DUZCommonParser.h"

namespace lunvex {

class BBSXMLRuleParser : public DUZCommonParser {
public:
    static std::int64_t ParserTypeValue() { return 2; }
    std::int64_t parserTypeValue() const override { return ParserTypeValue(); }

    static std::shared_ptr<BBSXMLRuleParser> initWithString(const std::string& text, pf::ErrorOut error = nullptr);
    static std::string _FILTERXMLString(const std::string& text);

    yw::HTMLNodePtr root() const;
    bool setString(const std::string& text) override;
    bool setHTMLData(const pf::Data& data, const char* encodeIANAName) override;
    bool loadData(const pf::Data& data, const std::optional<std::string>& charset) override;
    bool canhandleObject(const BBSValue& object) const override;
    BBSValue getSearchNode(const std::optional<std::string>& scope) override;
    BBSValue getAllResult(bool all, const std::string& xpath, const BBSValue& searchNode, std::int64_t wrapIndex) override;

private:
    bool parseText(const std::string& text);
};

}  // namespace lunvex
