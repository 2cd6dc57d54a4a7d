#include "foundation/defaults/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/Folders.h"
#include "foundation/value/PropertyList.h"

namespace pf {

namespace {

// Changes are gathered for this long before the file is written.
constexpr double kWriteDelaySeconds = 0.5;

std::mutex& standardMutex() {
    static std::mutex m;
    return m;
}
std::string& standardDomainName() {
    static std::string name = "app.lunvex";
    return name;
}

std::string safeDomain(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (name.find_first_not_of('.') == std::string::npos) return UserDefaults::standardDomain();
    return name;
}

// Writes the bytes to a temporary file beside path, then renames it over path.
bool writeAtomically(const std::string& path, const Data& bytes) {
    std::error_code ec;
    std::filesystem::path p(path);
    std::filesystem::create_directories(p.parent_path(), ec);
    std::string tmpl = path + ".tmp.XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(name.data());
    return ok;
}

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    // Never destroyed: workers may still reach it during exit.
    static auto* shared = new std::shared_ptr<UserDefaults>(std::make_shared<UserDefaults>(standardDomain()));
    return *shared;
}

void UserDefaults::setStandardDomain(const std::string& domain) {
    std::lock_guard lk(standardMutex());
    standardDomainName() = domain;
}

std::string UserDefaults::standardDomain() {
    std::lock_guard lk(standardMutex());
    return standardDomainName();
}

UserDefaults::UserDefaults(std::string suiteName) : domain_(safeDomain(std::move(suiteName))) {
    queue_ = DispatchQueue::create("com.lunvex.userdefaults." + domain_);
    std::lock_guard lk(mutex_);
    loadLocked();
}

UserDefaults::~UserDefaults() {
    std::lock_guard lk(mutex_);
    if (dirty_) writeLocked();
}

std::string UserDefaults::filePath() const { return folders::configDir() + "/" + domain_ + ".plist"; }

void UserDefaults::loadLocked() {
    values_ = Dictionary();
    auto bytes = FileManager::defaultManager().contentsAtPath(filePath());
    if (!bytes || bytes->empty()) return;
    auto plist = plistParse(*bytes);
    // An unreadable file counts as empty; the next change writes a sound one.
    if (plist && plist->isDictionary()) values_ = plist->asDictionary();
}

bool UserDefaults::writeLocked() {
    auto bytes = plistSerialize(Value(values_), PropertyListFormat::XML);
    if (!bytes || !writeAtomically(filePath(), *bytes)) return false;
    dirty_ = false;
    return true;
}

void UserDefaults::scheduleWrite() {
    std::weak_ptr<Object> weak = weak_from_this();
    if (weak.expired()) {
        // Not shared: nothing could run the delayed write, so write now.
        std::lock_guard lk(mutex_);
        writeLocked();
        return;
    }
    {
        std::lock_guard lk(mutex_);
        if (writeScheduled_) return;
        writeScheduled_ = true;
    }
    queue_->after(kWriteDelaySeconds, [weak] {
        auto self = std::static_pointer_cast<UserDefaults>(weak.lock());
        if (!self) return;
        std::lock_guard lk(self->mutex_);
        self->writeScheduled_ = false;
        if (self->dirty_) self->writeLocked();
    });
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard lk(mutex_);
    for (const auto& [k, v] : defaults) registered_.set(k, v);
}

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lk(mutex_);
    if (const Value* v = values_.find(key)) return *v;
    if (const Value* v = registered_.find(key)) return *v;
    return Value();
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.description();
    return std::nullopt;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.integerValue() : 0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    Value v = objectForKey(key);
    return (v.isNumber() || v.isString()) && v.boolValue();
}

double UserDefaults::doubleForKey(const std::string& key) const {
    Value v = objectForKey(key);
    return v.isNumber() || v.isString() ? v.doubleValue() : 0.0;
}

std::optional<Array> UserDefaults::arrayForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<Dictionary> UserDefaults::dictionaryForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

std::optional<Data> UserDefaults::dataForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (!v.isData()) return std::nullopt;
    return v.asData();
}

std::optional<Array> UserDefaults::stringArrayForKey(const std::string& key) const {
    auto a = arrayForKey(key);
    if (!a) return std::nullopt;
    for (const auto& e : *a)
        if (!e.isString()) return std::nullopt;
    return a;
}

bool UserDefaults::setObject(const Value& value, const std::string& key) {
    if (value.isNull()) {
        removeObjectForKey(key);
        return true;
    }
    // Refuse at once what the file could not hold, rather than failing every later write.
    if (!plistSerialize(value, PropertyListFormat::Binary)) return false;
    willChangeValueForKey(key);
    {
        std::lock_guard lk(mutex_);
        values_.set(key, value);
        dirty_ = true;
    }
    didChangeValueForKey(key);
    scheduleWrite();
    return true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    {
        std::lock_guard lk(mutex_);
        if (!values_.contains(key)) return;
    }
    willChangeValueForKey(key);
    {
        std::lock_guard lk(mutex_);
        values_.remove(key);
        dirty_ = true;
    }
    didChangeValueForKey(key);
    scheduleWrite();
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lk(mutex_);
    Dictionary out = registered_;
    for (const auto& [k, v] : values_) out.set(k, v);
    return out;
}

bool UserDefaults::synchronize() {
    Dictionary before, after;
    {
        std::lock_guard lk(mutex_);
        if (dirty_) return writeLocked();
        before = values_;
        loadLocked();
        after = values_;
        values_ = before;
    }
    // Apply what another writer changed key by key, so observers hear each change.
    std::vector<std::string> changed;
    for (const auto& [k, v] : after)
        if (const Value* old = before.find(k); !old || !(*old == v)) changed.push_back(k);
    for (const auto& [k, v] : before)
        if (!after.contains(k)) changed.push_back(k);
    for (const auto& k : changed) {
        willChangeValueForKey(k);
        {
            std::lock_guard lk(mutex_);
            // A change made here meanwhile wins over the file.
            const Value* cur = values_.find(k);
            const Value* was = before.find(k);
            bool untouched = cur ? (was && *was == *cur) : !was;
            if (!untouched) {
            } else if (const Value* v = after.find(k))
                values_.set(k, *v);
            else
                values_.remove(k);
        }
        didChangeValueForKey(k);
    }
    return true;
}

}  // namespace pf
