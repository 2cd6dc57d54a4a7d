#pragma once
// HTMLNode: a view of one node of a libxml2 HTML document.
//
// A view normally owns no node: the document belongs to its parser, but a
// view keeps it alive until the view goes (the parser's freeDoc only lets go
// of it); a view whose node was removed from the tree answers as empty. A view
// made with a name constructor (or initWithPrivateXMLNode) owns its node and
// marks it through libxml2's private field; while marked, removing the node
// from a tree detaches it instead of freeing it, and the owner frees it when
// it goes away without the node having found a parent.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/HTML/LibxmlForward.h"
#include "foundation/value/Value.h"

namespace yw {

class HTMLNode;
using HTMLNodePtr = std::shared_ptr<HTMLNode>;
using HTMLNodeList = std::vector<HTMLNodePtr>;

// Node kinds of nodetype().
enum HTMLNodeType : std::int32_t {
    HTMLHrefNode = 0,
    HTMLTextNode = 1,
    HTMLUnkownNode = 2,
    HTMLCodeNode = 3,
    HTMLSpanNode = 4,
    HTMLPNode = 5,
    HTMLLiNode = 6,
    HTMLUlNode = 7,
    HTMLImageNode = 8,
    HTMLOlNode = 9,
    HTMLStrongNode = 10,
    HTMLPreNode = 11,
    HTMLBlockQuoteNode = 12,
    HTMLCommentNode = 13,
};

// Serialisation option bits.
inline constexpr unsigned long kHTMLNodeCompactEmptyElement = 4;
inline constexpr unsigned long kHTMLNodeExpandEmptyElement = 2;
inline constexpr unsigned long kHTMLNodePrettyPrint = 0x20000;

class HTMLNode : public std::enable_shared_from_this<HTMLNode> {
public:
    // ---- creating and owning ----
    // A view that does not own the node.
    static HTMLNodePtr initWithXMLNode(xmlNodePtr node);
    static HTMLNodePtr HTMLNodeWithXMLNode(xmlNodePtr node) { return initWithXMLNode(node); }
    // A view that owns the node.
    static HTMLNodePtr initWithPrivateXMLNode(xmlNodePtr node);
    // A new parentless element owned by the result; nullptr when it cannot be made.
    static HTMLNodePtr initWithName(const std::string& name);
    static HTMLNodePtr initWithName(const std::string& name, const std::string& stringValue);
    static HTMLNodePtr htmlNodeWithName(const std::string& name) { return initWithName(name); }
    virtual ~HTMLNode();

    void nodeRetain();
    void nodeRelease();
    bool htmlNodeIsNull() const;
    xmlNodePtr htmlNode() const { return node_; }

    bool operator==(const HTMLNode& o) const { return node_ == o.node_; }
    std::size_t hash() const { return reinterpret_cast<std::size_t>(node_); }

    // ---- base operations ----
    HTMLNodePtr parent() const;
    HTMLNodePtr nextSibling() const;
    HTMLNodePtr previousSibling() const;
    HTMLNodePtr firstChild() const;
    // Every child except text nodes.
    HTMLNodeList children() const;
    std::string tagName() const;
    std::optional<std::string> className() const { return getAttributeNamed("class"); }
    std::optional<std::string> getAttributeNamed(const std::string& name) const;
    HTMLNodePtr findChildTag(const std::string& tag) const;
    HTMLNodeList findChildTags(const std::string& tag) const;
    HTMLNodePtr findChildWithAttribute(const std::string& attribute, const std::string& value, bool allowPartial) const;
    HTMLNodeList findChildrenWithAttribute(const std::string& attribute, const std::string& value, bool allowPartial) const;
    HTMLNodePtr findChildOfClass(const std::string& cls) const;
    HTMLNodeList findChildrenOfClass(const std::string& cls) const;
    std::optional<std::string> contents() const;
    std::string allContents() const;
    std::optional<std::string> rawContents() const;
    HTMLNodeType nodetype() const;

    // ---- tests and attribute lookups ----
    bool isHaveChild() const;
    bool isTagNode(const std::string& tag) const;
    bool isHaveAttribute(const std::string& name) const;
    bool isHaveAttribute() const;
    bool isHaveAttribute(const std::string& name, const std::string& value) const;
    bool isHaveAttribute(const std::string& name, const std::string& value, bool allowPartial) const;
    bool isTagNode(const std::string& tag, const std::string& name, const std::string& value) const;
    pf::Dictionary allAttributeInfo() const;
    std::optional<std::string> getAttributeNamed(const std::string& name, bool allowPartial, bool allowNoCase) const;
    std::optional<std::string> getAttributeNamed(const std::string& name, bool allowPartial) const;
    std::string tagNameR() const;

    // ---- searches ----
    HTMLNodePtr findChildTag(const std::string& tag, bool allowPartial, bool allowNoCase) const;
    HTMLNodeList findChildTags(const std::string& tag, bool allowPartial, bool allowNoCase) const;
    static HTMLNodePtr findChildTag(const std::string& tag, xmlNodePtr from, bool allowPartial, bool allowNoCase);
    static void findChildTags(const std::string& tag, xmlNodePtr from, HTMLNodeList& into, bool allowPartial,
                              bool allowNoCase);
    HTMLNodePtr findChildFromFirstLevelTag(const std::string& tag, bool allowPartial, bool allowNoCase) const;
    std::optional<HTMLNodeList> findChildFromFirstLevelTags(const std::string& tag, bool allowPartial,
                                                            bool allowNoCase) const;
    HTMLNodePtr findChildFromFirstLevelTag(const std::string& tag, bool allowPartial) const;
    std::optional<HTMLNodeList> findChildFromFirstLevelTags(const std::string& tag, bool allowPartial) const;
    HTMLNodePtr findChildFromFirstLevelAttribute(const std::string& attribute, const std::string& value,
                                                 bool allowPartial) const;
    HTMLNodeList findChildrenTags(const std::string& tag, const std::string& attribute) const;
    HTMLNodeList findChildrenTags(const std::string& tag, const std::string& attribute, const std::string& value) const;
    HTMLNodeList findChildrenTags(const std::string& tag, const std::string& attribute, const std::string& value,
                                  bool allowPartial) const;
    HTMLNodePtr findFirstChildWithAttribute(const std::string& attribute, const std::string& value, bool allowPartial,
                                            const std::string& tag) const;
    HTMLNodePtr findChildWithAttribute(const std::string& attribute, const std::string& value,
                                       const std::string& tag) const;
    HTMLNodePtr findChildDivWithAttribute(const std::string& attribute, const std::string& value) const;
    HTMLNodeList commentNodes() const;
    std::string allDescription() const;

    // ---- XPath ----
    // The node stands in as the document root; the search never runs past the node.
    HTMLNodePtr nodeForXPath(const std::string& xpath) const;
    std::optional<HTMLNodeList> nodesForXPath(const std::string& xpath) const;
    std::optional<HTMLNodeList> textNodes() const { return nodesForXPath("/text()"); }
    std::optional<std::string> nodeTextForIndex(unsigned long index) const;
    // With the node as the context node of its document.
    HTMLNodePtr s_nodeForXPath(const std::string& xpath) const;
    std::optional<HTMLNodeList> s_nodesForXPath(const std::string& xpath) const;
    std::optional<HTMLNodeList> s_nodesForXPath(const std::string& xpath, bool first) const;
    static bool isXmlDocPtr(xmlNodePtr node);
    static bool isXmlNodePtr(xmlNodePtr node);

    // ---- serialisation and text ----
    std::optional<std::string> HTMLString() const { return HTMLStringWithOptions(0); }
    std::string description() const { return HTMLString().value_or(""); }
    std::optional<std::string> HTMLStringWithOptions(unsigned long options) const;
    std::optional<std::string> ContentHTMLString() const { return HTMLString(); }
    std::optional<std::string> ContentHTMLStringWithOptions(unsigned long o) const { return HTMLStringWithOptions(o); }
    // Serialisation takes its settings per call, so it is safe on any thread.
    std::optional<std::string> MainHTMLStringWithOptions(unsigned long o) const { return HTMLStringWithOptions(o); }
    std::optional<std::string> HTMLStringExpandEmptyElement() const { return HTMLStringWithOptions(kHTMLNodeExpandEmptyElement); }
    std::optional<std::string> expandHTMLString() const { return rawContents(); }
    std::optional<std::string> onlyNodeContents() const;
    std::string allTextContents() const { return allTextContents(true); }
    std::string allTextContents(bool indent) const;
    using IndentBlock = std::function<std::string(const std::string& built, const std::string& paragraph)>;
    using CancelBlock = std::function<bool()>;
    // (node, depth, leaf, handled out-flag) → text that starts the node's text.
    using TextCallBack = std::function<std::string(const HTMLNode& node, int depth, bool leaf, bool& handled)>;
    std::string allTextContents(bool indent, const IndentBlock& indentBlock, const CancelBlock& cancel,
                                const TextCallBack& callBack) const;
    std::string p_allTextContents(const CancelBlock& cancel, int deep, const TextCallBack& callBack) const;
    // Kept for callers that set the old process-wide choice; serialisation
    // itself reads the per-call option bit instead.
    static void setXmlSaveNoEmptyTags(bool noEmptyTags);

    // ---- editing ----
    void setStringValue(const std::string& value);
    void addChild(const HTMLNode& child);
    void addPrevSibling(const HTMLNode& sibling);
    void addNextSibling(const HTMLNode& sibling);
    void insertChild(const HTMLNode& child, unsigned long index);
    void setChildren(const HTMLNodeList& children);
    void removeAllChildren();
    void removeChildAtIndex(unsigned long index);
    void removeChild(xmlNodePtr child);
    void removeHTMLChild(const HTMLNodePtr& child);
    bool isContainAtChild(const HTMLNodePtr& node) const;
    void removeHTMLSubNode(const HTMLNodePtr& node);
    void addAttribute(const std::string& name, const std::string& value);
    void setAttributeNamed(const std::string& name, const std::string& value);
    void removeAttributeForName(const std::string& name);
    void removeAttribute(xmlAttrPtr attribute);
    void removeNodesForXpath(const std::string& xpath);
    void removeChildWithTag(const std::string& tag);
    void removeOnlyChildWithTags(const std::string& tag);
    void removeChildWithTags(const std::string& tag);
    void removeChildWithTags(const std::string& tag, const std::string& attribute);
    void removeChildWithTags(const std::string& tag, const std::string& attribute, const std::string& value);
    void removeChildWithTag(const std::string& tag, const std::string& attribute);
    void removeChildWithTag(const std::string& tag, const std::string& attribute, const std::string& value);
    void removeChildWithTag(const std::string& tag, const std::string& attribute, const std::string& value,
                            const std::optional<std::string>& contentContain);

    // ---- raw libxml2 mechanics ----
    static void nodeFree(xmlNodePtr node);
    static void removeAllChildrenFromNode(xmlNodePtr node);
    static void removeAllAttributesFromNode(xmlNodePtr node);
    static void removeAllNamespacesFromNode(xmlNodePtr node);
    static void detachChild(xmlNodePtr child, xmlNodePtr parent, bool nullifyPointers);
    static void removeChild(xmlNodePtr child, xmlNodePtr parent);
    static void detachAttribute(xmlAttrPtr attribute, xmlNodePtr node);
    static void removeAttribute(xmlAttrPtr attribute, xmlNodePtr node);
    static void recursiveStripDocPointersFromNode(xmlNodePtr node);
    static void stripDocPointersFromAttr(xmlAttrPtr attribute);

    HTMLNode(const HTMLNode&) = delete;
    HTMLNode& operator=(const HTMLNode&) = delete;

protected:
    // The view registers itself: it keeps its node's document alive, and its
    // node pointer becomes null when the node is freed under it (see
    // NodeHandleRegistry.h), so every operation then answers as empty.
    explicit HTMLNode(xmlNodePtr node);
    xmlNodePtr node_;
    xmlDocPtr keptDoc_ = nullptr;
    // Whether this view took ownership: a view that does not own its node never
    // touches it when it goes away (the node may be freed already).
    bool owns_ = false;

private:
    void removeMatches(const HTMLNodeList& matches);
};

}  // namespace yw
