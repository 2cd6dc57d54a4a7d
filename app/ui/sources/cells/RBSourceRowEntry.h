#pragma once
// One entry of a source list's store: a feed's row, or a found article's
// row (with the feed it came from, when known). Main thread only.
#include <glibmm/object.h>

#include <memory>

#include "app/feeds/model/QXEModel.h"
#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex::ui {

class RBSourceRowEntry : public Glib::Object {
public:
    static Glib::RefPtr<RBSourceRowEntry> create(RBRssPtr source, std::shared_ptr<QXEModel> article) {
        auto e = Glib::make_refptr_for_instance<RBSourceRowEntry>(new RBSourceRowEntry());
        e->source = std::move(source), e->article = std::move(article);
        return e;
    }
    RBRssPtr source;
    std::shared_ptr<QXEModel> article;

protected:
    RBSourceRowEntry() : Glib::ObjectBase(typeid(RBSourceRowEntry)) {}
};

}  // namespace lunvex::ui
