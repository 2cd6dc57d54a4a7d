#pragma once
// SVMViewModelUserPatch: the screen model of the custom feed builder. The
// builder's rows, configuration and subscription come later; until then the
// model navigation controller shows it empty. Main thread only.
#include <string>

#include "app/settings/screens/BSSettingVCModel.h"

namespace lunvex {

class SVMViewModelUserPatch : public settings::BSSettingVCModel {
public:
    std::string className() const override { return "SVMViewModelUserPatch"; }
};

}  // namespace lunvex
