#pragma once
// BSSettingVCModel: a settings-style screen: title, sections, right button,
// toolbar items and table options. It reaches the controller that shows it
// only through vcCommandBlock, which that controller installs:
//   0 reload, 1 take the sections and reload, 2 the controller, 3 its table,
//   4 end editing, 10 toolbar event {"event"}, 99 right button {"enable"};
//   any other code answers YES.
// A controller that no longer shows the model (or is gone) answers null.
// Without a block the commands do nothing and answer nothing. Main thread,
// except asynDeletedData, which moves itself to the main queue.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/screens/BSSettingSectionData.h"

namespace lunvex::settings {

class BSSettingVCModel;
using BSSettingVCModelPtr = std::shared_ptr<BSSettingVCModel>;

class BSSettingVCModel : public pf::Object {
public:
    enum Command : long {
        kReload = 0,
        kUpdateSource = 1,
        kGetVC = 2,
        kGetVCTable = 3,
        kHideKeyword = 4,
        kToolBarEvent = 10,
        kRightButtonEnable = 99,
    };
    using Controller = pf::Object*;
    // Answers nullopt for "no answer" (nil); a null Value stands for NSNull.
    using CommandBlock = std::function<std::optional<pf::Value>(BSSettingVCModel&, long, const pf::Dictionary&)>;

    BSSettingVCModel() = default;
    std::string className() const override { return "BSSettingVCModel"; }
    // Subclasses set up their hooks here; make() calls it after construction.
    virtual void initBuild() {}
    template <class Model = BSSettingVCModel>
    static std::shared_ptr<Model> make() {
        auto model = std::make_shared<Model>();
        model->initBuild();
        return model;
    }

    std::string title;
    std::vector<BSSettingSectionDataPtr> dataSource;
    pf::Dictionary userInfo;
    pf::Dictionary config;
    pf::Value cacheObj;
    pf::Value cacheCopyObj;
    std::string rightNavButtonTitle;
    pf::Value rightNavButtonImage;
    std::function<void(Controller, BSSettingVCModel&, pf::Object* sender)> rightActionBlock;
    std::function<bool(Controller, BSSettingVCModel&)> rightStateBlock;
    CommandBlock vcCommandBlock;
    std::function<void(BSSettingVCModel&)> vcPopBlock;
    std::function<void(BSSettingVCModel&, pf::Object* table)> configTableViewBlock;
    bool hideHeaderFooterLine = false;
    bool groupStyle = false;
    std::weak_ptr<pf::Object> vc;
    bool enableFirstSectionHeader = true;
    bool enableLastSectionFooter = false;
    long separatorStyle = 0;
    bool scrollEndEdit = false;
    std::vector<pf::Value> bottomToolBarItems;

    // Subclasses rebuild dataSource first, then call the base (command 1).
    virtual void build(bool rebuild);
    std::optional<pf::Value> reload() { return send(kReload); }
    std::optional<pf::Value> updateSource() { return send(kUpdateSource); }
    pf::ObjectPtr getVC();
    pf::ObjectPtr getVCTable();
    std::optional<pf::Value> hideKeyword() { return send(kHideKeyword); }
    bool handleToolBarEvent(long tag);
    std::optional<pf::Value> updateRightButtonEnable(bool enable) {
        return send(kRightButtonEnable, pf::Dictionary{{"enable", enable}});
    }
    std::optional<pf::Value> send(long command, const pf::Dictionary& info = {});

    BSSettingDataPtr getDataFromTag(unsigned long tag) const;
    BSSettingDataPtr firstSelectedSettingData() const;
    // Any thread: later, on the main queue, drops the row from the first
    // section holding it and, when one did, updates the source.
    void asynDeletedData(const BSSettingDataPtr& row);

    virtual void vcDidLoad(Controller vc, pf::Object* table) { (void)vc, (void)table; }
    virtual void vcWillAppear(Controller vc, pf::Object* table) { (void)vc, (void)table; }
    virtual void vcDidAppear(Controller vc, pf::Object* table);
};

}  // namespace lunvex::settings
