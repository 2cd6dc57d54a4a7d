#pragma once
// YWHTMLNode: a handle on one libxml2 primitive of an HTML document tree.
//
// Handles hold no data of their own. A handle without an owner owns its
// primitive and frees it when it goes away; a handle with an owner frees
// nothing and keeps its owner (and so the document) alive. Navigation makes a
// fresh handle on every call, owned by the handle that was asked. A handle
// whose primitive is freed by a removal answers as empty afterwards. One
// thread at a time per tree.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/HTML/LibxmlForward.h"
#include "YWKit/HTML/NodeHandleRegistry.h"
#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

class YWHTMLNode;
class YWHTMLDocument;
class YWHTMLElement;
class YWHTMLAttributeNode;
class YWHTMLNamespaceNode;
using YWHTMLNodePtr = std::shared_ptr<YWHTMLNode>;
using YWHTMLNodeList = std::vector<YWHTMLNodePtr>;

inline constexpr const char* kYWHTMLErrorDomain = "YWHTMLErrorDomain";

// Node kinds answered by kind().
enum YWHTMLNodeKind : int {
    YWHTMLInvalidKind = 0,
    YWHTMLDocumentKind = 1,
    YWHTMLElementKind = 2,
    YWHTMLAttributeKind = 3,
    YWHTMLNamespaceKind = 4,
    YWHTMLProcessingInstructionKind = 5,
    YWHTMLCommentKind = 6,
    YWHTMLTextKind = 7,
    YWHTMLDTDKind = 8,
    YWHTMLEntityDeclarationKind = 9,
    YWHTMLAttributeDeclarationKind = 10,
    YWHTMLElementDeclarationKind = 11,
    YWHTMLNotationDeclarationKind = 12,
};

// Serialisation option bits.
inline constexpr unsigned long kYWHTMLNodeCompactEmptyElement = 4;
inline constexpr unsigned long kYWHTMLNodePrettyPrint = 131072;

class YWHTMLNode : public std::enable_shared_from_this<YWHTMLNode> {
public:
    // (results so far or nullptr, node or nullptr, index (all bits set on the final call), finished) → stop.
    using NodeBlock = std::function<bool(const YWHTMLNodeList* results, const YWHTMLNodePtr& node, std::size_t index,
                                         bool finished)>;
    // (child, stop flag) → remove the child.
    using RemoveBlock = std::function<bool(const YWHTMLNodePtr& child, bool& stop)>;
    // (node, depth, action) → text to append; action 1 = append and skip children, 2 = append and visit.
    using ConvertBlock = std::function<std::optional<pf::Value>(const YWHTMLNodePtr& node, int depth, int& action)>;
    // (node, depth, handled) → replacement text when handled.
    using CallerBlock = std::function<std::optional<pf::Value>(const YWHTMLNodePtr& node, int depth, bool& handled)>;
    using CancelBlock = std::function<bool()>;

    YWHTMLNode(void* primitive, YWHTMLNodePtr owner);
    YWHTMLNode(const YWHTMLNode&) = delete;
    YWHTMLNode& operator=(const YWHTMLNode&) = delete;
    virtual ~YWHTMLNode();

    // Plain construction gives an invalid node.
    static YWHTMLNodePtr init();

    void* genericPtr() const { return ptr_; }
    const YWHTMLNodePtr& owner() const { return owner_; }
    xmlNodePtr xmlNode() const { return static_cast<xmlNodePtr>(ptr_); }

    // ---- kinds, names, values ----
    virtual int kind() const;
    virtual std::optional<std::string> name() const;
    virtual void setName(const std::string& name);
    virtual std::optional<std::string> stringValue() const;
    virtual void setStringValue(const std::string& value);
    virtual std::size_t index() const;
    virtual std::size_t level() const;
    virtual std::optional<std::string> localName() const;
    virtual std::string prefix() const;
    virtual std::optional<std::string> URI() const;
    virtual void setURI(const std::optional<std::string>& uri);

    // ---- navigation ----
    virtual std::shared_ptr<YWHTMLDocument> rootDocument();
    virtual YWHTMLNodePtr parent();
    virtual std::size_t childCount() const;
    virtual std::optional<YWHTMLNodeList> children();
    // Throws pf::InternalInconsistencyException past the end.
    virtual YWHTMLNodePtr childAtIndex(std::size_t index);
    virtual YWHTMLNodePtr previousSibling();
    virtual YWHTMLNodePtr nextSibling();
    virtual YWHTMLNodePtr previousNode();
    virtual YWHTMLNodePtr nextNode();
    virtual void detach();

    // ---- serialisation and copies ----
    std::string description() const { return HTMLStringWithOptions(0); }
    std::string HTMLString() const { return HTMLStringWithOptions(0); }
    // Empty when the dump fails or gives nothing.
    virtual std::string HTMLStringWithOptions(unsigned long options) const;
    pf::Data HTMLData() const { return pf::Data(HTMLString()); }
    pf::Data HTMLDataWithOptions(unsigned long options) const { return pf::Data(HTMLStringWithOptions(options)); }
    virtual YWHTMLNodePtr copy() const;
    bool isEqual(const YWHTMLNode& other) const;
    bool operator==(const YWHTMLNode& other) const { return isEqual(other); }

    // ---- editing shared with elements (no effect here) ----
    virtual void removeChildNodes(const RemoveBlock& block);
    virtual void removeChildNode(const YWHTMLNodePtr& node);

    // ---- factories: owner-less handles on new primitives ----
    static std::shared_ptr<YWHTMLElement> elementWithName(const std::string& name);
    static std::shared_ptr<YWHTMLElement> elementWithName(const std::string& name, const std::string& stringValue);
    static std::shared_ptr<YWHTMLElement> elementWithName(const std::string& name, const YWHTMLNodeList& children,
                                                          const YWHTMLNodeList& attributes);
    static std::shared_ptr<YWHTMLElement> elementWithNameURI(const std::string& name, const std::string& uri);
    static std::shared_ptr<YWHTMLAttributeNode> attributeWithName(const std::string& name, const std::string& value);
    static std::shared_ptr<YWHTMLAttributeNode> attributeWithName(const std::string& name, const std::string& uri,
                                                                  const std::string& value);
    static std::shared_ptr<YWHTMLNamespaceNode> namespaceWithName(const std::string& name, const std::string& value);
    static YWHTMLNodePtr processingInstructionWithName(const std::string& name, const std::string& value);
    static YWHTMLNodePtr commentWithStringValue(const std::string& value);
    static YWHTMLNodePtr textWithStringValue(const std::string& value);
    // A handle of the class that fits the primitive's type.
    static YWHTMLNodePtr nodeWithUnknownPrimitive(void* primitive, const YWHTMLNodePtr& owner);
    static YWHTMLNodePtr nodeWithPrimitive(void* primitive, const YWHTMLNodePtr& owner);

    // ---- qualified names ----
    static std::optional<std::string> localNameForName(const std::optional<std::string>& name);
    static std::string prefixForName(const std::optional<std::string>& name);
    static void getPrefix(std::string& prefix, std::optional<std::string>& localName,
                          const std::optional<std::string>& name);
    static void getHasPrefix(bool& hasPrefix, std::optional<std::string>& localName,
                             const std::optional<std::string>& name);

    // The current thread's last libxml2 error.
    static std::optional<pf::Error> lastError();

    // ---- tree surgery on primitives ----
    static void detachChild(xmlNodePtr child);
    static void detachChild(xmlNodePtr child, bool clean, bool fixNamespaces);
    static void removeChild(xmlNodePtr child);
    static void removeAllChildrenFromNode(xmlNodePtr node);
    static void detachAttribute(xmlAttrPtr attr);
    static void detachAttribute(xmlAttrPtr attr, bool clean);
    static void removeAttribute(xmlAttrPtr attr);
    static void removeAllAttributesFromNode(xmlNodePtr node);
    static void detachNamespace(xmlNsPtr ns, xmlNodePtr node);
    static void removeNamespace(xmlNsPtr ns, xmlNodePtr node);
    static void removeAllNamespacesFromNode(xmlNodePtr node);
    static void recursiveMigrateNamespace(xmlNsPtr ns, xmlNsPtr to, xmlNodePtr node);
    static void recursiveFixDefaultNamespacesInNode(xmlNodePtr node, xmlNodePtr newRoot);
    static void recursiveStripNamespace(xmlNsPtr ns, xmlNodePtr node);
    static void stripDocPointersFromAttr(xmlAttrPtr attr);
    static void recursiveStripDocPointersFromNode(xmlNodePtr node);

    // ---- XPath queries (the receiver is the context node) ----
    // Bounds one evaluation of an XPath from outside input: libxml2 stops it
    // after `operations` steps (0: no bound) with an error; `used` and
    // `exceeded` tell how it went.
    struct XPathBudget {
        unsigned long operations = 0;
        unsigned long used = 0;
        bool exceeded = false;
    };
    std::optional<YWHTMLNodeList> nodesForXPath(const std::string& xpath, pf::ErrorOut error,
                                                const NodeBlock& block, XPathBudget* budget = nullptr);
    std::optional<YWHTMLNodeList> nodesForXPath(const std::string& xpath, pf::ErrorOut error) {
        return nodesForXPath(xpath, error, nullptr);
    }
    std::optional<YWHTMLNodeList> nodesForXPath(const std::string& xpath) { return nodesForXPath(xpath, nullptr, nullptr); }
    YWHTMLNodePtr nodeForXPath(const std::string& xpath);

    // ---- node paths ----
    virtual std::string XPath() const;
    std::string XPathToNode(const YWHTMLNodePtr& ancestor) const;

    // ---- predicates and lookups ----
    bool isTextNode() const;
    bool isElementNode() const;
    bool isCommentNode() const;
    bool isDocNode() const;
    std::optional<std::string> tagName() const { return name(); }
    xmlNodePtr _childNodePtr() const;
    YWHTMLNodePtr firstChild();
    std::optional<YWHTMLNodeList> childrenNoText();
    YWHTMLNodePtr findChildTag(const std::string& name);
    std::optional<std::string> getAttributeName(const std::string& name, bool allowPartial, bool allowNoCase) const;
    std::optional<std::string> getAttributeName(const std::string& name) const { return getAttributeName(name, false, false); }
    std::optional<std::string> getAttributeCaseName(const std::string& name) const { return getAttributeName(name, false, true); }
    std::optional<std::string> getContainsAttributeName(const std::string& name) const {
        return getAttributeName(name, true, false);
    }
    std::optional<std::string> getContainsAttributeCaseName(const std::string& name) const {
        return getAttributeName(name, true, true);
    }
    std::optional<std::string> getAttrClassValue() const { return getAttributeCaseName("class"); }
    virtual pf::Dictionary attributesAsDictionary() const;

    // ---- text and values ----
    std::optional<std::string> textValue() const;
    std::string jcTextValue() const;
    std::optional<std::string> allTextContents();
    std::optional<std::string> descTextValue();
    std::string& convertAllTextContents(const YWHTMLNodePtr& node, int depth, std::string& out, bool* cancelled,
                                        const ConvertBlock& convert, const CancelBlock& cancel);
    std::string convertAllTextContentsBlock(const CallerBlock& block, const CancelBlock& cancel);
    std::optional<double> numberValue() const;
    std::optional<pf::Date> dateValue() const;
    std::optional<std::string> rawContents() const;

    // ---- removal ----
    void removeFromParent();

protected:
    bool isTreeNode() const;
    bool isContainer() const;
    YWHTMLNodePtr self() { return shared_from_this(); }
    std::optional<std::string> textWalk(bool descriptionFlag);
    void clear() {
        node_handles::remove(&ptr_, nullptr);
        ptr_ = nullptr;
        owner_.reset();
    }

    void* ptr_ = nullptr;
    YWHTMLNodePtr owner_;

    friend class YWHTMLElement;
    friend class YWHTMLDocument;
    friend class YWHTMLAttributeNode;
    friend class YWHTMLNamespaceNode;
};

}  // namespace yw
