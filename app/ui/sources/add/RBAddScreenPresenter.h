#pragma once
// RBAddScreenPresenter: the presenter of the add screens on GTK. Toasts go
// to the screen's toast overlay (moved to the main queue when asked from a
// worker); sheets, confirmations and the name prompt are message dialogs
// over the screen's window; the touch lock makes the screen insensitive;
// the detail screen goes through the router. The screen detaches it before
// its widgets go, after which it shows nothing. Main thread, except toast.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/sources/add/RBAddPresenter.h"

typedef struct _GtkWidget GtkWidget;

namespace lunvex::ui {

class RBAddScreenPresenter : public RBAddPresenter, public std::enable_shared_from_this<RBAddScreenPresenter> {
public:
    // overlay: an AdwToastOverlay inside the screen.
    void attach(GtkWidget* overlay) { overlay_ = overlay; }
    void detach() { overlay_ = nullptr; }

    void toast(RBToastKind kind, const std::string& text) override;
    void actionSheet(const std::vector<std::string>& titles, std::function<void(long)> tapped) override;
    void confirm(const std::string& title, const std::string& message, const std::string& confirmTitle,
                 std::function<void(bool)> answer) override;
    void selectInterestClip(FolderPicked picked) override;
    void inputText(const std::string& title, std::function<void(std::optional<std::string>)> answer) override;
    void setUserInteractionEnabled(bool enabled) override;
    void openSourceDetail(const std::shared_ptr<RBSourceItem>& source,
                          const std::shared_ptr<RBAddOption>& option) override;

    // The texts shown as toasts, in order (diagnostics and tests).
    const std::vector<std::string>& shownToasts() const { return shown_; }
    // The dialog on show (tests answer it); null when none.
    GtkWidget* currentDialog() const { return dialog_; }

private:
    // A dialog with responses "r0", "r1", ...; answer gets the index or -1 when closed.
    void showDialog(const std::string& heading, const std::string& body, const std::vector<std::string>& responses,
                    long cancelIndex, GtkWidget* extra, std::function<void(long)> answer);

    GtkWidget* overlay_ = nullptr;
    GtkWidget* dialog_ = nullptr;
    std::vector<std::string> shown_;
};

}  // namespace lunvex::ui
