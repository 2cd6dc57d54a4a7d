#include "app/feeds/model/RBParsedAttachment.h"

#include <typeinfo>

namespace lunvex {

namespace {
const pf::CodingRegistration kRBParsedAttachmentRegistration(RBParsedAttachment::kClassName, &RBParsedAttachment::initWithCoder);

OptReal number(pf::Coder& c, const char* key) {
    if (c.storedTypeForKey(key).value_or(pf::Value::Type::Null) == pf::Value::Type::String) return std::nullopt;
    pf::Value v = c.decodeObject(key);
    return v.isNumber() ? OptReal(v.doubleValue()) : std::nullopt;
}
}  // namespace

void RBParsedAttachment::encodeWithCoder(pf::Coder& c) const {
    if (title) c.encodeString(*title, "title");
    if (url) c.encodeString(*url, "url");
    if (mimeType) c.encodeString(*mimeType, "mimeType");
    if (sizeInBytes) c.encodeObject(pf::Value(*sizeInBytes), "sizeInBytes");
    if (durationInSeconds) c.encodeObject(pf::Value(*durationInSeconds), "durationInSeconds");
}

pf::ObjectPtr RBParsedAttachment::initWithCoder(pf::Coder& c) {
    auto a = std::make_shared<RBParsedAttachment>();
    a->title = c.decodeString("title");
    a->url = c.decodeString("url");
    a->mimeType = c.decodeString("mimeType");
    a->sizeInBytes = number(c, "sizeInBytes");
    a->durationInSeconds = number(c, "durationInSeconds");
    return a;
}

bool RBParsedAttachment::isEqual(const pf::Object* other) const {
    if (other == this) return true;
    if (!other || typeid(*other) != typeid(*this)) return false;
    return StringEqual(url, static_cast<const RBParsedAttachment*>(other)->url);
}

}  // namespace lunvex
