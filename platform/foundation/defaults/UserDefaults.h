#pragma once
// pf::UserDefaults: the application's settings, one XML property-list file
// per domain in the configuration folder ("<domain>.plist" under
// pf::folders::configDir()).
//
// Reads look at the domain's own values, then at the registration defaults
// (which are never written). Changes are written back shortly after they are
// made, and at once by synchronize(); each write replaces the file
// atomically. A change notifies observers of its key (pf::Object
// observation), on the thread that made it. All operations are thread-safe.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace pf {

class DispatchQueue;

class UserDefaults : public Object {
public:
    // The application's own domain; setStandardDomain changes its name
    // before the first call of standard().
    static std::shared_ptr<UserDefaults> standard();
    static void setStandardDomain(const std::string& domain);
    static std::string standardDomain();

    // A named suite, a domain of its own. The name becomes a file name:
    // "/" and NUL are replaced, and a name of dots only is refused (the
    // standard domain is used instead).
    explicit UserDefaults(std::string suiteName);
    ~UserDefaults() override;

    std::string className() const override { return "NSUserDefaults"; }
    const std::string& domain() const { return domain_; }
    // Where the domain is stored.
    std::string filePath() const;

    // Values used when the domain holds nothing for a key; kept in memory only.
    void registerDefaults(const Dictionary& defaults);

    Value objectForKey(const std::string& key) const;
    // Typed reads: nullopt or 0 when the key holds something else (numbers
    // and number-like strings convert, as the platform's defaults do).
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const { return static_cast<float>(doubleForKey(key)); }
    std::optional<Array> arrayForKey(const std::string& key) const;
    std::optional<Dictionary> dictionaryForKey(const std::string& key) const;
    std::optional<Data> dataForKey(const std::string& key) const;
    std::optional<Array> stringArrayForKey(const std::string& key) const;

    // A null value removes the key. Values must have a property-list form
    // (no null inside containers, no objects); others are refused with false.
    bool setObject(const Value& value, const std::string& key);
    void setInteger(std::int64_t value, const std::string& key) { setObject(Value(value), key); }
    void setBool(bool value, const std::string& key) { setObject(Value(value), key); }
    void setDouble(double value, const std::string& key) { setObject(Value(value), key); }
    void setFloat(float value, const std::string& key) { setObject(Value(value), key); }
    void removeObjectForKey(const std::string& key);

    // The domain's own values and the registration defaults, merged.
    Dictionary dictionaryRepresentation() const;

    // Writes pending changes now; without any, reads the file again so changes
    // made by another process show. Answers false when the file could not be written.
    bool synchronize();

    // Key-value coding reads the defaults.
    Value valueForKey(const std::string& key) const override { return objectForKey(key); }
    bool setValueForKey(const std::string& key, const Value& value) override { return setObject(value, key); }

private:
    bool writeLocked();
    void loadLocked();
    void scheduleWrite();

    std::string domain_;
    mutable std::mutex mutex_;
    Dictionary values_;
    Dictionary registered_;
    bool dirty_ = false;
    bool writeScheduled_ = false;
    std::shared_ptr<DispatchQueue> queue_;
};

}  // namespace pf
