#include "app/feeds/model/QXECateInfo.h"

namespace lunvex {

namespace qxe_cate_info_detail {
pf::Array textArray(const std::vector<std::string>& list) {
    pf::Array a;
    a.reserve(list.size());
    for (const auto& s : list) a.emplace_back(s);
    return a;
}
}  // namespace qxe_cate_info_detail

std::optional<pf::Dictionary> QXECateInfo::cateURLInfo() const {
    if (!name && !cateval) return std::nullopt;
    namespace d = qxe_cate_info_detail;
    return pf::Dictionary{{"name", name.value_or("") + "_" + cateval.value_or("")},
                          {"urls", d::textArray(urls)},
                          {"outUrls", d::textArray(outUrls)},
                          {"unAllocUrls", d::textArray(unAllocUrls)}};
}

}  // namespace lunvex
