#pragma once
// pf::xml: the XML tree wrapper over libxml2.
//
// Every wrapper object holds one libxml2 node (its primitive) and shares
// ownership of the tree it lives in, so a node handed out keeps its document
// alive. Parsing never touches the network and never loads external
// entities or DTDs.
#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"

struct _xmlXPathContext;

namespace pf::xml {

inline constexpr const char* kErrorDomain = "XMLErrorDomain";

// libxml2's node kinds.
enum class Kind : int {
    Invalid = 0,
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    DocumentType = 14,
    HTMLDocument = 13,
    Namespace = 18,
};

class Node;
class Element;
class Document;
using NodePtr = std::shared_ptr<Node>;
using ElementPtr = std::shared_ptr<Element>;
using DocumentPtr = std::shared_ptr<Document>;

namespace detail {
// Owns a libxml2 tree: a document, or a node that belongs to no document.
// A document's XPath context (namespaces registered once) is made at its
// first query and kept; queries on one tree take turns on it.
struct TreeOwner {
    xmlDocPtr doc = nullptr;
    xmlNodePtr loose = nullptr;
    ::_xmlXPathContext* xpath = nullptr;
    std::mutex xpathLock;
    ~TreeOwner();
};
using OwnerPtr = std::shared_ptr<TreeOwner>;
}  // namespace detail

class Node : public std::enable_shared_from_this<Node> {
public:
    virtual ~Node() = default;

    // Wraps a libxml2 node of the tree that owner keeps alive, as the matching wrapper type.
    static NodePtr wrap(xmlNodePtr node, detail::OwnerPtr owner);
    // Namespace declarations are not nodes in libxml2; they get their own wrapper.
    static NodePtr wrapNamespace(xmlNsPtr ns, xmlNodePtr parent, detail::OwnerPtr owner);

    Kind kind() const;
    // Element-like kinds 1 to 8.
    bool isNodeLike() const;
    std::string name() const;
    // The text content of the node and its descendants.
    std::string stringValue() const;
    std::vector<NodePtr> children() const;
    std::size_t childCount() const;
    NodePtr parent() const;
    NodePtr nextSibling() const;
    NodePtr previousSibling() const;
    DocumentPtr rootDocument() const;
    // The node serialised as markup (no formatting).
    std::string XMLString() const;

    // XPath from this node: relative expressions start here; namespaces
    // declared on the document's first child are registered by prefix.
    // firstOnly stops after the first node. nullopt on a bad expression
    // (the error goes to *error and to lastXPathError()).
    std::optional<std::vector<NodePtr>> nodesForXPath(const std::string& xpath, ErrorOut error = nullptr,
                                                      bool firstOnly = false) const;
    // The error of the calling thread's last failed XPath evaluation.
    static std::optional<Error> lastXPathError();

    xmlNodePtr primitive() const { return node_; }
    xmlNsPtr namespacePrimitive() const { return ns_; }
    const detail::OwnerPtr& owner() const { return owner_; }

protected:
    Node(xmlNodePtr node, xmlNsPtr ns, detail::OwnerPtr owner) : node_(node), ns_(ns), owner_(std::move(owner)) {}
    xmlNodePtr node_;
    xmlNsPtr ns_;  // set for namespace wrappers, whose node_ is the declaring element
    detail::OwnerPtr owner_;

    friend class Document;
};

class Element : public Node {
public:
    using Node::Node;
    std::vector<NodePtr> attributes() const;
    NodePtr attributeForName(const std::string& name) const;
    std::vector<ElementPtr> elementsForName(const std::string& name) const;
    std::vector<NodePtr> namespaces() const;
    std::optional<std::string> attributeValue(const std::string& name) const;
};

// Parse options of our own, mapped onto libxml2's.
struct ParseOptions {
    bool recover = false;
    bool mergeCData = false;   // CDATA sections become text nodes
    bool dropBlanks = true;    // white-space-only text nodes are dropped
    const char* encoding = nullptr;  // IANA name; nullptr lets the declaration or a BOM decide
};

class Document : public Node {
public:
    using Node::Node;
    // Parses bytes; the parse reads exactly the given length (a NUL byte does not end it).
    static DocumentPtr parse(const Data& data, const ParseOptions& options, ErrorOut error = nullptr);
    static DocumentPtr parse(const std::string& text, const ParseOptions& options, ErrorOut error = nullptr);
    // Takes ownership of a libxml2 document.
    static DocumentPtr adopt(xmlDocPtr doc);

    ElementPtr rootElement() const;
    xmlDocPtr docPrimitive() const { return reinterpret_cast<xmlDocPtr>(node_); }
    std::string XMLStringWithDeclaration() const;

    // The error the kit keeps on a document (last error met while parsing).
    std::optional<Error> docError;
};

// The calling thread's last libxml2 error as an error object (code 1,
// description, level, texts, domain, code), then libxml2's last error is reset.
// nullopt when libxml2 holds none.
std::optional<Error> takeLastError();

}  // namespace pf::xml
