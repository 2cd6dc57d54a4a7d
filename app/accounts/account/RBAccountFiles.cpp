#include "app/accounts/account/RBAccountFiles.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/accounts/account/RBAccount.h"
#include "app/accounts/account/RBRefreshProgress.h"
#include "app/accounts/store/model/RBWebFeedMetadata.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/log/Log.h"
#include "foundation/value/UUID.h"

namespace lunvex::accounts {

namespace rb_account_files_detail {
constexpr const char* kMetaDataClass = "RBAccountMetaData";

// The archived form of a metadata record (the record itself stays a plain,
// lockable value).
class MetaDataArchive : public pf::Object, public pf::Coding {
public:
    std::string className() const override { return kMetaDataClass; }
    void encodeWithCoder(pf::Coder& c) const override {
        c.encodeBool(s.active, "active");
        c.encodeBool(s.performedRetentionChange, "performedApril2020RetentionPolicyChange");
        auto text = [&](const std::optional<std::string>& v, const char* key) {
            if (v) c.encodeString(*v, key);
        };
        auto date = [&](const std::optional<pf::Date>& v, const char* key) {
            if (v) c.encodeDate(*v, key);
        };
        text(s.name, "name");
        text(s.username, "username");
        date(s.createDate, "createDate");
        date(s.fetchStart, "lastArticleFetchStartTime");
        date(s.fetchEnd, "lastArticleFetchEndTime");
        text(s.endpointURL, "endpointURL");
        date(s.lastReadArticleTime, "lastReadArticleTime");
        date(s.lastCredentialRenewTime, "lastCredentialRenewTime");
        text(s.externalID, "externalID");
        pf::Dictionary validators;
        for (const auto& [key, info] : s.conditional)
            validators.set(key, pf::Value(std::make_shared<lunvex::RBHTTPConditionalGetInfo>(info.lastModified(), info.etag())));
        c.encodeData(pf::KeyedArchiver::archivedData(pf::Value(validators)), "conditionalGetInfo");
        c.encodeData(pf::KeyedArchiver::archivedData(pf::Value(s.others)), "othersInformation");
    }
    static pf::ObjectPtr initWithCoder(pf::Coder& c) {
        auto a = std::make_shared<MetaDataArchive>();
        auto& s = a->s;
        if (c.containsValueForKey("active")) s.active = c.decodeBool("active");
        s.performedRetentionChange = c.decodeBool("performedApril2020RetentionPolicyChange");
        s.name = c.decodeString("name");
        s.username = c.decodeString("username");
        a->password = c.decodeString("password");
        if (c.containsValueForKey("createDate")) s.createDate = c.decodeDate("createDate");
        s.fetchStart = c.decodeDate("lastArticleFetchStartTime");
        s.fetchEnd = c.decodeDate("lastArticleFetchEndTime");
        s.endpointURL = c.decodeString("endpointURL");
        s.lastReadArticleTime = c.decodeDate("lastReadArticleTime");
        s.lastCredentialRenewTime = c.decodeDate("lastCredentialRenewTime");
        s.externalID = c.decodeString("externalID");
        if (auto data = c.decodeData("conditionalGetInfo")) {
            pf::Value v = pf::KeyedUnarchiver::unarchivedObject(
                pf::ClassSet{"NSDictionary", "NSString", lunvex::RBHTTPConditionalGetInfo::kClassName}, *data);
            if (v.isDictionary())
                for (const auto& [key, value] : v.asDictionary())
                    if (auto info = value.asObjectOf<lunvex::RBHTTPConditionalGetInfo>())
                        if (auto made = accounts::RBHTTPConditionalGetInfo::make(info->lastModified, info->etag))
                            s.conditional.insert_or_assign(key, *made);
        }
        if (auto data = c.decodeData("othersInformation")) {
            pf::Value v = pf::KeyedUnarchiver::unarchivedObject(pf::propertyListClasses(), *data);
            if (v.isDictionary()) s.others = v.asDictionary();
        }
        return a;
    }
    RBAccountMetaData::Snapshot s;
    std::optional<std::string> password;
};
const pf::CodingRegistration kMetaDataArchiveRegistration(kMetaDataClass, &MetaDataArchive::initWithCoder);

std::optional<pf::Data> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return pf::Data(std::string_view(bytes));
}
}  // namespace rb_account_files_detail

bool writeFileAtomically(const std::string& path, const pf::Data& data) {
    std::filesystem::path target(path);
    std::filesystem::path temp = target.parent_path() / ("." + target.filename().string() + "." + pf::uuidString());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void RBAccountFileBase::markAsDirty() {
    if (isIgnore_ || isDirty_) return;
    isDirty_ = true;
    std::weak_ptr<RBAccountFileBase> weak = weak_from_this();
    saveQueue_.addTarget(weak, "saveToDiskIfNeeded", [weak] {
        if (auto self = weak.lock()) self->saveToDiskIfNeeded();
    });
}

void RBAccountFileBase::saveToDiskIfNeeded() {
    if (!isDirty_) return;
    isDirty_ = false;
    save();
}

std::shared_ptr<RBAccount> RBAccountFileBase::liveAccount() const {
    auto account = account_.lock();
    if (!account || account->isDeleted()) return nullptr;
    return account;
}

// ---- Settings.plist ---------------------------------------------------------

pf::Data RBAccountMetaDataFile::archivedData(const RBAccountMetaData& metadata) {
    auto archive = std::make_shared<rb_account_files_detail::MetaDataArchive>();
    archive->s = metadata.snapshot();
    return pf::KeyedArchiver::archivedData(archive);
}

std::shared_ptr<RBAccountMetaData> RBAccountMetaDataFile::unarchived(const pf::Data& data,
                                                                   std::optional<std::string>* password,
                                                                   std::string* error) {
    std::optional<pf::Error> e;
    auto archive = pf::KeyedUnarchiver::unarchivedObjectOfClass<rb_account_files_detail::MetaDataArchive>(
        {rb_account_files_detail::kMetaDataClass}, data, &e);
    if (!archive) {
        if (error && e) *error = e->localizedDescription();
        return nullptr;
    }
    auto metadata = std::make_shared<RBAccountMetaData>();
    metadata->restore(archive->s);
    if (password) *password = archive->password;
    return metadata;
}

void RBAccountMetaDataFile::load() {
    auto account = account_.lock();
    if (!account) return;
    std::shared_ptr<RBAccountMetaData> metadata;
    std::optional<std::string> password;
    if (auto data = rb_account_files_detail::readFile(path_)) {
        std::string error;
        metadata = unarchived(*data, &password, &error);
        if (!metadata) pf::log::write("[RBAccountMetaDataFile] load error:" + error);
    }
    if (!metadata) metadata = std::make_shared<RBAccountMetaData>();
    account->resetAccountMetadata(metadata);
    // A secret that an older file kept moves to the secret service, and the
    // file is written again without it.
    if (password && !password->empty()) {
        if (auto user = metadata->username(); user && !user->empty())
            account->storeCredentials(RBCredentials{0, *user, *password});
        save();
    }
}

void RBAccountMetaDataFile::save() {
    auto account = liveAccount();
    if (!account) return;
    if (!writeFileAtomically(path_, archivedData(*account->accountMetadata())))
        pf::log::write("save account metadata to file failed!");
}

// ---- FeedMetadata.plist -----------------------------------------------------

void RBWebFeedMetadataFile::load() {
    auto account = account_.lock();
    if (!account) return;
    std::map<std::string, RBWebFeedMetadataPtr> out;
    if (auto data = rb_account_files_detail::readFile(path_)) {
        pf::Value v = pf::KeyedUnarchiver::unarchivedObject(
            pf::ClassSet{"NSDictionary", "NSArray", "NSString", RBWebFeedMetadata::kClassName,
                         lunvex::RBHTTPConditionalGetInfo::kClassName, RBAuthor::kClassName},
            *data);
        if (v.isDictionary())
            for (const auto& [url, value] : v.asDictionary())
                if (auto metadata = value.asObjectOf<RBWebFeedMetadata>()) out[url] = metadata;
    }
    account->resetWebFeedMetadata(std::move(out));
}

void RBWebFeedMetadataFile::save() {
    auto account = liveAccount();
    if (!account) return;
    // Only the metadata of feeds still in the account.
    std::set<std::string> ids = account->flattenedWebFeedIDs();
    pf::Dictionary dictionary;
    for (const auto& [url, metadata] : account->webFeedMetadata())
        if (metadata->webFeedID() && ids.count(*metadata->webFeedID())) dictionary.set(url, pf::Value(metadata));
    std::optional<pf::Error> error;
    pf::Data data = pf::KeyedArchiver::archivedData(pf::Value(dictionary), &error);
    if (data.empty() || !writeFileAtomically(path_, data)) pf::log::write("save feed metadata to file failed!");
}

// ---- Subscriptions.opml -----------------------------------------------------

void RBOPMLFile::load() {
    auto account = account_.lock();
    if (!account) return;
    auto data = rb_account_files_detail::readFile(path_);
    if (!data) return;
    std::optional<pf::Error> error;
    auto document = parseOPML(*data, pf::URL::fileURLWithPath(path_).absoluteString(), &error);
    std::vector<RBOPMLItemPtr> items;
    if (document) items = document->children();
    else if (error) pf::log::write("OPML Import failed: " + error->localizedDescription() + ".");
    RBBatchUpdate::shared().perform([&] {
        startIgnore();
        account->loadOPMLItems(items);
        endIgnore();
    });
}

void RBOPMLFile::save() {
    auto account = liveAccount();
    if (!account) return;
    if (!writeFileAtomically(path_, pf::Data(std::string_view(account->opmlDocument()))))
        pf::log::write("save OPML file failed: " + path_);
}

}  // namespace lunvex::accounts
