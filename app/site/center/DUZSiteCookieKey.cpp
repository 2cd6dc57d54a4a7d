#include "app/site/center/DUZSiteCookieKey.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"
#include "foundation/system/Random.h"

namespace lunvex {

namespace {
namespace site_cookie_key_detail {

constexpr std::size_t kKeyHexLength = 64;

struct KeyState {
    std::mutex mutex;
    std::optional<pf::Aes256Key> key;
    std::atomic<bool> useSecretService{true};
};

KeyState& state() {
    static auto* made = new KeyState;
    return *made;
}

const SecretSchema* schema() {
    static const SecretSchema s = {"app.lunvex.SiteCookieKey",
                                   SECRET_SCHEMA_NONE,
                                   {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<pf::Aes256Key> keyFromHex(const std::string& text) {
    if (text.size() < kKeyHexLength) return std::nullopt;
    pf::Aes256Key key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        int hi = hexValue(text[2 * i]), lo = hexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        key[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return key;
}

std::string newKeyHex() {
    std::uint8_t bytes[32];
    pf::randomBytes(bytes, sizeof bytes);
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (auto b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// (found key text, the service answered at all)
std::pair<std::optional<std::string>, bool> lookupSecret() {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "purpose", "site-temp-cookies", nullptr);
    if (error) {
        g_error_free(error);
        return {std::nullopt, false};
    }
    if (!found) return {std::nullopt, true};
    std::string text = found;
    secret_password_free(found);
    return {text, true};
}

bool storeSecret(const std::string& text) {
    GError* error = nullptr;
    gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Lunvex site cookie key", text.c_str(),
                                             nullptr, &error, "purpose", "site-temp-cookies", nullptr);
    if (error) g_error_free(error);
    return ok;
}

std::optional<std::string> readKeyFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[kKeyHexLength];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n != static_cast<ssize_t>(kKeyHexLength)) return std::nullopt;
    return std::string(buffer, kKeyHexLength);
}

bool writeKeyFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Created exclusively with 0600, so the key is never readable by others, not even briefly.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    if (!ok) std::filesystem::remove(path, ec);
    return ok;
}

std::optional<pf::Aes256Key> fileKey() {
    auto path = DUZSiteCookieKey::keyFilePath();
    if (auto text = readKeyFile(path))
        if (auto key = keyFromHex(*text)) return key;
    // A damaged key reads no stored jar either: a new one replaces it.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    auto text = newKeyHex();
    if (writeKeyFile(path, text)) return keyFromHex(text);
    // Another process made it first.
    if (auto again = readKeyFile(path)) return keyFromHex(*again);
    pf::log::write("site cookie key: no place to keep it");
    return std::nullopt;
}

std::optional<pf::Aes256Key> loadKey(bool useService) {
    if (useService) {
        auto [text, answered] = lookupSecret();
        if (text) return keyFromHex(*text);
        if (answered) {
            auto made = newKeyHex();
            if (storeSecret(made)) return keyFromHex(made);
        }
    }
    return fileKey();
}

}  // namespace site_cookie_key_detail
}  // namespace

using namespace site_cookie_key_detail;

std::string DUZSiteCookieKey::keyFilePath() {
    return (std::filesystem::path(pf::folders::configDir()) / "site_cookie.key").string();
}

std::optional<pf::Aes256Key> DUZSiteCookieKey::key() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.key) s.key = loadKey(s.useSecretService);
    return s.key;
}

void DUZSiteCookieKey::setUseSecretService(bool use) { state().useSecretService = use; }

void DUZSiteCookieKey::resetForTesting() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.key.reset();
}

}  // namespace lunvex
