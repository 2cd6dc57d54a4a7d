#pragma once
// QXImageObject: an image carried as an object, so rows and dictionaries
// can hold one. Immutable; any thread.
#include <memory>

#include "foundation/object/Object.h"
#include "graphics/Image.h"

namespace lunvex {

class QXImageObject : public pf::Object {
public:
    explicit QXImageObject(pf::graphics::Image image) : image_(std::move(image)) {}
    static std::shared_ptr<QXImageObject> make(pf::graphics::Image image) {
        return std::make_shared<QXImageObject>(std::move(image));
    }
    std::string className() const override { return "UIImage"; }
    const pf::graphics::Image& image() const { return image_; }

private:
    pf::graphics::Image image_;
};

}  // namespace lunvex
