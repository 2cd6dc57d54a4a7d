#pragma once
// VMListRegister and VMTActionItem: the registration and action records of
// the table model. A registration names a view class (or a nib, built in code
// under the same name) by its registry name. Plain values.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/value/Value.h"
#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

namespace lunvex::ui {

struct VMListRegister {
    long style = 0;  // 0 cell, 1 and 2 header/footer view
    std::string xib;
    std::string xclass;
    std::string reuseId;

    // Logs when neither a nib nor a class is named; the record still exists.
    static VMListRegister initStyle(long style, std::string xib, std::string xclass, std::string reuseId);
    static VMListRegister ListRegisterCellXib(std::string xib, std::string reuseId = {});
    static VMListRegister ListRegisterCellClass(std::string xclass, std::string reuseId = {});
    static VMListRegister ListRegisterHeaderFooterXib(std::string xib, std::string reuseId = {});
    static VMListRegister ListRegisterHeaderFooterClass(std::string xclass, std::string reuseId = {});
    bool operator==(const VMListRegister&) const = default;
};

class VMTActionItem {
public:
    long action = 0;  // 1 deletes the row
    std::weak_ptr<void> sender;
    pf::Value userInfo;
    std::optional<pf::ui::IndexPath> cellIndex;
    std::weak_ptr<pf::ui::TableViewCell> cell;
    std::optional<long> hfSection;
    std::weak_ptr<pf::ui::View> hfView;
    std::function<void(VMTActionItem&)> actionHandleCompletionBlock;
    std::optional<long> resultCode;  // 0 done, -1 not done
};
using VMTActionItemPtr = std::shared_ptr<VMTActionItem>;

}  // namespace lunvex::ui
