// Untrusted bytes through the repair, decoding and inflating operations.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/QXUtils/QXKitKeys.h"
#include "YWKit/Utils/QXAESObject.h"
#include "foundation/text/Utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool capped = [] {
        yw::QXKitKeys::setInflateOutputCap(std::size_t{4} << 20);
        return true;
    }();
    (void)capped;
    const pf::Data data(bytes, bytes + size);

    const pf::Data utf8 = yw::UTF8Data(data);
    if (!pf::text::isValidUtf8(utf8.view())) std::abort();
    if (data.empty() != utf8.empty()) std::abort();

    const pf::Data healed = yw::dataByHealingGB18030Stream(data);
    if (healed.size() > data.size()) std::abort();
    (void)yw::GB18030String(data);

    if (auto out = yw::gzipUnpack(data); out && out->size() > (std::size_t{4} << 20)) std::abort();
    (void)yw::gzipInflate(data);
    (void)yw::base64Decoded(data);
    (void)yw::_jsonValueDecoded(data);
    (void)yw::qx_AES256Decrypt(data);

    if (auto enc = yw::QXAESObject::AESEncodeData(data)) {
        auto dec = yw::QXAESObject::AESDecodeData(*enc);
        if (!dec || dec->size() < data.size() || !std::equal(data.begin(), data.end(), dec->begin())) std::abort();
    }
    return 0;
}
