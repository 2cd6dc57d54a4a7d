#pragma once
// QXEImageItem: one image (or a video shown by its poster) of an engine object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace lunvex {

class QXEObject;
class QXSite;

class QXEImageItem : public pf::Object, public pf::Coding {
public:
    static constexpr const char* kClassName = "QXEImageItem";
    std::string className() const override { return kClassName; }

    std::optional<std::string> src, desc, referer, video;
    std::int64_t imagelayout = 0;
    pf::Dictionary& others() { return others_; }
    void setOthers(pf::Dictionary d) { others_ = std::move(d); }
    std::shared_ptr<QXEObject> videoObject;

    std::optional<pf::URL> URL() const;
    std::optional<pf::URL> VideoURL() const;
    std::optional<std::string> videoId() const;
    bool videoType() const { return videoId().has_value() && !videoId()->empty(); }

    bool isEqual(const QXEImageItem& other) const { return src && other.src && *src == *other.src; }
    std::int64_t updateFromObject(const std::shared_ptr<QXEImageItem>& other);
    std::int64_t updateFromObjectOthers(const pf::Dictionary& d);
    void updateSite(const std::shared_ptr<QXSite>& site);
    std::shared_ptr<QXEImageItem> copyItem() const;

    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

private:
    pf::Dictionary others_;
};

}  // namespace lunvex
