#pragma once
// RBLMSection: one group of a feed's article list: the articles that arrived
// with one download, in display order, and the text shown above them. The
// list keeps it in memory only. Not locked itself: the owning list reads and
// changes it under its data-source lock.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEModel.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/value/Date.h"

namespace lunvex::ui {

class RBLMSection;
using RBLMSectionPtr = std::shared_ptr<RBLMSection>;

class RBLMSection : public pf::Object, public pf::Coding {
public:
    static RBLMSectionPtr make(std::string desc = {});
    std::string className() const override { return "RBLMSection"; }
    // "desc" and "modes"; the lists never archive a section, but it can be.
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    std::string desc;
    std::vector<QXEModelPtr> modes;

    // The download date of the first article that has one.
    std::optional<pf::Date> downloadDate() const;
    // The database ids of the first and last article; none when empty.
    OptInt headerNid() const;
    OptInt footerNid() const;
};

// The download date and database id of an article's stored row.
std::optional<pf::Date> articleDownloadDate(const QXEModel& model);
OptInt articleNid(const QXEModel& model);

}  // namespace lunvex::ui
