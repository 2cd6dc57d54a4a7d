#include "foundation/value/JSON.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/text/Utf16.h"

namespace pf {

namespace {

constexpr const char* kDomain = "NSCocoaErrorDomain";

// Builds the value directly while parsing, with an explicit stack, so deep
// input costs no native stack and the depth cap is exact.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    std::optional<Value> result;
    std::string problem;

    bool null() override { return put(Value()); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(number_integer_t i) override { return put(Value(static_cast<std::int64_t>(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        if (u > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return put(Value(static_cast<double>(u)));
        return put(Value(static_cast<std::int64_t>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override { return put(Value(d)); }
    bool string(string_t& s) override { return put(Value(std::move(s))); }
    bool binary(binary_t&) override {
        problem = "Binary values are not JSON text.";
        return false;
    }
    bool start_object(std::size_t) override { return open(Value(Dictionary())); }
    bool key(string_t& k) override {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(Array())); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        problem = "The data couldn't be read because it isn't valid JSON (at byte " + std::to_string(position) + "): " + ex.what();
        return false;
    }

private:
    struct Frame {
        Value container;
        std::string key;
    };
    std::vector<Frame> stack_;

    bool put(Value v) {
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (top.container.isArray())
            top.container.mutableArray().push_back(std::move(v));
        else
            // A repeated key keeps its first place and takes the last value.
            top.container.mutableDictionary().set(top.key, std::move(v));
        return true;
    }
    bool open(Value container) {
        if (static_cast<int>(stack_.size()) >= kJSONMaxDepth) {
            problem = "The JSON text is nested too deeply.";
            return false;
        }
        stack_.push_back(Frame{std::move(container), {}});
        return true;
    }
    bool close() {
        Value done = std::move(stack_.back().container);
        stack_.pop_back();
        return put(std::move(done));
    }
};

using Ordered = nlohmann::ordered_json;

bool toJson(const Value& v, int depth, bool sorted, Ordered& out, std::string& problem) {
    if (depth > kJSONMaxDepth) {
        problem = "The value is nested too deeply for JSON.";
        return false;
    }
    switch (v.type()) {
        case Value::Type::Null: out = nullptr; return true;
        case Value::Type::Bool: out = v.boolValue(); return true;
        case Value::Type::Integer: out = v.integerValue(); return true;
        case Value::Type::Real:
            if (!std::isfinite(v.doubleValue())) {
                problem = "NaN and infinite numbers have no JSON form.";
                return false;
            }
            out = v.doubleValue();
            return true;
        case Value::Type::String:
            if (!text::isValidUtf8(v.asString())) {
                problem = "JSON text must be valid UTF-8.";
                return false;
            }
            out = v.asString();
            return true;
        case Value::Type::Array: {
            out = Ordered::array();
            for (const auto& e : v.asArray()) {
                Ordered item;
                if (!toJson(e, depth + 1, sorted, item, problem)) return false;
                out.push_back(std::move(item));
            }
            return true;
        }
        case Value::Type::Dictionary: {
            out = Ordered::object();
            std::vector<const Dictionary::Entry*> entries;
            for (const auto& e : v.asDictionary()) entries.push_back(&e);
            if (sorted)
                std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
            for (const auto* e : entries) {
                if (!text::isValidUtf8(e->first)) {
                    problem = "JSON keys must be valid UTF-8.";
                    return false;
                }
                Ordered item;
                if (!toJson(e->second, depth + 1, sorted, item, problem)) return false;
                out[e->first] = std::move(item);
            }
            return true;
        }
        case Value::Type::Data: problem = "Data has no JSON form."; return false;
        case Value::Type::Date: problem = "Dates have no JSON form."; return false;
        case Value::Type::Object: problem = "Objects have no JSON form."; return false;
    }
    return false;
}

}  // namespace

std::optional<Value> jsonParse(std::string_view text, ErrorOut error) {
    ValueBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true,
                                       /*ignore_comments=*/false);
    } catch (const std::exception& ex) {
        builder.problem = ex.what();
        ok = false;
    }
    if (!ok || !builder.result) {
        if (error)
            *error = Error::make(kDomain, kJSONReadCorruptError,
                                 builder.problem.empty() ? "The data couldn't be read because it isn't valid JSON." : builder.problem);
        return std::nullopt;
    }
    return std::move(builder.result);
}

std::optional<std::string> jsonSerialize(const Value& value, JSONWriteOptions options, ErrorOut error) {
    Ordered j;
    std::string problem;
    if (!toJson(value, 0, options.sortedKeys, j, problem)) {
        if (error) *error = Error::make(kDomain, kJSONWriteInvalidError, problem);
        return std::nullopt;
    }
    try {
        return j.dump(options.pretty ? 2 : -1);
    } catch (const std::exception& ex) {
        if (error) *error = Error::make(kDomain, kJSONWriteInvalidError, ex.what());
        return std::nullopt;
    }
}

bool jsonIsValidObject(const Value& value) {
    Ordered j;
    std::string problem;
    return toJson(value, 0, false, j, problem);
}

}  // namespace pf
