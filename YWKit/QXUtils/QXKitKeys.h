#pragma once
// QXKitKeys: the kit's configurable keys and limits. Everything enciphered
// under one key value can be read back only under the same value, so change
// these before anything is stored, never in between.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace yw {

class QXKitKeys {
public:
    using FileKey = std::array<std::uint8_t, 7>;

    static const char* const kDefaultAESKeyString;  // 30 characters
    static const FileKey kDefaultFileKey;

    // The key text of the kit's AES-256 cipher of stored data.
    static std::string aesKeyString();
    static void setAesKeyString(const std::string& key);

    // The 7-byte key of the chained data cipher (g_AESFileKey).
    static FileKey fileKey();
    static void setFileKey(const FileKey& key);

    // The output cap of every inflater (256 MiB by default).
    static std::size_t inflateOutputCap();
    static void setInflateOutputCap(std::size_t bytes);

    // Back to the default values.
    static void reset();
};

}  // namespace yw
