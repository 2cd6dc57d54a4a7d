#pragma once
// DUZSiteCookieKey: the per-install key that enciphers the sites' stored
// temporary cookie jars. It is made at random on first use and kept in the
// desktop secret service, or, where none runs, in a file readable only by the
// user (mode 0600) in the configuration folder. Thread-safe; the key is read
// once per process and never logged.
#include <optional>
#include <string>

#include "foundation/crypto/Aes.h"

namespace lunvex {

class DUZSiteCookieKey {
public:
    // Null when neither the secret service nor the file can hold a key.
    static std::optional<pf::Aes256Key> key();
    static std::string keyFilePath();
    // Tests: skip the secret service (the file is used) and forget the key read.
    static void setUseSecretService(bool use);
    static void resetForTesting();
};

}  // namespace lunvex
