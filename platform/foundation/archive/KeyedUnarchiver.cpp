#include "foundation/archive/KeyedUnarchiver.h"

#include <unordered_map>
#include <unordered_set>

#include "foundation/archive/KeyedArchiveKeys.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/value/PropertyList.h"

namespace pf {

namespace {

// Classes that hold no code of their own and are accepted wherever they appear.
bool isValueClass(const std::string& name) {
    return name == "NSDate" || name == "NSNull" || name == "NSString" || name == "NSMutableString" ||
           name == "NSData" || name == "NSMutableData";
}

class Unarchiver;

class UnarchivingCoder final : public Coder {
public:
    UnarchivingCoder(Unarchiver& u, const Dictionary& fields, const ClassSet& allowed, int depth)
        : u_(u), fields_(fields), allowed_(allowed), depth_(depth) {}

    bool isEncoding() const override { return false; }
    void encodeObject(const Value&, const std::string&) override {}
    void encodeBool(bool, const std::string&) override {}
    void encodeInteger(std::int64_t, const std::string&) override {}
    void encodeDouble(double, const std::string&) override {}
    void encodeDictionaryEntries(const Dictionary&) override {}
    void encodeArrayElements(const Array&) override {}

    bool containsValueForKey(const std::string& key) const override {
        return fields_.find(archive::escapeKey(key)) != nullptr;
    }
    Value decodeObject(const std::string& key) override { return decodeObjectOfClasses(allowed_, key); }
    std::optional<Value::Type> storedTypeForKey(const std::string& key) const override;
    std::optional<std::string> storedClassNameForKey(const std::string& key) const override;
    Value decodeObjectOfClasses(const ClassSet& allowed, const std::string& key) override;
    std::optional<Dictionary> decodeDictionaryEntries() override;
    std::optional<Array> decodeArrayElements() override;

    const ClassSet& allowedClasses() const override { return allowed_; }
    void failWithError(const Error& error) override;
    const std::optional<Error>& error() const override;

private:
    Unarchiver& u_;
    const Dictionary& fields_;
    const ClassSet& allowed_;
    int depth_;
};

class Unarchiver {
public:
    Unarchiver(const Array& objects, std::size_t budget) : objects_(objects), budget_(budget) {}

    std::optional<Error> error;

    void fail(std::int64_t code, const std::string& what) {
        if (!error) error = Error::make(kCocoaErrorDomain, code, what);
    }
    void corrupt(const std::string& what) { fail(kCoderReadCorruptError, "The archive is damaged: " + what); }

    // The value a reference stands for; null after any failure.
    Value decode(const Value& ref, const ClassSet& allowed, int depth) {
        if (error) return Value();
        auto uid = plistUIDValue(ref);
        if (!uid) {
            corrupt("an object reference is not a UID.");
            return Value();
        }
        return decodeUID(*uid, allowed, depth);
    }

    Value decodeUID(std::uint64_t uid, const ClassSet& allowed, int depth) {
        if (error) return Value();
        // The root must be of an allowed class itself, value classes included.
        bool strict = depth == 0;
        if (uid >= objects_.size()) {
            corrupt("an object reference lies outside the object table.");
            return Value();
        }
        if (uid == 0) return Value();
        if (depth > kArchiveMaxDepth) {
            fail(kCoderReadCorruptError, "The archive is nested too deeply.");
            return Value();
        }
        if (budget_ == 0) {
            fail(kCoderReadCorruptError, "The archive expands to too many values.");
            return Value();
        }
        --budget_;
        if (auto it = objectsDone_.find(uid); it != objectsDone_.end()) return it->second;

        const Value& entry = objects_[uid];
        switch (entry.type()) {
            case Value::Type::Bool:
            case Value::Type::Integer:
            case Value::Type::Real:
            case Value::Type::String:
            case Value::Type::Data:
            case Value::Type::Date:
                if (strict && !allowed.count(inlineClass(entry))) {
                    fail(kCoderInvalidValueError, "The archived root is of class " + inlineClass(entry) +
                                                      ", which is not among the classes allowed.");
                    return Value();
                }
                return entry;
            case Value::Type::Dictionary: break;
            default: corrupt("an object table entry has no object form."); return Value();
        }
        if (!inProgress_.insert(uid).second) {
            corrupt("an object refers to itself.");
            return Value();
        }
        Value out = decodeRecord(entry.asDictionary(), allowed, depth, strict);
        inProgress_.erase(uid);
        if (error) return Value();
        if (out.isObject()) objectsDone_.emplace(uid, out);
        return out;
    }

    // Keys and values of an "NS.keys"/"NS.objects" pair.
    std::optional<Dictionary> entries(const Dictionary& fields, const ClassSet& allowed, int depth) {
        const Value* keys = fields.find(archive::kKeysKey);
        const Value* values = fields.find(archive::kObjectsKey);
        if (!keys && !values) return Dictionary();
        if (!keys || !values || !keys->isArray() || !values->isArray() || keys->count() != values->count()) {
            corrupt("a dictionary's keys and objects do not match.");
            return std::nullopt;
        }
        Dictionary out;
        for (std::size_t i = 0; i < keys->count(); ++i) {
            Value k = decode((*keys)[i], allowed, depth + 1);
            if (error) return std::nullopt;
            if (!k.isString()) {
                fail(kCoderInvalidValueError, "A dictionary key in the archive is not a string.");
                return std::nullopt;
            }
            Value v = decode((*values)[i], allowed, depth + 1);
            if (error) return std::nullopt;
            out.set(k.asString(), std::move(v));
        }
        return out;
    }

    std::optional<Array> elements(const Dictionary& fields, const ClassSet& allowed, int depth) {
        const Value* values = fields.find(archive::kObjectsKey);
        if (!values) return Array();
        if (!values->isArray()) {
            corrupt("an array's objects are not a list.");
            return std::nullopt;
        }
        Array out;
        out.reserve(std::min<std::size_t>(values->count(), budget_));
        for (const auto& ref : values->asArray()) {
            out.push_back(decode(ref, allowed, depth + 1));
            if (error) return std::nullopt;
        }
        return out;
    }

    // The class name of a stored object record, decoding nothing.
    std::optional<std::string> storedClassName(const Value& raw) const {
        auto uid = plistUIDValue(raw);
        if (!uid || *uid == 0 || *uid >= objects_.size()) return std::nullopt;
        const Value& entry = objects_[*uid];
        if (!entry.isDictionary()) return std::nullopt;
        auto classRef = plistUIDValue(entry[archive::kClassKey]);
        if (!classRef || *classRef >= objects_.size()) return std::nullopt;
        const Value& name = objects_[*classRef][archive::kClassNameKey];
        if (!name.isString()) return std::nullopt;
        return name.asString();
    }

    // The kind of value a stored field stands for, decoding nothing.
    std::optional<Value::Type> storedType(const Value& raw) const {
        if (raw.isNumber()) return raw.type();
        auto uid = plistUIDValue(raw);
        if (!uid || *uid >= objects_.size()) return std::nullopt;
        if (*uid == 0) return Value::Type::Null;
        const Value& entry = objects_[*uid];
        if (!entry.isDictionary()) return entry.type();
        auto classRef = plistUIDValue(entry[archive::kClassKey]);
        if (!classRef || *classRef >= objects_.size()) return std::nullopt;
        const Value& name = objects_[*classRef][archive::kClassNameKey];
        if (!name.isString()) return std::nullopt;
        const std::string& c = name.asString();
        if (Coding::factoryForClass(c)) return Value::Type::Object;
        if (c == "NSArray" || c == "NSMutableArray") return Value::Type::Array;
        if (c == "NSDictionary" || c == "NSMutableDictionary") return Value::Type::Dictionary;
        if (c == "NSDate") return Value::Type::Date;
        if (c == "NSNull") return Value::Type::Null;
        if (c == "NSString" || c == "NSMutableString") return Value::Type::String;
        if (c == "NSData" || c == "NSMutableData") return Value::Type::Data;
        return Value::Type::Object;
    }

private:
    const Array& objects_;
    std::size_t budget_;
    std::unordered_set<std::uint64_t> inProgress_;
    std::unordered_map<std::uint64_t, Value> objectsDone_;

    // The class chain of a record, or empty after a failure.
    std::vector<std::string> classChain(const Dictionary& fields) {
        auto classRef = plistUIDValue(fields.get(archive::kClassKey));
        if (!classRef || *classRef == 0 || *classRef >= objects_.size()) {
            corrupt("an object has no valid class reference.");
            return {};
        }
        const Value& rec = objects_[*classRef];
        const Value& name = rec[archive::kClassNameKey];
        if (!rec.isDictionary() || !name.isString() || name.asString().empty()) {
            corrupt("a class record has no class name.");
            return {};
        }
        std::vector<std::string> chain{name.asString()};
        const Value& classes = rec[archive::kClassesKey];
        if (classes.isArray()) {
            for (const auto& c : classes.asArray()) {
                if (!c.isString()) {
                    corrupt("a class record lists a class that is not a name.");
                    return {};
                }
                if (c.asString() != chain.front()) chain.push_back(c.asString());
            }
        }
        return chain;
    }

    static std::string inlineClass(const Value& v) {
        if (v.isString()) return "NSString";
        if (v.isData()) return "NSData";
        if (v.isDate()) return "NSDate";
        return "NSNumber";
    }

    Value decodeRecord(const Dictionary& fields, const ClassSet& allowed, int depth, bool strict) {
        std::vector<std::string> chain = classChain(fields);
        if (chain.empty()) return Value();
        bool ok = false;
        for (const auto& c : chain) {
            if (allowed.count(c) || (!strict && isValueClass(c))) {
                ok = true;
                break;
            }
        }
        if (!ok) {
            fail(kCoderInvalidValueError, "The archive holds an object of class " + chain.front() +
                                              ", which is not among the classes allowed here.");
            return Value();
        }
        for (const auto& c : chain) {
            if (auto factory = Coding::factoryForClass(c)) {
                UnarchivingCoder coder(*this, fields, allowed, depth);
                ObjectPtr object = factory(coder);
                if (error) return Value();
                if (!object) {
                    fail(kCoderReadCorruptError, "The archived object of class " + chain.front() + " could not be read.");
                    return Value();
                }
                return Value(object);
            }
            if (auto builtin = decodeBuiltin(c, fields, allowed, depth)) return std::move(*builtin);
            if (error) return Value();
        }
        fail(kCoderInvalidValueError, "The archive holds an object of class " + chain.front() + ", which cannot be read.");
        return Value();
    }

    std::optional<Value> decodeBuiltin(const std::string& c, const Dictionary& fields, const ClassSet& allowed, int depth) {
        if (c == "NSArray" || c == "NSMutableArray") {
            auto a = elements(fields, allowed, depth);
            return a ? std::optional<Value>(Value(std::move(*a))) : std::nullopt;
        }
        if (c == "NSDictionary" || c == "NSMutableDictionary") {
            auto d = entries(fields, allowed, depth);
            return d ? std::optional<Value>(Value(std::move(*d))) : std::nullopt;
        }
        if (c == "NSDate") {
            const Value& t = fields.get(archive::kTimeKey);
            if (!t.isInteger() && !t.isReal()) {
                corrupt("a date has no time.");
                return std::nullopt;
            }
            return Value(Date::fromReferenceInterval(t.doubleValue()));
        }
        if (c == "NSNull") return Value();
        if (c == "NSString" || c == "NSMutableString") {
            const Value& s = fields.get(archive::kStringKey);
            if (!s.isString()) {
                corrupt("a string has no text.");
                return std::nullopt;
            }
            return s;
        }
        if (c == "NSData" || c == "NSMutableData") {
            const Value& d = fields.get(archive::kBytesKey);
            if (!d.isData()) {
                corrupt("a data object has no bytes.");
                return std::nullopt;
            }
            return d;
        }
        return std::nullopt;
    }
};

Value UnarchivingCoder::decodeObjectOfClasses(const ClassSet& allowed, const std::string& key) {
    if (u_.error) return Value();
    const Value* raw = fields_.find(archive::escapeKey(key));
    if (!raw) return Value();
    // Scalars are stored in place; everything else by reference.
    if (raw->isNumber()) return *raw;
    return u_.decode(*raw, allowed, depth_ + 1);
}

std::optional<Value::Type> UnarchivingCoder::storedTypeForKey(const std::string& key) const {
    const Value* raw = fields_.find(archive::escapeKey(key));
    if (!raw) return std::nullopt;
    return u_.storedType(*raw);
}

std::optional<std::string> UnarchivingCoder::storedClassNameForKey(const std::string& key) const {
    const Value* raw = fields_.find(archive::escapeKey(key));
    if (!raw || raw->isNumber()) return std::nullopt;
    return u_.storedClassName(*raw);
}

std::optional<Dictionary> UnarchivingCoder::decodeDictionaryEntries() { return u_.entries(fields_, allowed_, depth_); }

std::optional<Array> UnarchivingCoder::decodeArrayElements() { return u_.elements(fields_, allowed_, depth_); }

void UnarchivingCoder::failWithError(const Error& error) {
    if (!u_.error) u_.error = error;
}

const std::optional<Error>& UnarchivingCoder::error() const { return u_.error; }

}  // namespace

Value KeyedUnarchiver::unarchivedObject(const ClassSet& allowedClasses, const Data& data, ErrorOut error) {
    auto fail = [&](std::int64_t code, const std::string& what) {
        if (error) *error = Error::make(kCocoaErrorDomain, code, what);
        return Value();
    };
    if (data.empty()) return fail(kCoderReadCorruptError, "The archive is empty.");
    std::optional<Error> plistError;
    auto plist = plistParse(data, &plistError);
    if (!plist) return fail(kCoderReadCorruptError, "The data is not a keyed archive: " + plistError->localizedDescription());
    const Value& archiver = (*plist)[archive::kArchiverKey];
    const Value& version = (*plist)[archive::kVersionKey];
    const Value& objects = (*plist)[archive::kObjectsTableKey];
    const Value& top = (*plist)[archive::kTopKey];
    if (!plist->isDictionary() || !archiver.isString() || archiver.asString() != archive::kArchiverName ||
        !version.isInteger() || version.integerValue() != archive::kVersion || !objects.isArray() ||
        objects.count() == 0 || objects[std::size_t{0}] != Value(archive::kNull) || !top.isDictionary())
        return fail(kCoderReadCorruptError, "The data is not a keyed archive.");
    const Value* rootRef = top.asDictionary().find(archive::kRootKey);
    if (!rootRef) return fail(kCoderValueNotFoundError, "The archive has no root object.");

    // Each reference in the data costs at least one byte, so an archive whose
    // shared parts expand far beyond its size is hostile.
    Unarchiver u(objects.asArray(), 4 * data.size() + 4096);
    Value root = u.decode(*rootRef, allowedClasses, 0);
    if (u.error) {
        if (error) *error = u.error;
        return Value();
    }
    return root;
}

}  // namespace pf
