#include "app/accounts/account/RBAccountFolders.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "foundation/value/UUID.h"

namespace lunvex::accounts {

namespace rb_account_folders_detail {
constexpr const char* kDeletedPrefix = ".deleted-";
}  // namespace rb_account_folders_detail

std::string accountFolderName(std::int64_t type, const std::string& accountID) {
    return std::to_string(type) + "_" + accountID;
}

std::optional<RBAccountSpecifier> accountSpecifier(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p(path);
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) return std::nullopt;
    std::string name = p.filename().string();
    if (name.empty() || name[0] == '.') return std::nullopt;
    auto first = name.find('_');
    if (first == std::string::npos || name.find('_', first + 1) != std::string::npos) return std::nullopt;
    RBAccountSpecifier spec;
    spec.type = std::strtoll(name.substr(0, first).c_str(), nullptr, 10);
    spec.accountID = name.substr(first + 1);
    spec.folderPath = path;
    spec.folderName = name;
    spec.accountFilePath = (p / "AccountData.plist").string();
    return spec;
}

std::vector<RBAccountSpecifier> scanAccountsFolder(const std::string& accountsFolder, std::string* error) {
    std::vector<RBAccountSpecifier> out;
    std::map<std::string, std::size_t> byID;
    std::error_code ec;
    std::filesystem::directory_iterator it(accountsFolder, ec);
    if (ec) {
        if (error) *error = ec.message();
        return out;
    }
    for (const auto& entry : it) {
        auto spec = accountSpecifier(entry.path().string());
        if (!spec || spec->type < 16 || spec->type > 20) continue;
        if (auto found = byID.find(spec->accountID); found != byID.end()) {
            out[found->second] = *spec;
        } else {
            byID[spec->accountID] = out.size();
            out.push_back(*spec);
        }
    }
    return out;
}

bool removeAccountFolder(const std::string& folderPath) {
    std::filesystem::path p(folderPath);
    std::error_code ec;
    std::filesystem::path aside =
        p.parent_path() / (std::string(rb_account_folders_detail::kDeletedPrefix) + p.filename().string() + "-" +
                           pf::uuidString());
    std::filesystem::rename(p, aside, ec);
    if (ec) return false;
    std::filesystem::remove_all(aside, ec);  // retried at start-up when this fails
    return true;
}

void removeLeftoverDeletedFolders(const std::string& accountsFolder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(accountsFolder, ec);
    if (ec) return;
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : it)
        if (entry.path().filename().string().rfind(rb_account_folders_detail::kDeletedPrefix, 0) == 0)
            leftovers.push_back(entry.path());
    for (const auto& path : leftovers) std::filesystem::remove_all(path, ec);
}

}  // namespace lunvex::accounts
