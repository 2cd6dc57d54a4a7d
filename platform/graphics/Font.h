#pragma once
// pf::graphics::Font: a family, a size in points, a weight and a slant, as
// Pango describes fonts. A plain value; any thread.
#include <string>

namespace pf {
class Font;
}

namespace pf::graphics {

enum class FontWeight { Light = 300, Regular = 400, Medium = 500, Semibold = 600, Bold = 700 };

class Font {
public:
    Font() = default;
    Font(std::string family, double pointSize, FontWeight weight = FontWeight::Regular, bool italic = false)
        : family_(std::move(family)), pointSize_(pointSize), weight_(weight), italic_(italic) {}

    // The interface family of the desktop ("Cantarell", else "DejaVu Sans").
    static Font systemFont(double pointSize, FontWeight weight = FontWeight::Regular);
    static Font boldSystemFont(double pointSize) { return systemFont(pointSize, FontWeight::Bold); }
    // From the attributed-string font record.
    static Font fromAttribute(const pf::Font& font);

    const std::string& family() const { return family_; }
    double pointSize() const { return pointSize_; }
    FontWeight weight() const { return weight_; }
    bool italic() const { return italic_; }
    Font withSize(double pointSize) const { return {family_, pointSize, weight_, italic_}; }
    // "Family Bold Italic 12" as Pango reads it.
    std::string description() const;

    bool operator==(const Font&) const = default;

private:
    std::string family_ = "Sans";
    double pointSize_ = 13;
    FontWeight weight_ = FontWeight::Regular;
    bool italic_ = false;
};

}  // namespace pf::graphics
