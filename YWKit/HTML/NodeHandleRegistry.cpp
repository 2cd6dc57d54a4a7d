#include "YWKit/HTML/NodeHandleRegistry.h"

#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace yw::node_handles {

namespace node_handle_registry_detail {

struct DocState {
    long handles = 0;
    bool released = false;
};

struct Registry {
    std::mutex lock;
    std::unordered_map<const void*, std::vector<void**>> slots;
    std::unordered_map<xmlDocPtr, DocState> docs;
    std::atomic<long> count{0};
};

Registry& registry() {
    // Never destroyed: handles may outlive static destruction order.
    static Registry* r = new Registry();
    return *r;
}

void forgetLocked(Registry& r, const void* primitive) {
    auto it = r.slots.find(primitive);
    if (it == r.slots.end()) return;
    for (void** slot : it->second) *slot = nullptr;
    r.count -= static_cast<long>(it->second.size());
    r.slots.erase(it);
}

void forgetAttributeLocked(Registry& r, xmlAttrPtr a) {
    forgetLocked(r, a);
    for (xmlNodePtr c = a->children; c; c = c->next) forgetLocked(r, c);
}

void forgetTreeLocked(Registry& r, xmlNodePtr root) {
    std::vector<xmlNodePtr> stack{root};
    while (!stack.empty()) {
        xmlNodePtr n = stack.back();
        stack.pop_back();
        forgetLocked(r, n);
        if (n->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = n->properties; a; a = a->next) forgetAttributeLocked(r, a);
            for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) forgetLocked(r, ns);
        }
        if (n->type == XML_ENTITY_REF_NODE) continue;  // its children belong to the entity
        for (xmlNodePtr c = n->children; c; c = c->next) stack.push_back(c);
    }
}

}  // namespace node_handle_registry_detail

using node_handle_registry_detail::registry;

void add(void** slot, xmlDocPtr keepDoc) {
    if (!slot || (!*slot && !keepDoc)) return;
    auto& r = registry();
    std::lock_guard lk(r.lock);
    if (*slot) {
        r.slots[*slot].push_back(slot);
        ++r.count;
    }
    if (keepDoc) ++r.docs[keepDoc].handles;
}

void remove(void** slot, xmlDocPtr keptDoc) {
    auto& r = registry();
    xmlDocPtr toFree = nullptr;
    {
        std::lock_guard lk(r.lock);
        if (slot && *slot) {
            auto it = r.slots.find(*slot);
            if (it != r.slots.end()) {
                auto& v = it->second;
                auto at = std::find(v.begin(), v.end(), slot);
                if (at != v.end()) {
                    v.erase(at);
                    --r.count;
                }
                if (v.empty()) r.slots.erase(it);
            }
        }
        if (keptDoc) {
            auto d = r.docs.find(keptDoc);
            if (d != r.docs.end() && --d->second.handles <= 0) {
                if (d->second.released) toFree = keptDoc;
                r.docs.erase(d);
            }
        }
    }
    if (toFree) {
        forgetTree(reinterpret_cast<xmlNodePtr>(toFree));
        xmlFreeDoc(toFree);
    }
}

void forgetTree(xmlNodePtr node) {
    auto& r = registry();
    if (!node || r.count.load() == 0) return;
    std::lock_guard lk(r.lock);
    node_handle_registry_detail::forgetTreeLocked(r, node);
}

void forgetAttribute(xmlAttrPtr attribute) {
    auto& r = registry();
    if (!attribute || r.count.load() == 0) return;
    std::lock_guard lk(r.lock);
    node_handle_registry_detail::forgetAttributeLocked(r, attribute);
}

void forgetNamespace(xmlNsPtr ns) {
    auto& r = registry();
    if (!ns || r.count.load() == 0) return;
    std::lock_guard lk(r.lock);
    node_handle_registry_detail::forgetLocked(r, ns);
}

void releaseDocument(xmlDocPtr doc) {
    if (!doc) return;
    auto& r = registry();
    {
        std::lock_guard lk(r.lock);
        auto d = r.docs.find(doc);
        if (d != r.docs.end() && d->second.handles > 0) {
            d->second.released = true;
            return;
        }
    }
    forgetTree(reinterpret_cast<xmlNodePtr>(doc));
    xmlFreeDoc(doc);
}

}  // namespace yw::node_handles
