#pragma once
// QXEOPMLFileOutHeader: one OPML file, where it came from and its head.
#include <memory>

#include "app/feeds/opml/QXEOPMLOutHeader.h"

namespace lunvex {

class QXEOPMLFileOutHeader {
public:
    QXEOPMLFileOutHeader() = default;
    static std::shared_ptr<QXEOPMLFileOutHeader> initWithTilte(const OptText& title) {
        auto h = std::make_shared<QXEOPMLFileOutHeader>();
        h->head = std::make_shared<QXEOPMLOutHeader>();
        h->head->title = title;
        return h;
    }

    OptText fromFileUrl, fromFileUrlName, fromFileType;
    QXEOPMLOutHeaderPtr head;
};
using QXEOPMLFileOutHeaderPtr = std::shared_ptr<QXEOPMLFileOutHeader>;

}  // namespace lunvex
