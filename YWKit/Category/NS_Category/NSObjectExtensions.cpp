#include "YWKit/Category/NS_Category/NSObjectExtensions.h"

#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace yw {

namespace {
// Address keys of the kit's own attached values.
const char kIdObjKey[] = "NSObjectQXKeyValueidObj";
const char yw_addkvc_block_key = 0;

bool isContainer(const pf::Value& v) { return v.isArray() || v.isDictionary(); }

std::optional<pf::Value> parseContainer(std::string_view text) {
    auto v = pf::jsonParse(text);
    if (!v || !isContainer(*v)) return std::nullopt;
    return v;
}

std::optional<std::string> write(const pf::Value& value, bool pretty) {
    if (!isContainer(value) || !pf::jsonIsValidObject(value)) return std::nullopt;
    auto text = pf::jsonSerialize(value, pf::JSONWriteOptions{.pretty = pretty});
    if (!text || text->empty()) return std::nullopt;
    return text;
}
}  // namespace

// ---- JSON -----------------------------------------------------------------------------

std::optional<pf::Value> GQXJSONValue(const pf::Value& dataOrString) {
    if (dataOrString.isData()) return parseContainer(dataOrString.asData().view());
    if (dataOrString.isString()) return parseContainer(dataOrString.asString());
    return std::nullopt;
}

std::optional<pf::Array> GQXJSONValueArray(const pf::Value& dataOrString) {
    auto v = GQXJSONValue(dataOrString);
    if (v && v->isArray()) return v->asArray();
    return std::nullopt;
}

std::optional<pf::Dictionary> GQXJSONValueDictionary(const pf::Value& dataOrString) {
    auto v = GQXJSONValue(dataOrString);
    if (v && v->isDictionary()) return v->asDictionary();
    return std::nullopt;
}

std::optional<pf::Value> GParserJSONString(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return GQXJSONValue(pf::Value(*text));
}

std::optional<pf::Value> ParserNSJSONSerializationData(const std::optional<pf::Data>& data) {
    if (!data) return std::nullopt;
    return parseContainer(data->view());
}

std::optional<pf::Value> ParserJSONString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return parseContainer(*text);
}

std::optional<pf::Data> GQXJSONData(const pf::Value& value) {
    auto text = write(value, false);
    if (!text) return std::nullopt;
    return pf::Data(*text);
}

std::optional<std::string> GQXJSONString(const pf::Value& value) { return write(value, false); }

std::optional<pf::Data> GQXJSONPrintedData(const pf::Value& value) {
    auto text = write(value, true);
    if (!text) return std::nullopt;
    return pf::Data(*text);
}

std::optional<std::string> GQXJSONPrintedString(const pf::Value& value) { return write(value, true); }

// ---- attached values ----------------------------------------------------------------------

void qx_SetValue(pf::Object& object, const pf::Value& value, const void* key) {
    qx_SetValue(object, value, key, QXAssociationPolicy::RetainNonatomic);
}

void qx_SetValue(pf::Object& object, const pf::Value& value, const void* key, QXAssociationPolicy) {
    if (!key) return;
    object.setAttachedValue(key, value);
}

pf::Value qx_ValueForKey(const pf::Object& object, const void* key) {
    if (!key) return {};
    return object.attachedValue(key);
}

pf::Value qx_NumberValueForKey(const pf::Object& object, const void* key) {
    pf::Value v = qx_ValueForKey(object, key);
    return v.isNumber() ? v : pf::Value();
}

pf::Value qx_StringValueForKey(const pf::Object& object, const void* key) {
    pf::Value v = qx_ValueForKey(object, key);
    return v.isString() ? v : pf::Value();
}

void setIdObj(pf::Object& object, const pf::Value& value) { qx_SetValue(object, value, kIdObjKey); }

pf::Value idObj(const pf::Object& object) { return qx_ValueForKey(object, kIdObjKey); }

// ---- block observation ---------------------------------------------------------------------

void QXNSObjectKVOBlockTarget::observeValueForKeyPath(const std::string&, pf::Object& object,
                                                      const pf::KeyChange& change) const {
    if (!block_) return;
    block_(object, change.oldValue, change.newValue);
}

std::shared_ptr<QXObserverBlocks> _qx_allNSObjectObserverBlocks(pf::Object& object, bool create) {
    auto table = object.attachedValue(&yw_addkvc_block_key).asObjectOf<QXObserverBlocks>();
    if (!table && create) {
        table = std::make_shared<QXObserverBlocks>();
        object.setAttachedValue(&yw_addkvc_block_key, pf::Value(table));
    }
    return table;
}

void yw_addObserverBlockForKeyPath(pf::Object& object, const std::string& keyPath, QXKVOBlock block) {
    if (keyPath.empty() || !block) return;
    auto target = std::make_shared<QXNSObjectKVOBlockTarget>(std::move(block));
    auto table = _qx_allNSObjectObserverBlocks(object, true);
    auto& targets = table->byKeyPath[keyPath];
    if (targets.empty() && std::find(table->order.begin(), table->order.end(), keyPath) == table->order.end())
        table->order.push_back(keyPath);
    targets.push_back(target);
    // The table owns the target; the registration only refers to it.
    std::weak_ptr<QXNSObjectKVOBlockTarget> weak = target;
    target->token = object.addObserver(keyPath, [weak, keyPath](pf::Object& o, const pf::KeyChange& change) {
        if (auto t = weak.lock()) t->observeValueForKeyPath(keyPath, o, change);
    });
}

void yw_removeObserverBlocksForKeyPath(pf::Object& object, const std::string& keyPath) {
    if (keyPath.empty()) return;
    auto table = _qx_allNSObjectObserverBlocks(object, false);
    if (!table) return;
    auto it = table->byKeyPath.find(keyPath);
    if (it == table->byKeyPath.end()) return;
    for (const auto& t : it->second) object.removeObserver(t->token);
    table->byKeyPath.erase(it);
    std::erase(table->order, keyPath);
}

void yw_removeObserverBlocks(pf::Object& object) {
    auto table = _qx_allNSObjectObserverBlocks(object, false);
    if (!table) return;
    for (const auto& keyPath : table->order) {
        auto it = table->byKeyPath.find(keyPath);
        if (it == table->byKeyPath.end()) continue;
        for (const auto& t : it->second) object.removeObserver(t->token);
    }
    table->byKeyPath.clear();
    table->order.clear();
}

// ---- threads, timing, version ------------------------------------------------------------------

bool IsQXMainThread() {
    if (pf::DispatchQueue::isMainThread()) return true;
    pf::DispatchQueue* current = pf::DispatchQueue::current();
    return current && std::strcmp(current->label().c_str(), pf::DispatchQueue::main()->label().c_str()) == 0;
}

long OBJDeviceSystemMajorVersion() {
    static const long version = [] {
        struct utsname u {};
        if (uname(&u) != 0) return 0L;
        return std::strtol(u.release, nullptr, 10);
    }();
    return version;
}

double RunTimerLog(const pf::Block& block, bool withPrint) {
    auto start = std::chrono::steady_clock::now();
    if (block) block();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (withPrint) pf::log::write("RUN TIMER:" + pf::Value(seconds).description());
    return seconds;
}

}  // namespace yw
