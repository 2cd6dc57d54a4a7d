// ctest-labels: unit
#include "app/settings/screens/BSSettingVCModel.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace lunvex::test {

using settings::BSSettingData;
using settings::BSSettingSectionData;
using settings::BSSettingVCModel;

// A stand-in for a showing controller, installing the command handler the
// way the table controllers do.
struct FakeController : pf::Object {
    std::shared_ptr<BSSettingVCModel> model;
    pf::ObjectPtr table = std::make_shared<pf::Object>();
    int reloads = 0;
    std::vector<long> toolbar;
    void setVcModel(const std::shared_ptr<BSSettingVCModel>& m) {
        model = m;
        m->vc = weak_from_this();
        std::weak_ptr<pf::Object> weak = weak_from_this();
        m->vcCommandBlock = [weak](BSSettingVCModel& from, long cmd, const pf::Dictionary& info)
            -> std::optional<pf::Value> {
            auto self = std::static_pointer_cast<FakeController>(weak.lock());
            if (!self || self->model.get() != &from) return pf::Value();
            switch (cmd) {
            case 0: case 1: ++self->reloads; return pf::Value(true);
            case 2: return pf::Value(pf::ObjectPtr(self));
            case 3: return pf::Value(self->table);
            case 10: self->toolbar.push_back(long(info.get("event").integerValue())); return pf::Value(true);
            default: return pf::Value(true);
            }
        };
    }
};

TEST(BSSettingSectionTest, CollapsedSectionsAndSelection) {
    auto section = BSSettingSectionData::make("S");
    for (int i = 0; i < 3; ++i) {
        auto row = BSSettingData::SettingTextValue("r" + std::to_string(i));
        row->tag = 10 + unsigned(i);
        section->items.push_back(row);
    }
    EXPECT_EQ(section->rows(), 3);
    EXPECT_EQ(section->getDataFromTag(11), section->items[1]);
    EXPECT_FALSE(section->getDataFromTag(99));
    section->expand = false;
    EXPECT_EQ(section->rows(), 0);
    EXPECT_FALSE(section->objectAtRow(0));
    EXPECT_EQ(section->items.size(), 3u);
    section->expand = true;

    EXPECT_FALSE(section->selectedSettingData());
    section->addSelected({0, 7});
    EXPECT_FALSE(section->selectedSettingData()) << "past the last row";
    section->selectedList = {{0, 2}};
    EXPECT_EQ(section->selectedSettingData(), section->items[2]);
}

TEST(BSSettingVCModelTest, CommandsReachOnlyTheCurrentController) {
    auto model = BSSettingVCModel::make();
    EXPECT_TRUE(model->enableFirstSectionHeader);
    EXPECT_EQ(model->separatorStyle, 0);
    EXPECT_FALSE(model->handleToolBarEvent(1)) << "no controller";
    EXPECT_FALSE(model->reload());
    EXPECT_FALSE(model->getVCTable());

    auto vc = std::make_shared<FakeController>();
    vc->setVcModel(model);
    model->build(false);
    EXPECT_EQ(vc->reloads, 1);
    EXPECT_EQ(model->getVC(), vc);
    EXPECT_EQ(model->getVCTable(), vc->table);
    EXPECT_TRUE(model->handleToolBarEvent(4));
    EXPECT_EQ(vc->toolbar, std::vector<long>{4});
    auto other = model->send(42);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->boolValue());

    // The controller moves on to another model: the old one hears null.
    auto next = BSSettingVCModel::make();
    vc->setVcModel(next);
    auto stale = model->reload();
    ASSERT_TRUE(stale);
    EXPECT_TRUE(stale->isNull());
    EXPECT_FALSE(model->getVC());

    // The controller is gone: null as well.
    vc.reset();
    auto gone = next->send(BSSettingVCModel::kGetVCTable);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->isNull());
    EXPECT_FALSE(next->getVCTable());
}

TEST(BSSettingVCModelTest, RightStateOnlyWithAButton) {
    auto model = BSSettingVCModel::make();
    int asked = 0;
    model->rightStateBlock = [&](BSSettingVCModel::Controller, BSSettingVCModel&) { ++asked; return false; };
    model->vcDidAppear(nullptr, nullptr);
    EXPECT_EQ(asked, 0);
    model->rightNavButtonTitle = "Done";
    std::optional<bool> enabled;
    model->vcCommandBlock = [&](BSSettingVCModel&, long cmd, const pf::Dictionary& info) -> std::optional<pf::Value> {
        if (cmd == 99) enabled = info.get("enable").boolValue();
        return pf::Value(true);
    };
    model->vcDidAppear(nullptr, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(enabled, false);
}

TEST(BSSettingVCModelTest, AsyncDeletionDropsOnlyAHeldRow) {
    auto model = BSSettingVCModel::make();
    auto vc = std::make_shared<FakeController>();
    vc->setVcModel(model);
    auto section = BSSettingSectionData::make();
    auto kept = BSSettingData::SettingTextValue("kept");
    auto dropped = BSSettingData::SettingTextValue("dropped");
    section->items = {kept, dropped};
    model->dataSource = {BSSettingSectionData::make(), section};

    model->asynDeletedData(BSSettingData::SettingTextValue("stranger"));
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_EQ(vc->reloads, 0) << "a row no section holds sends nothing";
    EXPECT_EQ(section->items.size(), 2u);

    model->asynDeletedData(dropped);
    EXPECT_EQ(section->items.size(), 2u) << "later, not at once";
    ASSERT_TRUE(lunvex::test::waitFor([&] { return vc->reloads == 1; }));
    EXPECT_EQ(section->items, std::vector<settings::BSSettingDataPtr>{kept});
}

}  // namespace lunvex::test
