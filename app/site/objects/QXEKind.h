#pragma once
// QXEKind: what every registered engine object class shares: its name, a
// fresh instance of the same class, the one-sided kind test of equality and
// its archive class chain.
#include <memory>
#include <string>
#include <vector>

#include "app/site/objects/QXEObject.h"

namespace lunvex {

// The common part of every registered class: its name, a fresh instance of
// the same class and the one-sided kind test of equality.
template <class Self, class Base>
class QXEKind : public Base {
public:
    QXEKind() { this->setSiteType(Self::SiteType()); }
    std::string className() const override { return Self::kClassName; }
    std::string classOBJName() const override { return Self::OBJName(); }
    QXEObjectPtr makeEmpty() const override { return std::make_shared<Self>(); }
    bool acceptsKind(const QXEObject& other) const override { return dynamic_cast<const Self*>(&other) != nullptr; }
    std::vector<std::string> archiveSuperclasses() const override {
        auto up = Base().archiveSuperclasses();
        up.insert(up.begin(), Base().className());
        return up;
    }
    static pf::ObjectPtr initWithCoder(pf::Coder& coder) {
        auto o = std::make_shared<Self>();
        QXEObject::readFromCoder(*o, coder);
        o->private_updateBeto();
        return o;
    }
};

}  // namespace lunvex
