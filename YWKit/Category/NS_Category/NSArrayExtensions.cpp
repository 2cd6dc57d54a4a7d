#include "YWKit/Category/NS_Category/NSArrayExtensions.h"

#include <algorithm>
#include <random>

#include "YWKit/QXUtils/QXArchiveFile.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/files/Folders.h"
#include "foundation/log/Log.h"
#include "foundation/value/PropertyList.h"

namespace yw {

namespace {
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(sep, start);
        if (at == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::string withoutQuotes(std::string s) {
    std::erase(s, '"');
    return s;
}

bool isPropertyList(const pf::Value& v) {
    switch (v.type()) {
        case pf::Value::Type::Null:
        case pf::Value::Type::Object: return false;
        case pf::Value::Type::Array:
            return std::all_of(v.asArray().begin(), v.asArray().end(), isPropertyList);
        case pf::Value::Type::Dictionary:
            for (const auto& [k, e] : v.asDictionary())
                if (!isPropertyList(e)) return false;
            return true;
        default: return true;
    }
}

std::string textOf(const pf::Value& v) { return v.isNull() ? std::string("<null>") : v.description(); }
}  // namespace

// ---- element access -------------------------------------------------------------

pf::Value safe_ObjectAtIndex(const pf::Array& a, std::int64_t index) {
    if (index < 0 || a.empty() || static_cast<std::uint64_t>(index) >= a.size()) return {};
    return a[static_cast<std::size_t>(index)];
}

pf::Value pop(const pf::Array& a) { return a.empty() ? pf::Value() : a.back(); }

// ---- archiving ----------------------------------------------------------------------

pf::Data keyedArchiverData(const pf::Array& a) { return pf::KeyedArchiver::archivedData(pf::Value(a)); }

std::optional<pf::Value> arrayFromKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed) {
    if (data.empty()) return std::nullopt;
    std::optional<pf::Error> error;
    pf::Value v = pf::KeyedUnarchiver::unarchivedObject(QXArchiveClasses(allowed), data, &error);
    if (error) return std::nullopt;
    return v;
}

bool archiverToPath(const pf::Array& a, const std::string& path) {
    return QXWriteFileAtomically(path, keyedArchiverData(a));
}

std::optional<pf::Value> arrayWithFromArchiverPath(const std::string& path, const pf::ClassSet& allowed) {
    auto bytes = QXReadFile(path);
    if (!bytes) return std::nullopt;
    return arrayFromKeyedArchiverData(*bytes, allowed);
}

bool archiverToUserDocumentArchiverFileName(const pf::Array& a, const std::string& fileName,
                                            const std::optional<std::string>& subDirectionary) {
    auto path = QXArchivePath(pf::folders::documentsDir(), fileName, subDirectionary);
    return path && archiverToPath(a, *path);
}

bool archiverToAppCacheArchiverFileName(const pf::Array& a, const std::string& fileName,
                                        const std::optional<std::string>& subDirectionary) {
    auto path = QXArchivePath(pf::folders::cachesDir(), fileName, subDirectionary);
    return path && archiverToPath(a, *path);
}

std::optional<pf::Value> arrayWithFromUserDocumentArchiverFileName(const std::string& fileName,
                                                                   const std::optional<std::string>& subDirectionary,
                                                                   const pf::ClassSet& allowed) {
    auto path = QXArchivePath(pf::folders::documentsDir(), fileName, subDirectionary);
    if (!path) return std::nullopt;
    return arrayWithFromArchiverPath(*path, allowed);
}

std::optional<pf::Value> arrayWithFromAppCacheArchiverFileName(const std::string& fileName,
                                                               const std::optional<std::string>& subDirectionary,
                                                               const pf::ClassSet& allowed) {
    auto path = QXArchivePath(pf::folders::cachesDir(), fileName, subDirectionary);
    if (!path) return std::nullopt;
    return arrayWithFromArchiverPath(*path, allowed);
}

// ---- property lists ------------------------------------------------------------------

std::optional<pf::Data> data(const pf::Array& a) {
    pf::Value v(a);
    if (!isPropertyList(v)) return std::nullopt;
    auto out = pf::plistSerialize(v, pf::PropertyListFormat::XML);
    if (!out) pf::log::write("Serialization failed!");
    return out;
}

std::optional<pf::Array> arrayFromSerializationData(const std::optional<pf::Data>& bytes) {
    if (!bytes) return std::nullopt;
    std::optional<pf::Error> error;
    auto v = pf::plistParse(*bytes, &error);
    if (error || !v || !v->isArray()) {
        pf::log::write("Serialization failed!");
        return std::nullopt;
    }
    return v->asArray();
}

// ---- comma-separated text ------------------------------------------------------------

pf::Array ArrayFromCSVFile(const std::string& path) {
    pf::Array out;
    auto bytes = QXReadFile(path);
    if (!bytes) return out;
    std::vector<std::string> lines = split(bytes->toString(), '\n');
    if (lines.empty()) return out;
    std::vector<std::string> header = split(lines[0], ',');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> fields = split(lines[i], ',');
        pf::Dictionary row;
        for (std::size_t j = 0; j < header.size(); ++j)
            row.set(withoutQuotes(header[j]), withoutQuotes(j < fields.size() ? fields[j] : std::string()));
        if (!row.empty()) out.emplace_back(std::move(row));
    }
    return out;
}

std::optional<std::string> csvString(const pf::Array& a) {
    if (a.empty()) return std::nullopt;
    std::vector<std::string> keys;
    for (const auto& e : a)
        if (e.isDictionary()) {
            keys = e.asDictionary().keys();
            break;
        }
    auto line = [](const std::vector<std::string>& fields) {
        std::string out;
        for (std::size_t i = 0; i < fields.size(); ++i)
            out += "\"" + fields[i] + (i + 1 < fields.size() ? "\"," : "\"\n");
        return out;
    };
    std::string out = line(keys);
    for (const auto& e : a) {
        if (!e.isDictionary()) continue;
        std::vector<std::string> fields;
        for (const auto& k : keys) {
            const pf::Value* v = e.asDictionary().find(k);
            fields.push_back(v ? v->description() : std::string());
        }
        out += line(fields);
    }
    return out;
}

// ---- merging --------------------------------------------------------------------------

int QXCompareValues(const pf::Value& a, const pf::Value& b) {
    if (a.isNumber() && b.isNumber()) {
        double x = a.doubleValue(), y = b.doubleValue();
        if (a.isInteger() && b.isInteger()) {
            auto i = a.integerValue(), j = b.integerValue();
            return i < j ? -1 : (i > j ? 1 : 0);
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.isDate() && b.isDate()) return a.asDate() < b.asDate() ? -1 : (b.asDate() < a.asDate() ? 1 : 0);
    int r = a.description().compare(b.description());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::optional<pf::Array> qxe_mergeArray(const pf::Array& a, const pf::Array& other, const QXCompare& compare,
                                        const QXMerge& merge) {
    if (!compare) return std::nullopt;
    auto sorted = [&](pf::Array list) {
        std::stable_sort(list.begin(), list.end(),
                         [&](const pf::Value& x, const pf::Value& y) { return compare(x, y) < 0; });
        return list;
    };
    if (a.empty() && other.empty()) return std::nullopt;
    if (other.empty()) return sorted(a);
    if (a.empty()) return sorted(other);
    pf::Array r = sorted(a);
    pf::Array b = sorted(other);
    std::size_t i = 0;
    for (const auto& item : b) {
        bool placed = false;
        while (i < r.size()) {
            int order = compare(item, r[i]);
            if (order == 0 && merge) {
                r[i] = merge(r[i], item);
                ++i;
                placed = true;
                break;
            }
            if (order <= 0) {
                r.insert(r.begin() + static_cast<std::ptrdiff_t>(i), item);
                ++i;
                placed = true;
                break;
            }
            ++i;
        }
        if (!placed) {
            r.push_back(item);
            // The appended element is behind the walk, as the platform's loop leaves it.
            i = r.size();
        }
    }
    return r;
}

std::optional<pf::Array> qxe_mergeArray(const pf::Array& a, const pf::Array& other, const QXMerge& merge) {
    return qxe_mergeArray(a, other, QXCompareValues, merge);
}

// ---- functional vocabulary ---------------------------------------------------------------

pf::Array map(const pf::Array& a, const QXMapBlock& block) {
    pf::Array out;
    if (!block) return out;
    bool stop = false;
    for (std::size_t i = 0; i < a.size() && !stop; ++i)
        if (auto v = block(a[i], i, stop); v && !v->isNull()) out.push_back(std::move(*v));
    return out;
}

pf::Array filter(const pf::Array& a, const std::function<bool(const pf::Value&)>& predicate) {
    pf::Array out;
    if (!predicate) return out;
    for (const auto& e : a)
        if (predicate(e)) out.push_back(e);
    return out;
}

pf::Array flatten(const pf::Array& a, std::size_t depth) {
    pf::Array out;
    for (const auto& e : a) {
        if (e.isArray() && depth != 0) {
            pf::Array inner = flatten(e.asArray(), depth - 1);
            out.insert(out.end(), inner.begin(), inner.end());
        } else {
            out.push_back(e);
        }
    }
    return out;
}

pf::Array ignore(const pf::Array& a, const pf::Value& object) {
    pf::Array out;
    for (const auto& e : a)
        if (!(e == object)) out.push_back(e);
    return out;
}

pf::Array skip(const pf::Array& a, std::size_t n) {
    if (n >= a.size()) return a;
    return pf::Array(a.begin() + static_cast<std::ptrdiff_t>(n), a.end());
}

pf::Array take(const pf::Array& a, std::size_t n) {
    if (n >= a.size()) return a;
    return pf::Array(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n));
}

pf::Array push(const pf::Array& a, const pf::Value& object) {
    pf::Array out = a;
    out.push_back(object);
    return out;
}

std::string join(const pf::Array& a, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i) out += separator;
        out += textOf(a[i]);
    }
    return out;
}

void each(const pf::Array& a, const QXEachBlock& block) {
    if (!block) return;
    bool stop = false;
    for (std::size_t i = 0; i < a.size() && !stop; ++i) block(a[i], i, stop);
}

pf::Array insert(const pf::Array& a, const pf::Value& object, std::size_t index) {
    pf::Array out = a;
    mutableInsert(out, object, index);
    return out;
}

pf::Array removeAt(const pf::Array& a, std::size_t index) {
    pf::Array out = a;
    mutableRemoveAt(out, index);
    return out;
}

pf::Array reverse(const pf::Array& a) { return pf::Array(a.rbegin(), a.rend()); }

pf::Array shuffle(const pf::Array& a) {
    pf::Array out = a;
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

// ---- changing a list ----------------------------------------------------------------------

void addOnlyObject(pf::Array& a, const pf::Value& object) {
    if (object.isNull()) return;
    if (std::find(a.begin(), a.end(), object) == a.end()) a.push_back(object);
}

void safeReplaceObjectAtIndex(pf::Array& a, std::int64_t index, const pf::Value& object) {
    if (object.isNull() || index < 0 || static_cast<std::uint64_t>(index) >= a.size()) return;
    a[static_cast<std::size_t>(index)] = object;
}

void mutablePush(pf::Array& a, const pf::Value& object) { a.push_back(object); }

pf::Value mutablePop(pf::Array& a) {
    if (a.empty()) return {};
    pf::Value out = std::move(a.back());
    a.pop_back();
    return out;
}

void mutableInsert(pf::Array& a, const pf::Value& object, std::size_t index) {
    if (index < a.size())
        a.insert(a.begin() + static_cast<std::ptrdiff_t>(index), object);
    else
        a.push_back(object);
}

void mutableRemove(pf::Array& a, const pf::Value& object) { std::erase(a, object); }

void mutableRemoveAt(pf::Array& a, std::size_t index) {
    if (index < a.size()) a.erase(a.begin() + static_cast<std::ptrdiff_t>(index));
}

void mutableReverse(pf::Array& a) {
    for (std::size_t i = 0; i < a.size() / 2; ++i) std::swap(a[i], a[a.size() - 1 - i]);
}

}  // namespace yw
