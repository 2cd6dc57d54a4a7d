#include "app/feeds/model/QXESectionModel.h"

#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"

namespace lunvex {

namespace {
const pf::CodingRegistration kHeaderReg(QXEHeaderModel::kClassName, &QXEHeaderModel::initWithCoder);
const pf::CodingRegistration kMoreReg(QXEMoreModel::kClassName, &QXEMoreModel::initWithCoder);
const pf::CodingRegistration kSectionReg(QXESectionModel::kClassName, &QXESectionModel::initWithCoder);
const pf::CodingRegistration kLoadReg(QXESectionLoadModel::kClassName, &QXESectionLoadModel::initWithCoder);
}  // namespace

// --- header ---

QXEHeaderModelPtr QXEHeaderModel::copy() const {
    auto h = std::make_shared<QXEHeaderModel>();
    h->name = name;
    return h;
}
void QXEHeaderModel::encodeWithCoder(pf::Coder& c) const {
    if (name) c.encodeString(*name, "name");
}
pf::ObjectPtr QXEHeaderModel::initWithCoder(pf::Coder& c) {
    auto h = std::make_shared<QXEHeaderModel>();
    h->name = c.decodeString("name");
    return h;
}

// --- load more ---

QXEMoreModelPtr QXEMoreModel::copy() const {
    auto m = std::make_shared<QXEMoreModel>();
    m->haveMore = haveMore;
    return m;
}
void QXEMoreModel::encodeWithCoder(pf::Coder& c) const { c.encodeObject(pf::Value(haveMore), "haveMore"); }
pf::ObjectPtr QXEMoreModel::initWithCoder(pf::Coder& c) {
    auto m = std::make_shared<QXEMoreModel>();
    pf::Value v = c.decodeObject("haveMore");
    m->haveMore = v.isNumber() && v.boolValue();
    return m;
}

// --- section ---

const pf::ClassSet& QXESectionModel::archiveClasses() {
    static const pf::ClassSet s = [] {
        pf::ClassSet set = pf::propertyListClasses();
        set.insert({QXEHeaderModel::kClassName, QXEMoreModel::kClassName, QXESectionModel::kClassName,
                    QXESectionLoadModel::kClassName, "QXEModel", "QXEModelDb"});
        return set;
    }();
    return s;
}

pf::Array& QXESectionModel::rows() {
    if (!rows_) rows_ = std::make_shared<pf::Array>();
    return *rows_;
}

QXESectionModelPtr QXESectionModel::copy() const {
    auto s = std::make_shared<QXESectionModel>();
    s->header = header;
    s->more = more;
    auto self = const_cast<QXESectionModel*>(this);
    self->rows();
    s->rows_ = rows_;
    return s;
}

std::size_t QXESectionModel::count() {
    std::size_t n = rows().size();
    if (header && useheader) ++n;
    if (more && usemore) ++n;
    return n;
}

pf::Value QXESectionModel::objectAtIndex(std::size_t index) {
    const pf::Array& list = rows();
    bool showHeader = header && useheader;
    bool showMore = more && usemore;
    std::size_t row = index;
    if (showHeader) {
        if (index == 0) return pf::Value(header);
        if (showMore && index >= list.size() + 1) return pf::Value(more);
        row = index - 1;
    } else if (showMore && index >= list.size()) {
        return pf::Value(more);
    }
    if (row >= list.size()) return pf::Value();
    return list[row];
}

void QXESectionModel::encodeWithCoder(pf::Coder& c) const {
    if (header) c.encodeObject(header, "header");
    if (rows_) yw::encodeArray(c, *rows_, "rows");
    if (more) c.encodeObject(more, "more");
}

pf::ObjectPtr QXESectionModel::initWithCoder(pf::Coder& c) {
    auto s = std::make_shared<QXESectionModel>();
    s->header = c.decodeObject("header").asObjectOf<QXEHeaderModel>();
    if (auto list = yw::decodeArrayForKey(c, "rows"); list && !list->empty()) s->rows() = *list;
    s->more = c.decodeObject("more").asObjectOf<QXEMoreModel>();
    return s;
}

// --- load model ---

QXESectionLoadModelPtr QXESectionLoadModel::copy() const {
    auto m = std::make_shared<QXESectionLoadModel>();
    m->name = name;
    m->types_ = types_;
    return m;
}

void QXESectionLoadModel::setTypes(std::optional<pf::Array> types) {
    if (types == types_) return;
    types_ = std::move(types);
}

void QXESectionLoadModel::encodeWithCoder(pf::Coder& c) const {
    if (name) c.encodeString(*name, "name");
    if (types_) yw::encodeArray(c, *types_, "types");
}

pf::ObjectPtr QXESectionLoadModel::initWithCoder(pf::Coder& c) {
    auto m = std::make_shared<QXESectionLoadModel>();
    m->name = c.decodeString("name");
    m->types_ = yw::decodeArrayForKey(c, "types");
    return m;
}

bool QXESectionLoadModel::isEqual(const pf::Object* other) const {
    auto* o = dynamic_cast<const QXESectionLoadModel*>(other);
    if (!o || !name || !gid || !o->name || !o->gid) return false;
    return *name == *o->name && *gid == *o->gid;
}

}  // namespace lunvex
