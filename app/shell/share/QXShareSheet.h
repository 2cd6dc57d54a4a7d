#pragma once
// QXShareSheet: the share sheet, a popover over the presenter without an
// arrow, with one button per activity the items allow and Cancel. It reports
// once: the chosen activity and whether it completed, or no choice. Main
// thread only.
#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/share/QXSShareCenter.h"

namespace lunvex::shell {

class QXShareSheet {
public:
    using Answer = std::function<void(const std::optional<std::string>& activity, bool completed,
                                      const std::optional<pf::Error>& error)>;
    QXShareSheet(std::vector<ShareItem> items, Gtk::Widget& presenter, Answer onAnswer);
    ~QXShareSheet();

    Gtk::Popover& popover() { return popover_; }
    // The activity buttons in order (Cancel last), by activity.
    const std::vector<std::pair<std::string, Gtk::Button*>>& activities() const { return buttons_; }
    Gtk::Button& cancelButton() { return cancel_; }
    void present();
    // Carries out an activity as its button would.
    void choose(const std::string& activity);

private:
    void answer(const std::optional<std::string>& activity, bool completed, const std::optional<pf::Error>& error);
    std::optional<std::string> firstOf(ShareItem::Kind kind) const;
    void saveAs();

    std::vector<ShareItem> items_;
    Gtk::Popover popover_;
    Gtk::Box box_{Gtk::Orientation::VERTICAL, 4};
    Gtk::Button cancel_;
    std::vector<std::pair<std::string, Gtk::Button*>> buttons_;
    Glib::RefPtr<Gtk::FileChooserNative> chooser_;
    Answer answer_;
    bool answered_ = false;
    bool choosing_ = false;
};

}  // namespace lunvex::shell
