#include "YWKit/QXUtils/QXKitKeys.h"

#include <mutex>

#include "foundation/crypto/Gzip.h"

namespace yw {
namespace {

std::mutex& keysMutex() {
    static std::mutex m;
    return m;
}

std::string& aesKeySlot() {
    static std::string key = QXKitKeys::kDefaultAESKeyString;
    return key;
}

QXKitKeys::FileKey& fileKeySlot() {
    static QXKitKeys::FileKey key = QXKitKeys::kDefaultFileKey;
    return key;
}

}  // namespace

const char* const QXKitKeys::kDefaultAESKeyString = "mirofal.qen_vokdu_ihz_tremblox";
const QXKitKeys::FileKey QXKitKeys::kDefaultFileKey = {0x5e, 0x09, 0xa2, 0xf7, 0xc8, 0x6d, 0x3b};

std::string QXKitKeys::aesKeyString() {
    std::lock_guard lock(keysMutex());
    return aesKeySlot();
}

void QXKitKeys::setAesKeyString(const std::string& key) {
    std::lock_guard lock(keysMutex());
    aesKeySlot() = key;
}

QXKitKeys::FileKey QXKitKeys::fileKey() {
    std::lock_guard lock(keysMutex());
    return fileKeySlot();
}

void QXKitKeys::setFileKey(const FileKey& key) {
    std::lock_guard lock(keysMutex());
    fileKeySlot() = key;
}

std::size_t QXKitKeys::inflateOutputCap() { return pf::inflateOutputCap(); }
void QXKitKeys::setInflateOutputCap(std::size_t bytes) { pf::setInflateOutputCap(bytes); }

void QXKitKeys::reset() {
    {
        std::lock_guard lock(keysMutex());
        aesKeySlot() = kDefaultAESKeyString;
        fileKeySlot() = kDefaultFileKey;
    }
    pf::setInflateOutputCap(pf::kDefaultInflateCap);
}

}  // namespace yw
