#pragma once
// QXStoryboard: named tables of scenes from which screens are made by
// identifier, in place of interface files. A screen class registers its scene
// under a storyboard name and an identifier (its class name, for the lookups
// by class); asking makes a new controller. Names resolve when asked, so the
// order of registration does not matter. Main thread only (the registry
// itself is locked and never destroyed).
#include <functional>
#include <memory>
#include <string>

#include "ui/ViewController.h"

namespace lunvex::ui {

// A class named by its class name (the identifier of its scene).
struct QXStoryboardClass {
    std::string name;
};

class QXStoryboard {
public:
    using Factory = std::function<pf::ui::ViewControllerPtr()>;
    static void registerScene(const std::string& storyboard, const std::string& identifier, Factory factory);
    static bool hasScene(const std::string& storyboard, const std::string& identifier);

    // A new controller of that scene; nullptr (and a console line) when the
    // storyboard or the identifier is unknown.
    static pf::ui::ViewControllerPtr ViewControllerForStoryboardWithName(const std::string& storyboard,
                                                                         const std::string& identifier);
    static pf::ui::ViewControllerPtr ViewControllerForStoryboardWithName(const std::string& storyboard,
                                                                         const QXStoryboardClass& cls) {
        return ViewControllerForStoryboardWithName(storyboard, cls.name);
    }
};

}  // namespace lunvex::ui
