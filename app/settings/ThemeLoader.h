#pragma once
// ThemeLoader: installs a theme's variable file and keeps the variables the
// colour and font lookups read. Applying them to windows belongs to the screens.
#include <functional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

namespace lunvex {

class ThemeLoader {
public:
    ThemeLoader() = delete;

    using ResourceBlock = std::function<void(const std::string& name, const std::string& other, const pf::Error* error)>;
    // Answers the variables to use (an empty answer keeps the installed ones).
    using VariablesBlock = std::function<pf::Dictionary(const std::string& name, pf::Dictionary& variables)>;
    using FinishedBlock = std::function<void(const std::string& name, const pf::Error* error)>;

    // Loads "<name>.plist" from the bundle's "themes" folder (or its top),
    // adds the derived size entries and installs the variables. A missing file
    // gives the error (domain "ThemeLoader", code -1, "info" = "plist not exist!").
    static void InstallCasTheme(const std::string& name, const ResourceBlock& resource,
                                const VariablesBlock& configVariables, const FinishedBlock& finished);

    // The variables of the installed style sheet.
    static pf::Dictionary variables();
    static void setVariables(pf::Dictionary variables);
};

}  // namespace lunvex
