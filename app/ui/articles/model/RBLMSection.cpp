#include "app/ui/articles/model/RBLMSection.h"

namespace lunvex::ui {

namespace lm_section_detail {
const pf::CodingRegistration kRegistration("RBLMSection", &RBLMSection::initWithCoder);
}  // namespace lm_section_detail

void RBLMSection::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeString(desc, "desc");
    pf::Array list;
    for (const auto& m : modes)
        if (m) list.push_back(pf::Value(std::static_pointer_cast<pf::Object>(m)));
    coder.encodeArray(list, "modes");
}

pf::ObjectPtr RBLMSection::initWithCoder(pf::Coder& coder) {
    auto s = make(coder.decodeString("desc").value_or(""));
    if (auto list = coder.decodeArrayOfObjects("modes"))
        for (const auto& v : *list)
            if (auto m = v.asObjectOf<QXEModel>()) s->modes.push_back(m);
    return s;
}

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
