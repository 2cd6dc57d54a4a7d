#pragma once
// NodeHandleRegistry: what node handles need to stay safe while the tree
// under them changes.
//
// A handle registers the address of its primitive pointer. Code that frees
// primitives (removing a subtree, an attribute, a namespace) first calls
// forget...(), which sets every registered pointer into the freed part to
// null, so those handles answer as empty instead of touching freed memory.
//
// A handle may also hold a document: releaseDocument() frees it at once when
// no such handle is left, otherwise when the last one goes.
#include "YWKit/HTML/LibxmlForward.h"

namespace yw::node_handles {

void add(void** slot, xmlDocPtr keepDoc);
void remove(void** slot, xmlDocPtr keptDoc);

// Call before freeing: the node and everything below it (attributes,
// namespace declarations, children).
void forgetTree(xmlNodePtr node);
void forgetAttribute(xmlAttrPtr attribute);
void forgetNamespace(xmlNsPtr ns);

// The owner of doc lets go of it.
void releaseDocument(xmlDocPtr doc);

}  // namespace yw::node_handles
