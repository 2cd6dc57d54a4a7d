#include "app/ui/views/QXDocumentPickerVController.h"

namespace lunvex::ui {

QXDocumentPickerVController::QXDocumentPickerVController(std::vector<std::string> documentTypes,
                                                         pf::ui::DocumentPickerMode mode)
    : picker_(pf::ui::DocumentPicker::create(mode, std::move(documentTypes))) {
    picker_->allowsMultipleSelection = false;
}

void QXDocumentPickerVController::present(pf::ui::Window* parent) {
    dismissed_ = false;
    std::weak_ptr<QXDocumentPickerVController> weak = weak_from_this();
    picker_->present(parent, [weak](const std::vector<std::string>& paths) {
        auto self = weak.lock();
        if (!self) return;
        if (paths.empty())
            self->documentPickerWasCancelled();
        else
            self->didPickDocumentsAtURLs(paths);
    });
}

void QXDocumentPickerVController::handleURLs(const std::optional<std::vector<std::string>>& urls, bool cancelled) {
    if (handleDocumentUrls) handleDocumentUrls(urls, cancelled, true);
    // The native chooser has closed by now; a pick also ends the picker's turn.
    if (!cancelled) dismissed_ = true;
}

}  // namespace lunvex::ui
