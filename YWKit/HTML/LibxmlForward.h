#pragma once
// libxml2's tree pointer types, declared as libxml2 declares them, so headers
// that only pass nodes around do not make every includer read libxml2.
extern "C" {
typedef struct _xmlDoc xmlDoc;
typedef xmlDoc* xmlDocPtr;
typedef struct _xmlNode xmlNode;
typedef xmlNode* xmlNodePtr;
typedef struct _xmlAttr xmlAttr;
typedef xmlAttr* xmlAttrPtr;
typedef struct _xmlNs xmlNs;
typedef xmlNs* xmlNsPtr;
}
