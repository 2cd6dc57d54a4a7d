#pragma once
// QXDocumentPickerVController: the file picker of imports. One block hears
// the picked paths, or the cancel; after a pick the picker closes itself.
// Single selection, every file name shown. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/DocumentPicker.h"

namespace lunvex::ui {

class QXDocumentPickerVController : public std::enable_shared_from_this<QXDocumentPickerVController> {
public:
    QXDocumentPickerVController(std::vector<std::string> documentTypes, pf::ui::DocumentPickerMode mode);
    // (paths or none, cancelled, always YES).
    std::function<void(const std::optional<std::vector<std::string>>& urls, bool cancelled, bool)> handleDocumentUrls;

    void present(pf::ui::Window* parent);
    bool isPresented() const { return picker_->isPresented(); }
    bool isDismissed() const { return dismissed_; }
    const std::shared_ptr<pf::ui::DocumentPicker>& picker() const { return picker_; }

    void didPickDocumentsAtURLs(const std::vector<std::string>& urls) { handleURLs(urls, false); }
    void didPickDocumentAtURL(const std::optional<std::string>& url) {
        if (url) handleURLs(std::vector<std::string>{*url}, false);
    }
    void documentPickerWasCancelled() { handleURLs(std::nullopt, true); }

private:
    void handleURLs(const std::optional<std::vector<std::string>>& urls, bool cancelled);
    std::shared_ptr<pf::ui::DocumentPicker> picker_;
    bool dismissed_ = false;
};

}  // namespace lunvex::ui
