#pragma once
// QXXPathQuery: an XML document as a tree of nested dictionaries, built by
// the streaming parser, with simple slash-separated path queries.
//
// Every element node is a dictionary with "name", "attributes", "value"
// (its own character data) and "children"; the root holds only "children".
#include <mutex>
#include <optional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

namespace yw {

class QXXPathQuery {
public:
    QXXPathQuery() = default;
    explicit QXXPathQuery(pf::Data xmlData) : xmlData_(std::move(xmlData)) {}
    static QXXPathQuery initWithData(pf::Data data) { return QXXPathQuery(std::move(data)); }
    // Reads a local file (file:// URL or path); an unreadable one gives an empty query.
    static QXXPathQuery initWithContentsOfURL(const std::string& url);

    // Parses xmlData into the tree; false when there is no data or the parser failed
    // (the tree then holds what was built before the error).
    bool parse();

    std::optional<pf::Array> objectsForXPath(const std::string& path) const;
    std::optional<pf::Array> valuesForXPath(const std::string& path) const;
    std::optional<pf::Value> objectForXPath(const std::string& path) const;
    std::optional<std::string> valueForXPath(const std::string& path) const;

    static pf::Dictionary rootDictionary();
    static pf::Dictionary childDictionary();

    pf::Data xmlData() const;
    void setXmlData(pf::Data d);
    pf::Dictionary domDictionary() const;
    std::optional<pf::Error> parserError() const;

private:
    mutable std::mutex mutex_;
    pf::Data xmlData_;
    pf::Dictionary domDictionary_;
    std::optional<pf::Error> parserError_;
};

// Path queries on a tree node (any dictionary of the tree).
std::string name(const pf::Dictionary& node);
std::string value(const pf::Dictionary& node);
pf::Dictionary attributes(const pf::Dictionary& node);
std::optional<pf::Array> children(const pf::Dictionary& node);
// nullopt when the node has no "children" entry; empty for an empty name.
std::optional<pf::Array> childObjectsForName(const pf::Dictionary& node, const std::string& name);
std::optional<pf::Value> childObjectForName(const pf::Dictionary& node, const std::string& name);
std::optional<pf::Array> objectsForXPath(const pf::Dictionary& node, const std::string& path, bool absolute);
pf::Array valuesForXPath(const pf::Dictionary& node, const std::string& path, bool absolute);
std::optional<pf::Value> objectForXPath(const pf::Dictionary& node, const std::string& path, bool absolute);
std::optional<std::string> valueForXPath(const pf::Dictionary& node, const std::string& path, bool absolute);
inline std::optional<pf::Array> objectsForAbsolutePath(const pf::Dictionary& n, const std::string& p) { return objectsForXPath(n, p, true); }
inline pf::Array valuesForAbsolutePath(const pf::Dictionary& n, const std::string& p) { return valuesForXPath(n, p, true); }
inline std::optional<pf::Value> objectForAbsolutePath(const pf::Dictionary& n, const std::string& p) { return objectForXPath(n, p, true); }
inline std::optional<std::string> valueForAbsolutePath(const pf::Dictionary& n, const std::string& p) { return valueForXPath(n, p, true); }
inline std::optional<pf::Array> objectsForRelativePath(const pf::Dictionary& n, const std::string& p) { return objectsForXPath(n, p, false); }
inline pf::Array valuesForRelativePath(const pf::Dictionary& n, const std::string& p) { return valuesForXPath(n, p, false); }
inline std::optional<pf::Value> objectForRelativePath(const pf::Dictionary& n, const std::string& p) { return objectForXPath(n, p, false); }
inline std::optional<std::string> valueForRelativePath(const pf::Dictionary& n, const std::string& p) { return valueForXPath(n, p, false); }
inline std::optional<pf::Array> objectsForXPath(const pf::Dictionary& n, const std::string& p) { return objectsForXPath(n, p, false); }
inline pf::Array valuesForXPath(const pf::Dictionary& n, const std::string& p) { return valuesForXPath(n, p, false); }
inline std::optional<pf::Value> objectForXPath(const pf::Dictionary& n, const std::string& p) { return objectForXPath(n, p, false); }
inline std::optional<std::string> valueForXPath(const pf::Dictionary& n, const std::string& p) { return valueForXPath(n, p, false); }

}  // namespace yw
