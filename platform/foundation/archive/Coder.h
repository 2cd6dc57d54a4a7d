#pragma once
// pf::Coder and pf::Coding: keyed coding of archivable objects.
//
// An archivable class derives from pf::Object and pf::Coding, writes its
// state in encodeWithCoder and registers a factory under its class name
// (Object::className()) that rebuilds it from a decoding coder:
//
//     class Feed : public pf::Object, public pf::Coding {
//     public:
//         std::string className() const override { return "Feed"; }
//         void encodeWithCoder(pf::Coder& c) const override { c.encodeString(title, "title"); }
//         static pf::ObjectPtr initWithCoder(pf::Coder& c) {
//             auto f = std::make_shared<Feed>();
//             f->title = c.decodeString("title").value_or("");
//             return f;
//         }
//     };
//     static const pf::CodingRegistration reg("Feed", &Feed::initWithCoder);
//
// Plain values (strings, numbers, data, dates, arrays and dictionaries of
// them) need no class: they archive as the platform's built-in containers.
// A decoded object is handed out only when its class (or one of the classes
// recorded above it) is among the classes the caller allows.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace pf {

class Coder;

// Error domain and codes of archiving and unarchiving.
inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr std::int64_t kCoderReadCorruptError = 4864;   // not an archive, or damaged
inline constexpr std::int64_t kCoderValueNotFoundError = 4865;  // a required value is missing
inline constexpr std::int64_t kCoderInvalidValueError = 4866;   // a class not allowed, or not archivable

// A set of class names, as the caller of a decoding operation allows them.
using ClassSet = std::set<std::string>;

// Class names of the built-in value containers, the allowed classes for an
// archive of plain values ("NSArray" admits "NSMutableArray" and so on).
inline const ClassSet& propertyListClasses() {
    static const ClassSet s{"NSArray", "NSDictionary", "NSString", "NSNumber", "NSData", "NSDate", "NSNull"};
    return s;
}

// What an archivable object implements (mix in next to pf::Object).
class Coding {
public:
    virtual ~Coding() = default;
    // Writes the object's state into the coder.
    virtual void encodeWithCoder(Coder& coder) const = 0;
    // The classes above Object::className() in the hierarchy, nearest first,
    // as recorded in the archive's "$classes"; "NSObject" is appended when missing.
    virtual std::vector<std::string> archiveSuperclasses() const { return {}; }

    // Rebuilds an object from a decoding coder; nullptr (optionally after
    // coder.failWithError) when the stored state is not acceptable.
    using Factory = std::function<ObjectPtr(Coder& decoder)>;
    // Registry of factories by class name (thread-safe; a later registration replaces).
    static void registerClass(const std::string& className, Factory factory);
    static void unregisterClass(const std::string& className);
    static Factory factoryForClass(const std::string& className);
};

// Registers a factory at static-initialisation time.
struct CodingRegistration {
    CodingRegistration(const std::string& className, Coding::Factory factory) {
        Coding::registerClass(className, std::move(factory));
    }
};

// The coder handed to encodeWithCoder (encoding) and to factories (decoding).
// Encoding operations on a decoding coder, and the reverse, do nothing.
class Coder {
public:
    virtual ~Coder() = default;

    virtual bool isEncoding() const = 0;
    bool isDecoding() const { return !isEncoding(); }

    // ---- encoding ----------------------------------------------------------
    // Any value: plain values inline, object handles by reference (the object
    // must be Coding, otherwise the whole archiving fails). A null value records an
    // explicit null under the key (containsValueForKey answers true).
    virtual void encodeObject(const Value& value, const std::string& key) = 0;
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    void encodeObject(const std::shared_ptr<T>& object, const std::string& key) {
        encodeObject(Value(ObjectPtr(object)), key);
    }
    void encodeValue(const Value& value, const std::string& key) { encodeObject(value, key); }
    void encodeString(const std::string& s, const std::string& key) { encodeObject(Value(s), key); }
    void encodeData(const Data& d, const std::string& key) { encodeObject(Value(d), key); }
    void encodeDate(const Date& d, const std::string& key) { encodeObject(Value(d), key); }
    // Arrays and dictionaries stored in place (as the platform's array and
    // dictionary objects), not as a nested archive.
    void encodeArray(const Array& a, const std::string& key) { encodeObject(Value(a), key); }
    void encodeDictionary(const Dictionary& d, const std::string& key) { encodeObject(Value(d), key); }
    // Scalars, stored as plain numbers.
    virtual void encodeBool(bool b, const std::string& key) = 0;
    virtual void encodeInteger(std::int64_t i, const std::string& key) = 0;
    void encodeInt(int i, const std::string& key) { encodeInteger(i, key); }
    void encodeInt32(std::int32_t i, const std::string& key) { encodeInteger(i, key); }
    void encodeInt64(std::int64_t i, const std::string& key) { encodeInteger(i, key); }
    virtual void encodeDouble(double d, const std::string& key) = 0;
    void encodeFloat(float f, const std::string& key) { encodeDouble(static_cast<double>(f), key); }
    // The entries of a dictionary as keys and objects of the object being
    // encoded ("NS.keys"/"NS.objects"), the way the platform's dictionary
    // encodes itself; for classes derived from the dictionary type.
    virtual void encodeDictionaryEntries(const Dictionary& d) = 0;
    // The same for an array ("NS.objects").
    virtual void encodeArrayElements(const Array& a) = 0;

    // ---- decoding ----------------------------------------------------------
    // Whether the object being decoded holds a value under the key (an explicit null counts).
    virtual bool containsValueForKey(const std::string& key) const = 0;
    // The value under the key: plain values, or object handles of allowed
    // classes; null when missing, not allowed or damaged (see error()).
    virtual Value decodeObject(const std::string& key) = 0;
    Value decodeValue(const std::string& key) { return decodeObject(key); }
    // The same, with the classes allowed for this one value (and what it contains).
    virtual Value decodeObjectOfClasses(const ClassSet& allowed, const std::string& key) = 0;
    // What kind of value the key holds, without decoding it (nullopt when the
    // key is missing or the coder cannot tell). A record of a Coding class is Object.
    virtual std::optional<Value::Type> storedTypeForKey(const std::string& key) const;
    // The class name an archived object under the key is recorded with, without
    // decoding it (nullopt when missing, not an object, or the coder cannot tell).
    virtual std::optional<std::string> storedClassNameForKey(const std::string&) const { return std::nullopt; }
    // Typed readers: nullopt when missing or of another type. A value of
    // another type is skipped, not decoded, so it never fails the decoding.
    std::optional<std::string> decodeString(const std::string& key);
    std::optional<Data> decodeData(const std::string& key);
    std::optional<Date> decodeDate(const std::string& key);
    std::optional<Array> decodeArrayOfObjects(const std::string& key);
    std::optional<Dictionary> decodeDictionaryOfObjects(const std::string& key);
    // Scalars: 0 / false when missing or not a number (then left undecoded).
    bool decodeBool(const std::string& key);
    std::int64_t decodeInteger(const std::string& key);
    int decodeInt(const std::string& key);
    std::int32_t decodeInt32(const std::string& key);
    std::int64_t decodeInt64(const std::string& key) { return decodeInteger(key); }
    double decodeDouble(const std::string& key);
    float decodeFloat(const std::string& key) { return static_cast<float>(decodeDouble(key)); }
    // The entries written by encodeDictionaryEntries / encodeArrayElements.
    virtual std::optional<Dictionary> decodeDictionaryEntries() = 0;
    virtual std::optional<Array> decodeArrayElements() = 0;

    // The classes the caller of the unarchiver allows (empty while encoding).
    virtual const ClassSet& allowedClasses() const = 0;
    // Marks decoding as failed; the unarchiver then answers nothing and this error.
    virtual void failWithError(const Error& error) = 0;
    virtual const std::optional<Error>& error() const = 0;

private:
    bool holdsOtherThan(const std::string& key, Value::Type type) const;
};

}  // namespace pf
