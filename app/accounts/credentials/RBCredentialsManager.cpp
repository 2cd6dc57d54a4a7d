#include "app/accounts/credentials/RBCredentialsManager.h"

#include <libsecret/secret.h>

#include <map>
#include <mutex>
#include <tuple>


namespace lunvex::accounts {

namespace rb_credentials_detail {

const SecretSchema* lunvexSchema() {
    static const SecretSchema schema = {
        "app.lunvex.Credentials",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"kind", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

struct Attributes {
    GHashTable* table;
    std::string kindText;
    explicit Attributes(const RBSecretQuery& query) : kindText(std::to_string(query.kind)) {
        table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
        g_hash_table_insert(table, g_strdup("service"), g_strdup(query.service.c_str()));
        g_hash_table_insert(table, g_strdup("account"), g_strdup(query.account.c_str()));
        g_hash_table_insert(table, g_strdup("kind"), g_strdup(kindText.c_str()));
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

class LibsecretStore final : public RBSecretStore {
public:
    std::int64_t add(const RBSecretQuery& query, const std::string& secret) override {
        Attributes attributes(query);
        GError* error = nullptr;
        std::string label = "Lunvex: " + query.account + " at " + query.service;
        gboolean ok = secret_password_storev_sync(lunvexSchema(), attributes.table, SECRET_COLLECTION_DEFAULT,
                                                  label.c_str(), secret.c_str(), nullptr, &error);
        if (error) g_error_free(error);
        return ok ? kSecSuccess : kSecNotAvailable;
    }
    std::int64_t find(const RBSecretQuery& query, std::string& secret) override {
        Attributes attributes(query);
        GError* error = nullptr;
        gchar* found = secret_password_lookupv_sync(lunvexSchema(), attributes.table, nullptr, &error);
        if (error) {
            g_error_free(error);
            return kSecNotAvailable;
        }
        if (!found) return kSecItemNotFound;
        secret = found;
        secret_password_free(found);
        return kSecSuccess;
    }
    std::int64_t remove(const RBSecretQuery& query) override {
        Attributes attributes(query);
        GError* error = nullptr;
        gboolean removed = secret_password_clearv_sync(lunvexSchema(), attributes.table, nullptr, &error);
        if (error) {
            g_error_free(error);
            return kSecNotAvailable;
        }
        return removed ? kSecSuccess : kSecItemNotFound;
    }
};

class MemoryStore final : public RBSecretStore {
public:
    std::int64_t add(const RBSecretQuery& query, const std::string& secret) override {
        std::lock_guard lock(mutex_);
        items_[key(query)] = secret;
        return kSecSuccess;
    }
    std::int64_t find(const RBSecretQuery& query, std::string& secret) override {
        std::lock_guard lock(mutex_);
        auto it = items_.find(key(query));
        if (it == items_.end()) return kSecItemNotFound;
        secret = it->second;
        return kSecSuccess;
    }
    std::int64_t remove(const RBSecretQuery& query) override {
        std::lock_guard lock(mutex_);
        return items_.erase(key(query)) ? kSecSuccess : kSecItemNotFound;
    }

private:
    using Key = std::tuple<std::string, std::string, std::int64_t>;
    static Key key(const RBSecretQuery& q) { return {q.service, q.account, q.kind}; }
    std::mutex mutex_;
    std::map<Key, std::string> items_;
};

std::mutex& storeMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<RBSecretStore>& currentStore() {
    static std::shared_ptr<RBSecretStore> s;
    return s;
}

}  // namespace rb_credentials_detail

std::shared_ptr<RBSecretStore> makeLibsecretStore() { return std::make_shared<rb_credentials_detail::LibsecretStore>(); }
std::shared_ptr<RBSecretStore> makeMemorySecretStore() { return std::make_shared<rb_credentials_detail::MemoryStore>(); }

std::shared_ptr<RBSecretStore> RBCredentialsManager::store() {
    std::lock_guard lock(rb_credentials_detail::storeMutex());
    auto& s = rb_credentials_detail::currentStore();
    if (!s) s = makeLibsecretStore();
    return s;
}

void RBCredentialsManager::setStore(std::shared_ptr<RBSecretStore> store) {
    std::lock_guard lock(rb_credentials_detail::storeMutex());
    rb_credentials_detail::currentStore() = std::move(store);
}

std::int64_t RBCredentialsManager::storeCredentials(const RBCredentials& credentials, const std::string& server) {
    return store()->add(RBSecretQuery{server, credentials.username, credentials.type}, credentials.secret);
}

std::optional<RBCredentials> RBCredentialsManager::retrieveCredentials(std::int64_t kind, const std::string& server,
                                                                       const std::string& username,
                                                                       const std::function<void(std::int64_t)>& error) {
    std::string secret;
    std::int64_t status = store()->find(RBSecretQuery{server, username, kind}, secret);
    if (status != kSecSuccess) {
        if (error) error(status);
        return std::nullopt;
    }
    // A secret that is not UTF-8 reads as no credentials.
    if (!g_utf8_validate(secret.data(), static_cast<gssize>(secret.size()), nullptr)) return std::nullopt;
    return RBCredentials{kind, username, std::move(secret)};
}

std::int64_t RBCredentialsManager::removeCredentials(std::int64_t kind, const std::string& server,
                                                     const std::string& username) {
    std::int64_t status = store()->remove(RBSecretQuery{server, username, kind});
    return status == kSecItemNotFound ? kSecSuccess : status;
}

}  // namespace lunvex::accounts
