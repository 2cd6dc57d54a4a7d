#pragma once
// RBCredentialsManager: stores, finds and removes an account's secret in the
// session's secret service, one item per (server, user name, kind). Statuses
// keep the keychain's meanings: 0 success, -25299 duplicate, -25300 not
// found, -25291 no secret service running.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/accounts/credentials/RBCredentials.h"

namespace lunvex::accounts {

inline constexpr std::int64_t kSecSuccess = 0;
inline constexpr std::int64_t kSecDuplicateItem = -25299;
inline constexpr std::int64_t kSecItemNotFound = -25300;
inline constexpr std::int64_t kSecNotAvailable = -25291;

struct RBSecretQuery {
    std::string service;  // the server of the account's sync delegate
    std::string account;  // the user name
    std::int64_t kind = 0;
};

// Where the secrets live. add replaces an item with the same query.
class RBSecretStore {
public:
    virtual ~RBSecretStore() = default;
    virtual std::int64_t add(const RBSecretQuery& query, const std::string& secret) = 0;
    virtual std::int64_t find(const RBSecretQuery& query, std::string& secret) = 0;
    virtual std::int64_t remove(const RBSecretQuery& query) = 0;
};

// The desktop secret service (libsecret); -25291 when none runs.
std::shared_ptr<RBSecretStore> makeLibsecretStore();
// A store in memory, for tests and for sessions that choose no persistence.
std::shared_ptr<RBSecretStore> makeMemorySecretStore();

class RBCredentialsManager {
public:
    // The store in use (the secret service unless replaced).
    static std::shared_ptr<RBSecretStore> store();
    static void setStore(std::shared_ptr<RBSecretStore> store);

    static std::int64_t storeCredentials(const RBCredentials& credentials, const std::string& server);
    static std::optional<RBCredentials> retrieveCredentials(std::int64_t kind, const std::string& server,
                                                            const std::string& username,
                                                            const std::function<void(std::int64_t)>& error = nullptr);
    // Not found counts as success.
    static std::int64_t removeCredentials(std::int64_t kind, const std::string& server, const std::string& username);
};

}  // namespace lunvex::accounts
