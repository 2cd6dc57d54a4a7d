#include "foundation/archive/KeyedArchiver.h"

#include <map>
#include <unordered_map>

#include "foundation/archive/KeyedArchiveKeys.h"
#include "foundation/value/PropertyList.h"

namespace pf {

namespace {

class Archiver;

class ArchivingCoder final : public Coder {
public:
    ArchivingCoder(Archiver& archiver, int depth) : archiver_(archiver), depth_(depth) {}

    Dictionary fields;

    bool isEncoding() const override { return true; }
    void encodeObject(const Value& value, const std::string& key) override;
    void encodeBool(bool b, const std::string& key) override { fields.set(archive::escapeKey(key), Value(b)); }
    void encodeInteger(std::int64_t i, const std::string& key) override { fields.set(archive::escapeKey(key), Value(i)); }
    void encodeDouble(double d, const std::string& key) override { fields.set(archive::escapeKey(key), Value(d)); }
    void encodeDictionaryEntries(const Dictionary& d) override;
    void encodeArrayElements(const Array& a) override;

    bool containsValueForKey(const std::string&) const override { return false; }
    Value decodeObject(const std::string&) override { return Value(); }
    Value decodeObjectOfClasses(const ClassSet&, const std::string&) override { return Value(); }
    std::optional<Dictionary> decodeDictionaryEntries() override { return std::nullopt; }
    std::optional<Array> decodeArrayElements() override { return std::nullopt; }

    const ClassSet& allowedClasses() const override {
        static const ClassSet none;
        return none;
    }
    void failWithError(const Error& error) override;
    const std::optional<Error>& error() const override;

private:
    Archiver& archiver_;
    int depth_;
};

class Archiver {
public:
    Array objects{Value(archive::kNull)};
    std::optional<Error> error;

    void fail(std::int64_t code, const std::string& what) {
        if (!error) error = Error::make(kCocoaErrorDomain, code, what);
    }

    // The UID of the value's record, appending what is new.
    std::uint64_t encode(const Value& v, int depth) {
        if (error) return 0;
        if (depth > kArchiveMaxDepth) {
            fail(kCoderInvalidValueError, "The value is nested too deeply to archive.");
            return 0;
        }
        switch (v.type()) {
            case Value::Type::Null: return 0;
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real:
            case Value::Type::Data: return append(v);
            case Value::Type::String: {
                auto it = strings_.find(v.asString());
                if (it != strings_.end()) return it->second;
                std::uint64_t uid = append(v);
                strings_.emplace(v.asString(), uid);
                return uid;
            }
            case Value::Type::Date: {
                std::uint64_t uid = append(Value());
                Dictionary rec;
                rec.set(archive::kTimeKey, Value(v.asDate().timeIntervalSinceReferenceDate()));
                rec.set(archive::kClassKey, plistUID(classUID({"NSDate", "NSObject"})));
                objects[uid] = Value(std::move(rec));
                return uid;
            }
            case Value::Type::Array: {
                std::uint64_t uid = append(Value());
                ArchivingCoder coder(*this, depth);
                coder.encodeArrayElements(v.asArray());
                coder.fields.set(archive::kClassKey, plistUID(classUID({"NSArray", "NSObject"})));
                objects[uid] = Value(std::move(coder.fields));
                return uid;
            }
            case Value::Type::Dictionary: {
                std::uint64_t uid = append(Value());
                ArchivingCoder coder(*this, depth);
                coder.encodeDictionaryEntries(v.asDictionary());
                coder.fields.set(archive::kClassKey, plistUID(classUID({"NSDictionary", "NSObject"})));
                objects[uid] = Value(std::move(coder.fields));
                return uid;
            }
            case Value::Type::Object: return encodeObject(v.asObject(), depth);
        }
        return 0;
    }

    std::uint64_t classUID(const std::vector<std::string>& chain) {
        auto it = classes_.find(chain);
        if (it != classes_.end()) return it->second;
        Array names;
        for (const auto& n : chain) names.push_back(Value(n));
        std::uint64_t uid = append(Value(Dictionary{{archive::kClassNameKey, Value(chain.front())},
                                                    {archive::kClassesKey, Value(std::move(names))}}));
        classes_.emplace(chain, uid);
        return uid;
    }

private:
    std::unordered_map<std::string, std::uint64_t> strings_;
    std::map<std::vector<std::string>, std::uint64_t> classes_;
    std::unordered_map<const Object*, std::uint64_t> seen_;
    // Objects already written stay alive until the archive is done: a
    // temporary freed mid-archive could hand its address to a new object,
    // which would then be written as a reference to the old one.
    std::vector<ObjectPtr> held_;

    std::uint64_t append(Value v) {
        objects.push_back(std::move(v));
        return objects.size() - 1;
    }

    std::uint64_t encodeObject(const ObjectPtr& object, int depth) {
        auto it = seen_.find(object.get());
        if (it != seen_.end()) return it->second;
        const auto* coding = dynamic_cast<const Coding*>(object.get());
        if (!coding) {
            fail(kCoderInvalidValueError, "Objects of class " + object->className() + " cannot be archived.");
            return 0;
        }
        std::uint64_t uid = append(Value());
        // Known before the contents are written, so a cycle refers back to it.
        seen_.emplace(object.get(), uid);
        held_.push_back(object);
        ArchivingCoder coder(*this, depth);
        coding->encodeWithCoder(coder);
        std::vector<std::string> chain{object->className()};
        for (auto& s : coding->archiveSuperclasses()) chain.push_back(s);
        if (chain.back() != "NSObject") chain.push_back("NSObject");
        coder.fields.set(archive::kClassKey, plistUID(classUID(chain)));
        objects[uid] = Value(std::move(coder.fields));
        return uid;
    }
};

void ArchivingCoder::encodeObject(const Value& value, const std::string& key) {
    fields.set(archive::escapeKey(key), plistUID(archiver_.encode(value, depth_ + 1)));
}

void ArchivingCoder::encodeDictionaryEntries(const Dictionary& d) {
    Array keys, values;
    keys.reserve(d.size());
    values.reserve(d.size());
    for (const auto& [k, v] : d) {
        keys.push_back(plistUID(archiver_.encode(Value(k), depth_ + 1)));
        values.push_back(plistUID(archiver_.encode(v, depth_ + 1)));
    }
    fields.set(archive::kKeysKey, Value(std::move(keys)));
    fields.set(archive::kObjectsKey, Value(std::move(values)));
}

void ArchivingCoder::encodeArrayElements(const Array& a) {
    Array values;
    values.reserve(a.size());
    for (const auto& v : a) values.push_back(plistUID(archiver_.encode(v, depth_ + 1)));
    fields.set(archive::kObjectsKey, Value(std::move(values)));
}

void ArchivingCoder::failWithError(const Error& error) {
    if (!archiver_.error) archiver_.error = error;
}

const std::optional<Error>& ArchivingCoder::error() const { return archiver_.error; }

}  // namespace

std::optional<Value> KeyedArchiver::archiveValue(const Value& root, ErrorOut error) {
    Archiver archiver;
    std::uint64_t rootUID = archiver.encode(root, 0);
    if (archiver.error) {
        if (error) *error = archiver.error;
        return std::nullopt;
    }
    Dictionary archive;
    archive.set(archive::kVersionKey, Value(archive::kVersion));
    archive.set(archive::kArchiverKey, Value(archive::kArchiverName));
    archive.set(archive::kTopKey, Value(Dictionary{{archive::kRootKey, plistUID(rootUID)}}));
    archive.set(archive::kObjectsTableKey, Value(std::move(archiver.objects)));
    return Value(std::move(archive));
}

Data KeyedArchiver::archivedData(const Value& root, ErrorOut error) {
    auto archive = archiveValue(root, error);
    if (!archive) return {};
    auto data = plistSerialize(*archive, PropertyListFormat::Binary, error);
    return data ? std::move(*data) : Data();
}

}  // namespace pf
