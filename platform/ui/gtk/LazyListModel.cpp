#include "ui/gtk/LazyListModel.h"

#include <map>

struct PfLazyListModel {
    GObject parent;
    guint n;
    std::map<guint, GObject*>* alive;  // by position; the items hold no reference from here
};

struct PfLazyListModelClass {
    GObjectClass parent;
};

static void pf_lazy_list_model_iface_init(GListModelInterface* iface);

G_DEFINE_TYPE_WITH_CODE(PfLazyListModel, pf_lazy_list_model, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(G_TYPE_LIST_MODEL, pf_lazy_list_model_iface_init))

namespace pf::ui::gtk {

namespace lazy_list_model_detail {

PfLazyListModel* self(gpointer p) {
    return G_TYPE_CHECK_INSTANCE_CAST(p, pf_lazy_list_model_get_type(), PfLazyListModel);
}

// An item went: forget it wherever it is now.
void itemGone(gpointer data, GObject* item) {
    auto* m = static_cast<PfLazyListModel*>(data);
    for (auto it = m->alive->begin(); it != m->alive->end(); ++it) {
        if (it->second == item) {
            m->alive->erase(it);
            return;
        }
    }
}

}  // namespace lazy_list_model_detail

GListModel* lazyListModelNew() {
    return G_LIST_MODEL(g_object_new(pf_lazy_list_model_get_type(), nullptr));
}

void lazyListModelSplice(GListModel* model, guint position, guint removed, guint added) {
    namespace d = lazy_list_model_detail;
    PfLazyListModel* m = d::self(model);
    if (position > m->n) position = m->n;
    if (removed > m->n - position) removed = m->n - position;
    std::map<guint, GObject*> moved;
    for (auto [pos, item] : *m->alive) {
        if (pos < position) {
            moved[pos] = item;
        } else if (pos >= position + removed) {
            moved[pos - removed + added] = item;
        } else {
            // Removed: a list still holding it lets go later.
            g_object_weak_unref(item, d::itemGone, m);
        }
    }
    *m->alive = std::move(moved);
    m->n = m->n - removed + added;
    if (removed || added) g_list_model_items_changed(model, position, removed, added);
}

}  // namespace pf::ui::gtk

static GType pf_lazy_list_model_get_item_type(GListModel*) { return G_TYPE_OBJECT; }

static guint pf_lazy_list_model_get_n_items(GListModel* model) {
    return pf::ui::gtk::lazy_list_model_detail::self(model)->n;
}

static gpointer pf_lazy_list_model_get_item(GListModel* model, guint position) {
    PfLazyListModel* m = pf::ui::gtk::lazy_list_model_detail::self(model);
    if (position >= m->n) return nullptr;
    auto it = m->alive->find(position);
    if (it != m->alive->end()) return g_object_ref(it->second);
    GObject* item = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_object_weak_ref(item, pf::ui::gtk::lazy_list_model_detail::itemGone, m);
    (*m->alive)[position] = item;
    return item;
}

static void pf_lazy_list_model_iface_init(GListModelInterface* iface) {
    iface->get_item_type = pf_lazy_list_model_get_item_type;
    iface->get_n_items = pf_lazy_list_model_get_n_items;
    iface->get_item = pf_lazy_list_model_get_item;
}

static void pf_lazy_list_model_finalize(GObject* object) {
    PfLazyListModel* m = pf::ui::gtk::lazy_list_model_detail::self(object);
    for (auto [pos, item] : *m->alive) g_object_weak_unref(item, pf::ui::gtk::lazy_list_model_detail::itemGone, m);
    delete m->alive;
    G_OBJECT_CLASS(pf_lazy_list_model_parent_class)->finalize(object);
}

static void pf_lazy_list_model_class_init(PfLazyListModelClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = pf_lazy_list_model_finalize;
}

static void pf_lazy_list_model_init(PfLazyListModel* m) {
    m->n = 0;
    m->alive = new std::map<guint, GObject*>();
}
