#include "foundation/value/PropertyList.h"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "foundation/text/Utf16.h"

namespace pf {

namespace {

constexpr const char* kPlistErrorDomain = "NSCocoaErrorDomain";

struct PlistFree {
    void operator()(void* p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

void plistFail(ErrorOut error, std::int64_t code, const std::string& what) {
    if (error) *error = Error::make(kPlistErrorDomain, code, what);
}

std::uint64_t readBigEndian(const unsigned char* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// Whether a binary property list holds a UTF-16 text with a U+0000 in it.
// The library cannot hand such a text out (it stops at the NUL and then
// trips over its own length check), so these lists are refused up front.
// Anything malformed is left to the library, which refuses it.
bool binaryHasNulInUtf16Text(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    if (size < 8 + 32) return false;
    const unsigned char* trailer = b + size - 32;
    std::size_t offsetSize = trailer[6];
    if (offsetSize < 1 || offsetSize > 8) return false;
    std::uint64_t count = readBigEndian(trailer + 8, 8);
    std::uint64_t tableAt = readBigEndian(trailer + 24, 8);
    if (tableAt >= size - 32) return false;
    count = std::min<std::uint64_t>(count, (size - 32 - tableAt) / offsetSize);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t at = readBigEndian(b + tableAt + i * offsetSize, offsetSize);
        if (at >= size) continue;
        unsigned char marker = b[at];
        if ((marker >> 4) != 0x6) continue;
        std::uint64_t units = marker & 0x0F;
        std::uint64_t pos = at + 1;
        if (units == 0x0F) {
            if (pos >= size || (b[pos] >> 4) != 0x1) continue;
            std::size_t n = std::size_t{1} << (b[pos] & 0x0F);
            if (n > 8 || pos + 1 + n > size) continue;
            units = readBigEndian(b + pos + 1, n);
            pos += 1 + n;
        }
        for (std::uint64_t u = 0; u < units && pos + 2 * u + 1 < size; ++u)
            if (b[pos + 2 * u] == 0 && b[pos + 2 * u + 1] == 0) return true;
    }
    return false;
}

bool isValidText(const std::string& s) {
    return s.find('\0') == std::string::npos && text::isValidUtf8(s);
}

// ---- plist node -> Value ----------------------------------------------------

struct Reader {
    std::string problem;

    std::optional<Value> read(plist_t node, int depth) {
        if (depth > kPropertyListMaxDepth) {
            problem = "The property list is nested too deeply.";
            return std::nullopt;
        }
        switch (plist_get_node_type(node)) {
            case PLIST_BOOLEAN: {
                std::uint8_t b = 0;
                plist_get_bool_val(node, &b);
                return Value(b != 0);
            }
            case PLIST_UINT: {
                std::uint64_t u = 0;
                plist_get_uint_val(node, &u);
                // The library keeps signed integers in two's complement.
                return Value(static_cast<std::int64_t>(u));
            }
            case PLIST_REAL: {
                double d = 0;
                plist_get_real_val(node, &d);
                return Value(d);
            }
            case PLIST_STRING: {
                std::uint64_t length = 0;
                const char* s = plist_get_string_ptr(node, &length);
                std::string out = s ? std::string(s, length) : std::string();
                if (!text::isValidUtf8(out)) {
                    problem = "The property list holds text that is not valid UTF-8.";
                    return std::nullopt;
                }
                return Value(std::move(out));
            }
            case PLIST_DATA: {
                char* bytes = nullptr;
                std::uint64_t length = 0;
                plist_get_data_val(node, &bytes, &length);
                Data out(reinterpret_cast<std::uint8_t*>(bytes), reinterpret_cast<std::uint8_t*>(bytes) + (bytes ? length : 0));
                std::free(bytes);
                return Value(std::move(out));
            }
            case PLIST_DATE: {
                std::int32_t sec = 0, usec = 0;
                plist_get_date_val(node, &sec, &usec);
                // The library answers a time before 2001 as the truncated seconds and the
                // size of the fraction (so a time less than a second before 2001 reads as after).
                // (Out-of-range dates come back as INT32_MIN, whose negation overflows an int.)
                double fraction = std::fabs(static_cast<double>(usec)) / 1e6;
                return Value(Date::fromReferenceInterval(sec < 0 ? double(sec) - fraction : double(sec) + fraction));
            }
            case PLIST_UID: {
                std::uint64_t u = 0;
                plist_get_uid_val(node, &u);
                return plistUID(u);
            }
            case PLIST_ARRAY: {
                Array out;
                std::uint32_t n = plist_array_get_size(node);
                out.reserve(n);
                for (std::uint32_t i = 0; i < n; ++i) {
                    plist_t item = plist_array_get_item(node, i);
                    if (!item) {
                        problem = "The property list holds a damaged array.";
                        return std::nullopt;
                    }
                    auto v = read(item, depth + 1);
                    if (!v) return std::nullopt;
                    out.push_back(std::move(*v));
                }
                return Value(std::move(out));
            }
            case PLIST_DICT: {
                Dictionary out;
                plist_dict_iter it = nullptr;
                plist_dict_new_iter(node, &it);
                if (!it) return Value(std::move(out));
                bool ok = true;
                for (;;) {
                    char* key = nullptr;
                    plist_t item = nullptr;
                    plist_dict_next_item(node, it, &key, &item);
                    if (!item) {
                        std::free(key);
                        break;
                    }
                    std::string k = key ? key : "";
                    std::free(key);
                    if (!text::isValidUtf8(k)) {
                        problem = "The property list holds a key that is not valid UTF-8.";
                        ok = false;
                        break;
                    }
                    auto v = read(item, depth + 1);
                    if (!v) {
                        ok = false;
                        break;
                    }
                    out.set(k, std::move(*v));
                }
                std::free(it);
                if (!ok) return std::nullopt;
                return Value(std::move(out));
            }
            default:
                problem = "The property list holds a value of an unknown kind.";
                return std::nullopt;
        }
    }
};

// ---- Value -> plist node ----------------------------------------------------

struct Writer {
    std::string problem;

    plist_t write(const Value& v, int depth) {
        if (depth > kPropertyListMaxDepth) {
            problem = "The value is nested too deeply for a property list.";
            return nullptr;
        }
        switch (v.type()) {
            case Value::Type::Null:
                problem = "A property list cannot hold a null value.";
                return nullptr;
            case Value::Type::Object:
                problem = "A property list cannot hold an object.";
                return nullptr;
            case Value::Type::Bool: return plist_new_bool(v.boolValue() ? 1 : 0);
            case Value::Type::Integer: return plist_new_uint(static_cast<std::uint64_t>(v.integerValue()));
            case Value::Type::Real: return plist_new_real(v.doubleValue());
            case Value::Type::String:
                if (!isValidText(v.asString())) {
                    problem = "A property list text must be valid UTF-8 without NUL characters.";
                    return nullptr;
                }
                return plist_new_string(v.asString().c_str());
            case Value::Type::Data: {
                const Data& d = v.asData();
                return plist_new_data(reinterpret_cast<const char*>(d.data()), d.size());
            }
            case Value::Type::Date: {
                double ref = v.asDate().timeIntervalSinceReferenceDate();
                if (!std::isfinite(ref)) {
                    problem = "The date cannot be stored in a property list.";
                    return nullptr;
                }
                double sec = std::floor(ref);
                double usec = std::round((ref - sec) * 1e6);
                if (usec >= 1e6) {
                    sec += 1;
                    usec = 0;
                }
                if (sec < std::numeric_limits<std::int32_t>::min() || sec > std::numeric_limits<std::int32_t>::max()) {
                    problem = "The date lies too far from 2001 for a property list.";
                    return nullptr;
                }
                return plist_new_date(static_cast<std::int32_t>(sec), static_cast<std::int32_t>(usec));
            }
            case Value::Type::Array: {
                PlistPtr out(plist_new_array());
                for (const auto& e : v.asArray()) {
                    plist_t item = write(e, depth + 1);
                    if (!item) return nullptr;
                    plist_array_append_item(out.get(), item);
                }
                return out.release();
            }
            case Value::Type::Dictionary: {
                if (auto uid = plistUIDValue(v)) return plist_new_uid(*uid);
                PlistPtr out(plist_new_dict());
                for (const auto& [k, e] : v.asDictionary()) {
                    if (!isValidText(k)) {
                        problem = "A property list key must be valid UTF-8 without NUL characters.";
                        return nullptr;
                    }
                    plist_t item = write(e, depth + 1);
                    if (!item) return nullptr;
                    plist_dict_set_item(out.get(), k.c_str(), item);
                }
                return out.release();
            }
        }
        return nullptr;
    }
};

}  // namespace

Value plistUID(std::uint64_t uid) {
    return Value(Dictionary{{kPlistUIDKey, Value(static_cast<std::int64_t>(uid))}});
}

std::optional<std::uint64_t> plistUIDValue(const Value& value) {
    if (!value.isDictionary()) return std::nullopt;
    const Dictionary& d = value.asDictionary();
    if (d.size() != 1) return std::nullopt;
    const Value* n = d.find(kPlistUIDKey);
    if (!n || !n->isInteger() || n->integerValue() < 0) return std::nullopt;
    return static_cast<std::uint64_t>(n->integerValue());
}

std::optional<Value> plistParse(std::string_view bytes, ErrorOut error, PropertyListFormat* formatOut) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
        plistFail(error, kPropertyListReadCorruptError, bytes.empty() ? "The property list is empty." : "The property list is too large.");
        return std::nullopt;
    }
    bool binary = plist_is_binary(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != 0;
    plist_t raw = nullptr;
    if (binary) {
        if (binaryHasNulInUtf16Text(bytes)) {
            plistFail(error, kPropertyListReadCorruptError, "The property list holds text with a NUL character.");
            return std::nullopt;
        }
        plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &raw);
    } else {
        // The XML reader wants the text to end in a NUL.
        std::string text(bytes);
        plist_from_xml(text.c_str(), static_cast<std::uint32_t>(text.size()), &raw);
    }
    PlistPtr root(raw);
    if (!root) {
        plistFail(error, kPropertyListReadCorruptError, "The data couldn't be read because it isn't in the correct format.");
        return std::nullopt;
    }
    Reader reader;
    auto out = reader.read(root.get(), 0);
    if (!out) {
        plistFail(error, kPropertyListReadCorruptError, reader.problem);
        return std::nullopt;
    }
    if (formatOut) *formatOut = binary ? PropertyListFormat::Binary : PropertyListFormat::XML;
    return out;
}

std::optional<Data> plistSerialize(const Value& value, PropertyListFormat format, ErrorOut error) {
    Writer writer;
    PlistPtr root(writer.write(value, 0));
    if (!root) {
        plistFail(error, kPropertyListWriteInvalidError, writer.problem);
        return std::nullopt;
    }
    char* out = nullptr;
    std::uint32_t length = 0;
    if (format == PropertyListFormat::Binary)
        plist_to_bin(root.get(), &out, &length);
    else
        plist_to_xml(root.get(), &out, &length);
    if (!out) {
        plistFail(error, kPropertyListWriteInvalidError, "The property list could not be written.");
        return std::nullopt;
    }
    Data data(reinterpret_cast<std::uint8_t*>(out), reinterpret_cast<std::uint8_t*>(out) + length);
    if (format == PropertyListFormat::Binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return data;
}

}  // namespace pf
