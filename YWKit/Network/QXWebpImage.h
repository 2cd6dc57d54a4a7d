#pragma once
// QXWebpImage: a WebP picture decoded with libwebp, written out as PNG. The
// application installs it as the facade's WebP block and as the page
// records' conversion hook (QXWebpConvertFileToPng).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Network/QXNetImage.h"

namespace yw {

class QXWebpImage;
using QXWebpImagePtr = std::shared_ptr<QXWebpImage>;

class QXWebpImage : public QXNetImage {
public:
    std::string className() const override { return "QXWebpImage"; }
    // nullptr when the bytes are not a WebP picture or are too large to decode.
    static QXWebpImagePtr imageWithWebpData(const pf::Data& data);

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, 8 bits per channel, rows top to bottom.
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    // The picture as PNG bytes.
    pf::Data PNGRepresentation() const;

    std::optional<pf::Data> JPEGRepresentation(double quality) const override;
    bool savePNGToPath(const std::string& path, bool atomically) const override;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// Decodes the WebP file at source and writes it as PNG to target.
bool QXWebpConvertFileToPng(const std::string& source, const std::string& target);

}  // namespace yw
