#pragma once
// Operations on plain lists (pf::Array): bounds-safe access, archiving,
// property lists, simple comma-separated text, merging sorted lists and a
// small functional vocabulary.
//
// Functions taking `const pf::Array&` never change the list and answer a new
// one; the mutable* functions change the list they are given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/value/Value.h"

namespace yw {

// ---- element access ---------------------------------------------------------------
// The element, or null for a negative index or one at or past the count.
pf::Value safe_ObjectAtIndex(const pf::Array& a, std::int64_t index);
inline std::size_t lenght(const pf::Array& a) { return a.size(); }
// The last element (null when empty); the list is not changed.
pf::Value pop(const pf::Array& a);

// ---- archiving (reading admits plain values and the classes in allowed) -----------
pf::Data keyedArchiverData(const pf::Array& a);
// The archive's root, whatever its type.
std::optional<pf::Value> arrayFromKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed = {});
bool archiverToPath(const pf::Array& a, const std::string& path);
std::optional<pf::Value> arrayWithFromArchiverPath(const std::string& path, const pf::ClassSet& allowed = {});
bool archiverToUserDocumentArchiverFileName(const pf::Array& a, const std::string& fileName,
                                            const std::optional<std::string>& subDirectionary = std::nullopt);
bool archiverToAppCacheArchiverFileName(const pf::Array& a, const std::string& fileName,
                                        const std::optional<std::string>& subDirectionary = std::nullopt);
std::optional<pf::Value> arrayWithFromUserDocumentArchiverFileName(
    const std::string& fileName, const std::optional<std::string>& subDirectionary = std::nullopt,
    const pf::ClassSet& allowed = {});
std::optional<pf::Value> arrayWithFromAppCacheArchiverFileName(
    const std::string& fileName, const std::optional<std::string>& subDirectionary = std::nullopt,
    const pf::ClassSet& allowed = {});

// ---- property lists ---------------------------------------------------------------------
// XML property-list data of the list; nullopt when it is not a property list.
// Call it as yw::data: unqualified, std::data (a vector's buffer) wins.
std::optional<pf::Data> data(const pf::Array& a);
std::optional<pf::Array> arrayFromSerializationData(const std::optional<pf::Data>& data);

// ---- comma-separated text -----------------------------------------------------------------
// One dictionary per line after the header line; quotes are dropped, quoted
// commas and line breaks are not understood.
pf::Array ArrayFromCSVFile(const std::string& path);
// A header line of the first dictionary's keys, then one line per dictionary
// (non-dictionaries skipped), every field in double quotes. Nullopt when empty.
std::optional<std::string> csvString(const pf::Array& a);

// ---- merging sorted lists -----------------------------------------------------------------
// compare(b, a) orders an element of the other list against one of the receiver (<0, 0, >0).
using QXCompare = std::function<int(const pf::Value& b, const pf::Value& a)>;
// merge(a, b) makes the element that replaces two equal ones.
using QXMerge = std::function<pf::Value(const pf::Value& a, const pf::Value& b)>;
std::optional<pf::Array> qxe_mergeArray(const pf::Array& a, const pf::Array& other, const QXCompare& compare,
                                        const QXMerge& merge = nullptr);
// The same with the elements' natural order (numbers by value, texts by bytes).
std::optional<pf::Array> qxe_mergeArray(const pf::Array& a, const pf::Array& other, const QXMerge& merge);
// The natural order of two elements.
int QXCompareValues(const pf::Value& a, const pf::Value& b);

// ---- functional vocabulary ------------------------------------------------------------------
using QXEachBlock = std::function<void(const pf::Value& element, std::size_t index, bool& stop)>;
using QXMapBlock = std::function<std::optional<pf::Value>(const pf::Value& element, std::size_t index, bool& stop)>;

pf::Array map(const pf::Array& a, const QXMapBlock& block);
pf::Array filter(const pf::Array& a, const std::function<bool(const pf::Value&)>& predicate);
pf::Array flatten(const pf::Array& a, std::size_t depth);
pf::Array ignore(const pf::Array& a, const pf::Value& object);
inline pf::Array remove(const pf::Array& a, const pf::Value& object) { return ignore(a, object); }
pf::Array skip(const pf::Array& a, std::size_t n);
pf::Array take(const pf::Array& a, std::size_t n);
pf::Array push(const pf::Array& a, const pf::Value& object);
// The elements' texts joined with the separator.
std::string join(const pf::Array& a, const std::string& separator);
void each(const pf::Array& a, const QXEachBlock& block);
inline void eachWithindex(const pf::Array& a, const QXEachBlock& block) { each(a, block); }
pf::Array insert(const pf::Array& a, const pf::Value& object, std::size_t index);
pf::Array removeAt(const pf::Array& a, std::size_t index);
pf::Array reverse(const pf::Array& a);
inline pf::Array m(const pf::Array& a) { return a; }
inline pf::Array c(const pf::Array& a) { return a; }
// A random permutation.
pf::Array shuffle(const pf::Array& a);

// ---- changing a list ------------------------------------------------------------------------
// Appends unless an equal element is present; null is ignored.
void addOnlyObject(pf::Array& a, const pf::Value& object);
void safeReplaceObjectAtIndex(pf::Array& a, std::int64_t index, const pf::Value& object);
void mutablePush(pf::Array& a, const pf::Value& object);
// Removes and answers the last element (null when empty).
pf::Value mutablePop(pf::Array& a);
// Inserts before the index, or appends when the index is at or past the end.
void mutableInsert(pf::Array& a, const pf::Value& object, std::size_t index);
void mutableRemove(pf::Array& a, const pf::Value& object);
// Removes the element at the index (an index past the end changes nothing).
void mutableRemoveAt(pf::Array& a, std::size_t index);
void mutableReverse(pf::Array& a);

}  // namespace yw
