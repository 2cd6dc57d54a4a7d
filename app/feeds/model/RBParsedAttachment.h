#pragma once
// Value records of the account layer's parsed feeds: one attachment of a
// parsed article and one hub link of a parsed feed.
#include <memory>

#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"

namespace lunvex {

class RBParsedAttachment : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "RBParsedAttachment";
    std::string className() const override { return kClassName; }
    static bool supportsSecureCoding() { return true; }
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    // Same class exactly and nil-safe equal urls.
    bool isEqual(const pf::Object* other) const;

    OptText url, title, mimeType;
    OptReal sizeInBytes, durationInSeconds;
};

class RBParsedHub : public pf::Object {
public:
    std::string className() const override { return "RBParsedHub"; }
    OptText type, url;
};

}  // namespace lunvex
