#pragma once
// RBCredentials: an account's user name and secret, and their kind (0: sent
// as Basic authentication).
#include <cstdint>
#include <string>

namespace lunvex::accounts {

struct RBCredentials {
    std::int64_t type = 0;
    std::string username;
    std::string secret;

    RBCredentials() = default;
    RBCredentials(std::int64_t t, std::string user, std::string pass)
        : type(t), username(std::move(user)), secret(std::move(pass)) {}
    bool operator==(const RBCredentials& other) const {
        return type == other.type && username == other.username && secret == other.secret;
    }
};

}  // namespace lunvex::accounts
