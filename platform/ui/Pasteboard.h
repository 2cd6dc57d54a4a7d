#pragma once
// pf::ui::Pasteboard: the general pasteboard. Writes go to the display's
// clipboard with the GTK backend and are kept for reads in this process;
// reading what another program copied is asynchronous. Main thread only.
#include <functional>
#include <optional>
#include <string>

namespace pf::ui {

class Pasteboard {
public:
    static Pasteboard& general();

    std::optional<std::string> string() const { return string_; }
    void setString(const std::string& text);
    bool hasStrings() const { return string_.has_value(); }
    // The clipboard's text, also when another program put it there.
    void readString(std::function<void(std::optional<std::string>)> completion);
    // Increases with every write.
    long changeCount() const { return changeCount_; }

private:
    Pasteboard() = default;
    std::optional<std::string> string_;
    long changeCount_ = 0;
};

}  // namespace pf::ui
