#include "app/shell/router/QXDocumentPickerVController.h"

#include <gtkmm.h>

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::shell {

namespace qx_document_picker_detail {
QXDocumentPickerVController::Filter filterFor(const std::string& type) {
    if (type == "public.opml" || type == "readerlunvex.opml" || type == "readerlunvex.opml2")
        return {"OPML", {"*.opml", "*.OPML"}, {"text/x-opml", "text/x-opml+xml"}};
    if (type == "public.xml") return {"XML", {"*.xml", "*.XML"}, {"application/xml", "text/xml"}};
    if (type == "public.text") return {"Text", {}, {"text/*"}};
    return {"All Files", {"*"}, {}};
}
}  // namespace qx_document_picker_detail

std::vector<QXDocumentPickerVController::Filter> QXDocumentPickerVController::filtersForTypes(
    const std::vector<std::string>& types) {
    std::vector<Filter> filters;
    for (const auto& type : types) {
        auto filter = qx_document_picker_detail::filterFor(type);
        const bool seen = std::any_of(filters.begin(), filters.end(),
                                      [&](const Filter& f) { return f.name == filter.name; });
        if (!seen) filters.push_back(std::move(filter));
    }
    if (filters.empty()) filters.push_back(qx_document_picker_detail::filterFor(""));
    return filters;
}

void QXDocumentPickerVController::show(Gtk::Window* parent, const std::vector<std::string>& types, std::int64_t mode,
                                       Handler handler) {
    (void)mode;  // import is the only mode a desktop chooser has
    auto chooser = Gtk::FileChooserNative::create(yw::localized("Open"), Gtk::FileChooser::Action::OPEN,
                                                  yw::localized("Open"), yw::localized("Cancel"));
    if (parent) chooser->set_transient_for(*parent);
    chooser->set_modal(true);
    chooser->set_select_multiple(false);
    for (const auto& f : filtersForTypes(types)) {
        auto filter = Gtk::FileFilter::create();
        filter->set_name(yw::localized(f.name));
        for (const auto& p : f.patterns) filter->add_pattern(p);
        for (const auto& m : f.mimeTypes) filter->add_mime_type(m);
        chooser->add_filter(filter);
    }
    // Kept until it answers; let go after the answer, outside its own signal.
    auto keep = std::make_shared<Glib::RefPtr<Gtk::FileChooserNative>>(chooser);
    Gtk::FileChooserNative* raw = chooser.get();
    chooser->signal_response().connect([raw, keep, handler](int response) {
        std::vector<std::string> urls;
        if (response == Gtk::ResponseType::ACCEPT)
            if (auto file = raw->get_file()) urls.push_back(file->get_uri());
        raw->hide();
        Glib::signal_idle().connect_once([keep] { keep->reset(); });
        if (handler) handler(urls, urls.empty(), true);
    });
    chooser->show();
}

}  // namespace lunvex::shell
