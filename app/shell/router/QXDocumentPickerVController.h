#pragma once
// The document picker: the desktop's file chooser, one file at a time, its
// filters made from the asked document types. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Gtk {
class FileChooserNative;
class Window;
}  // namespace Gtk

namespace lunvex::shell {

class QXDocumentPickerVController {
public:
    // (chosen file URIs, empty when cancelled; cancelled; always true).
    using Handler = std::function<void(const std::vector<std::string>& urls, bool cancelled, bool flag)>;
    struct Filter {
        std::string name;
        std::vector<std::string> patterns, mimeTypes;
    };
    // One filter per kind the types name, in their order, no kind twice;
    // unknown types offer any file.
    static std::vector<Filter> filtersForTypes(const std::vector<std::string>& types);

    // Shows the chooser over parent (mode 0: import); the handler runs once.
    static void show(Gtk::Window* parent, const std::vector<std::string>& types, std::int64_t mode, Handler handler);
};

}  // namespace lunvex::shell
