#pragma once
// Records of a sectioned list: a section with an optional header row, its
// rows and an optional load-more row, and what to load for one section.
#include <memory>
#include <optional>
#include <string>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class QXEHeaderModel : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXEHeaderModel";
    std::string className() const override { return kClassName; }
    std::shared_ptr<QXEHeaderModel> copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    OptText name;
    bool haveNews = false;
};
using QXEHeaderModelPtr = std::shared_ptr<QXEHeaderModel>;

class QXEMoreModel : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXEMoreModel";
    std::string className() const override { return kClassName; }
    std::shared_ptr<QXEMoreModel> copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

    bool haveMore = false;
    bool isLoading = false;
};
using QXEMoreModelPtr = std::shared_ptr<QXEMoreModel>;

class QXESectionModel : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXESectionModel";
    std::string className() const override { return kClassName; }
    // Shares header, load-more model and the row list itself.
    std::shared_ptr<QXESectionModel> copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    // The classes an unarchiver must allow for these records.
    static const pf::ClassSet& archiveClasses();

    pf::Array& rows();
    std::size_t count();
    // The header, a row or the load-more model at the index; null outside.
    pf::Value objectAtIndex(std::size_t index);

    OptText gid;
    QXEHeaderModelPtr header;
    QXEMoreModelPtr more;
    bool useheader = true;
    bool usemore = true;
    bool isChanged = false;

private:
    std::shared_ptr<pf::Array> rows_;
};
using QXESectionModelPtr = std::shared_ptr<QXESectionModel>;

class QXESectionLoadModel : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXESectionLoadModel";
    std::string className() const override { return kClassName; }
    std::shared_ptr<QXESectionLoadModel> copy() const;
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    bool isEqual(const pf::Object* other) const;

    const std::optional<pf::Array>& types() const { return types_; }
    void setTypes(std::optional<pf::Array> types);

    OptText name;
    OptText gid;

private:
    std::optional<pf::Array> types_;
};
using QXESectionLoadModelPtr = std::shared_ptr<QXESectionLoadModel>;

}  // namespace lunvex
