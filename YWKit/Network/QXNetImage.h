#pragma once
// QXNetImage: what the network layer needs of an image object. The
// application's image type implements it; the kit decodes no images itself
// (the facade's WebP block and the image uploads hand these around).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/object/Object.h"
#include "foundation/value/Data.h"

namespace yw {

class QXNetImage : public pf::Object {
public:
    std::string className() const override { return "QXNetImage"; }
    // JPEG bytes at a compression quality 0...1; nullopt when it cannot be encoded.
    virtual std::optional<pf::Data> JPEGRepresentation(double quality) const = 0;
    // Writes the image as PNG; atomically through a temporary file and a rename.
    virtual bool savePNGToPath(const std::string& path, bool atomically) const = 0;
};
using QXNetImagePtr = std::shared_ptr<QXNetImage>;

}  // namespace yw
