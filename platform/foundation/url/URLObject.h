#pragma once
// pf::URLObject: a URL as an object, so untyped dictionaries and arrays
// (pf::Value) can hold one the way the platform's containers hold URL objects.
#include <memory>

#include "foundation/object/Object.h"
#include "foundation/url/URL.h"

namespace pf {

class URLObject : public Object {
public:
    explicit URLObject(URL u) : url(std::move(u)) {}
    static std::shared_ptr<URLObject> make(URL u) { return std::make_shared<URLObject>(std::move(u)); }
    std::string className() const override { return "NSURL"; }

    const URL url;
};

}  // namespace pf
