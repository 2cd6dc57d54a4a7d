#include "app/ui/articles/model/RBLMSection.h"

namespace lunvex::ui {

RBLMSectionPtr RBLMSection::make(std::string desc) {
    auto s = std::make_shared<RBLMSection>();
    s->desc = std::move(desc);
    return s;
}

std::optional<pf::Date> articleDownloadDate(const QXEModel& model) {
    const auto& row = model.cacheDBObject();
    if (!row) return std::nullopt;
    return row->dbDownloadDate();
}

OptInt articleNid(const QXEModel& model) {
    const auto& row = model.cacheDBObject();
    if (!row) return std::nullopt;
    return row->dbNid();
}

std::optional<pf::Date> RBLMSection::downloadDate() const {
    for (const auto& m : modes)
        if (m)
            if (auto d = articleDownloadDate(*m)) return d;
    return std::nullopt;
}

OptInt RBLMSection::headerNid() const {
    if (modes.empty() || !modes.front()) return std::nullopt;
    return articleNid(*modes.front());
}

OptInt RBLMSection::footerNid() const {
    if (modes.empty() || !modes.back()) return std::nullopt;
    return articleNid(*modes.back());
}

}  // namespace lunvex::ui
