#pragma once
// pf::ui::DocumentPicker: lets the user choose files to open, or a place to
// export to (a GtkFileChooserNative on GTK). The completion gets the chosen
// paths, empty when cancelled. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Forward.h"

namespace pf::ui {

enum class DocumentPickerMode { Open, Export };

class DocumentPicker : public std::enable_shared_from_this<DocumentPicker> {
public:
    using Completion = std::function<void(const std::vector<std::string>& paths)>;
    static std::shared_ptr<DocumentPicker> create(DocumentPickerMode mode, std::vector<std::string> patterns = {});
    ~DocumentPicker();

    bool allowsMultipleSelection = false;
    // For Export: the suggested file name.
    std::string suggestedName;
    void present(Window* parent, Completion completion);
    // Finishes as if the user chose (tests, and the GTK response).
    void finish(const std::vector<std::string>& paths);
    bool isPresented() const { return completion_ != nullptr; }
    DocumentPickerMode mode() const { return mode_; }
    const std::vector<std::string>& patterns() const { return patterns_; }

private:
    DocumentPicker(DocumentPickerMode mode, std::vector<std::string> patterns)
        : mode_(mode), patterns_(std::move(patterns)) {}
    DocumentPickerMode mode_;
    std::vector<std::string> patterns_;
    Completion completion_;
    void* native_ = nullptr;
};

}  // namespace pf::ui
