#pragma once
// Operations usable on any value or object: JSON in both directions, values
// attached to an object under an address key, block-based observation of an
// object's keys, the main-thread test and a timing helper.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/dispatch/Block.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace yw {

// ---- JSON ---------------------------------------------------------------------------
// The parsed JSON of data or of a string's UTF-8 bytes (any other value gives
// nullopt); nullopt when parsing fails or the top level is not an array or object.
std::optional<pf::Value> GQXJSONValue(const pf::Value& dataOrString);
std::optional<pf::Array> GQXJSONValueArray(const pf::Value& dataOrString);
std::optional<pf::Dictionary> GQXJSONValueDictionary(const pf::Value& dataOrString);
// GQXJSONValue of a non-empty string.
std::optional<pf::Value> GParserJSONString(const std::optional<std::string>& text);
std::optional<pf::Value> ParserNSJSONSerializationData(const std::optional<pf::Data>& data);
std::optional<pf::Value> ParserJSONString(const std::optional<std::string>& text);
// Compact (or pretty-printed) JSON of an array or dictionary of JSON values; nullopt otherwise.
std::optional<pf::Data> GQXJSONData(const pf::Value& value);
std::optional<std::string> GQXJSONString(const pf::Value& value);
std::optional<pf::Data> GQXJSONPrintedData(const pf::Value& value);
std::optional<std::string> GQXJSONPrintedString(const pf::Value& value);

// ---- attached values ------------------------------------------------------------------
// The platform's association policies; kept for callers, all attach strongly here.
enum class QXAssociationPolicy { Assign = 0, RetainNonatomic = 1, CopyNonatomic = 3, Retain = 01401, Copy = 01403 };

// Attaches the value under the key's address; a null value removes it, a null key does nothing.
void qx_SetValue(pf::Object& object, const pf::Value& value, const void* key);
void qx_SetValue(pf::Object& object, const pf::Value& value, const void* key, QXAssociationPolicy policy);
pf::Value qx_ValueForKey(const pf::Object& object, const void* key);
// The attached value when it is a number (a string), otherwise null.
pf::Value qx_NumberValueForKey(const pf::Object& object, const void* key);
pf::Value qx_StringValueForKey(const pf::Object& object, const void* key);
void setIdObj(pf::Object& object, const pf::Value& value);
pf::Value idObj(const pf::Object& object);

// ---- block observation ------------------------------------------------------------------
using QXKVOBlock = std::function<void(pf::Object& object, const pf::Value& oldValue, const pf::Value& newValue)>;

// One registered observer block.
class QXNSObjectKVOBlockTarget {
public:
    explicit QXNSObjectKVOBlockTarget(QXKVOBlock block) : block_(std::move(block)) {}  // initWithBlock:
    const QXKVOBlock& block() const { return block_; }
    void setBlock(QXKVOBlock block) { block_ = std::move(block); }
    // The observation callback: null values become "nothing" (a null pf::Value).
    void observeValueForKeyPath(const std::string& keyPath, pf::Object& object, const pf::KeyChange& change) const;

    pf::Object::Token token = 0;

private:
    QXKVOBlock block_;
};
using QXNSObjectKVOBlockTargetPtr = std::shared_ptr<QXNSObjectKVOBlockTarget>;

// The observer table attached to an observed object: key path → targets in the order added.
class QXObserverBlocks : public pf::Object {
public:
    std::map<std::string, std::vector<QXNSObjectKVOBlockTargetPtr>> byKeyPath;
    std::vector<std::string> order;  // key paths in the order first observed
};

void yw_addObserverBlockForKeyPath(pf::Object& object, const std::string& keyPath, QXKVOBlock block);
void yw_removeObserverBlocksForKeyPath(pf::Object& object, const std::string& keyPath);
void yw_removeObserverBlocks(pf::Object& object);
// The observer table; made and attached when missing and create is true.
std::shared_ptr<QXObserverBlocks> _qx_allNSObjectObserverBlocks(pf::Object& object, bool create);

// ---- threads, timing, version --------------------------------------------------------------
// True on the main thread, or in a block of a queue labelled like the main queue.
bool IsQXMainThread();
inline bool isQXMainThread(const pf::Object&) { return IsQXMainThread(); }
// The major number of the system's version (the kernel release on Linux), read once.
long OBJDeviceSystemMajorVersion();
// Runs the block and answers the seconds it took; logs "RUN TIMER:<seconds>" when asked.
double RunTimerLog(const pf::Block& block, bool withPrint);
inline double RunTimerLog(const pf::Block& block) { return RunTimerLog(block, true); }
inline void showRetainCount(const pf::Object&) {}

}  // namespace yw
