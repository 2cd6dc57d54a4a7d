#pragma once
// pf::ui::TraitCollection: the environment a controller is shown in: light or
// dark, the display scale, size classes and the idiom (always the desktop one).
namespace pf::ui {

enum class UserInterfaceStyle { Unspecified, Light, Dark };
enum class UserInterfaceIdiom { Unspecified, Phone, Pad, Mac };
enum class SizeClass { Unspecified, Compact, Regular };

class TraitCollection {
public:
    UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::Light;
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::Mac;
    SizeClass horizontalSizeClass = SizeClass::Regular;
    SizeClass verticalSizeClass = SizeClass::Regular;
    double displayScale = 1.0;

    bool operator==(const TraitCollection&) const = default;
    bool hasDifferentColorAppearance(const TraitCollection& other) const {
        return userInterfaceStyle != other.userInterfaceStyle;
    }
};

}  // namespace pf::ui
