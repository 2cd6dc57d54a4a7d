#include "app/ui/tables/VMListRegister.h"

#include "foundation/log/Log.h"

namespace lunvex::ui {

VMListRegister VMListRegister::initStyle(long style, std::string xib, std::string xclass, std::string reuseId) {
    if (xib.empty() && xclass.empty()) pf::log::write("注册的style[" + std::to_string(style) + "]必须提供一个xib或class！");
    return {style, std::move(xib), std::move(xclass), std::move(reuseId)};
}

// Without a reuse identifier the class (or nib) name is the identifier.
VMListRegister VMListRegister::ListRegisterCellXib(std::string xib, std::string reuseId) {
    if (reuseId.empty()) reuseId = xib;
    return initStyle(0, std::move(xib), {}, std::move(reuseId));
}

VMListRegister VMListRegister::ListRegisterCellClass(std::string xclass, std::string reuseId) {
    if (reuseId.empty()) reuseId = xclass;
    return initStyle(0, {}, std::move(xclass), std::move(reuseId));
}

VMListRegister VMListRegister::ListRegisterHeaderFooterXib(std::string xib, std::string reuseId) {
    if (reuseId.empty()) reuseId = xib;
    return initStyle(1, std::move(xib), {}, std::move(reuseId));
}

VMListRegister VMListRegister::ListRegisterHeaderFooterClass(std::string xclass, std::string reuseId) {
    if (reuseId.empty()) reuseId = xclass;
    return initStyle(1, {}, std::move(xclass), std::move(reuseId));
}

}  // namespace lunvex::ui
