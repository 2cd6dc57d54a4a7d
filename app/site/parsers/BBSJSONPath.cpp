#include "app/site/parsers/BBSJSONPath.h"

#include <cctype>
#include <optional>

#include "foundation/value/JSON.h"

namespace lunvex {

namespace bbs_json_path_detail {
// Paths nest as far as their text is long; this bounds the recursion anyway.
constexpr int kMaxDepth = 256;

bool onlyDigits(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isdigit(c)) return false;
    return true;
}
std::optional<std::size_t> indexOf(const std::string& step, std::size_t count) {
    if (!onlyDigits(step)) return std::nullopt;
    if (step.size() > 18) return std::nullopt;
    const std::size_t i = step.empty() ? 0 : static_cast<std::size_t>(std::stoull(step));
    if (i >= count) return std::nullopt;
    return i;
}
std::optional<std::string> textOf(const pf::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.description();
    return std::nullopt;
}
pf::Value allValues(const pf::Dictionary& d) {
    pf::Array out;
    for (const auto& [k, v] : d) out.push_back(v);
    return pf::Value(std::move(out));
}
pf::Value evaluate(const std::string& path, const pf::Value& container, std::int64_t wrapIndex, int depth);

pf::Value applyStep(const std::string& step, std::string& remainder, const pf::Value& container, std::int64_t wrapIndex,
                    int depth) {
    if (container.isDictionary()) {
        const pf::Dictionary& d = container.asDictionary();
        if (step == "*") return allValues(d);
        if (auto colon = step.find(':'); colon != std::string::npos) {
            const std::string name = step.substr(0, colon);
            std::string wanted = step.substr(colon + 1);
            if (auto c2 = wanted.find(':'); c2 != std::string::npos) wanted = wanted.substr(0, c2);
            if (d.contains(name)) {
                auto t = textOf(d.get(name));
                if (t && (*t == wanted || wanted == "*")) return container;
            }
            return d.get(step);
        }
        return d.get(step);
    }
    if (container.isArray()) {
        const pf::Array& a = container.asArray();
        if (step == "(latest)" || step == "(last)") return a.empty() ? pf::Value() : a.back();
        if (step == "*") {
            if (remainder.empty()) return container;
            std::size_t wantedCount = 1;
            if (remainder.find(':') != std::string::npos) {
                std::string rest = remainder.substr(1);
                auto slash = rest.find('/');
                if (slash != std::string::npos) {
                    std::string first = rest.substr(0, slash);
                    std::vector<std::string> pieces;
                    std::size_t pos = 0;
                    for (std::size_t c; (c = first.find(':', pos)) != std::string::npos; pos = c + 1) pieces.push_back(first.substr(pos, c - pos));
                    pieces.push_back(first.substr(pos));
                    if (pieces.size() > 2) wantedCount = static_cast<std::size_t>(std::max<std::int64_t>(0, pf::Value(pieces[2]).integerValue()));
                }
            }
            pf::Array found;
            for (const auto& element : a) {
                pf::Value r = evaluate(remainder, element, wrapIndex, depth + 1);
                if (!r.isNull()) found.push_back(r);
                if (wantedCount > 0 && found.size() == wantedCount) break;
            }
            remainder.clear();
            if (found.empty()) return {};
            if (wantedCount == 0) return pf::Value(std::move(found));
            return found.size() >= wantedCount ? found[wantedCount - 1] : pf::Value();
        }
        if (auto i = indexOf(step, a.size())) return a[*i];
        return {};
    }
    if (container.isString()) {
        auto parsed = pf::jsonParse(container.asString());
        if (parsed && parsed->isArray()) {
            const pf::Array& a = parsed->asArray();
            if (step == "(latest)" || step == "(last)") return a.empty() ? pf::Value() : a.back();
            if (step == "(all)" || step == "*") return *parsed;
            if (onlyDigits(step)) {
                auto i = indexOf(step, a.size());
                return i ? a[*i] : pf::Value();
            }
            if (wrapIndex >= 0 && static_cast<std::size_t>(wrapIndex) < a.size())
                return BBSJSONPath::objectForPathKey(step, a[static_cast<std::size_t>(wrapIndex)]);
            return {};
        }
        if (parsed && parsed->isDictionary()) {
            if (step == "*") return allValues(parsed->asDictionary());
            if (step == "(all)") return *parsed;
            return parsed->asDictionary().get(step);
        }
        return container;
    }
    return container;
}

pf::Value evaluate(const std::string& path, const pf::Value& container, std::int64_t wrapIndex, int depth) {
    if (depth > kMaxDepth || container.isNull() || container.isObject() || path.empty() || path[0] != '/') return container;
    const std::string rest = path.substr(1);
    const auto slash = rest.find('/');
    const std::string step = rest.substr(0, slash);
    std::string remainder = (step.empty() || slash == std::string::npos) ? std::string() : rest.substr(slash);
    pf::Value value = applyStep(step, remainder, container, wrapIndex, depth);
    if (!remainder.empty()) return evaluate(remainder, value, wrapIndex, depth + 1);
    return value;
}
}  // namespace bbs_json_path_detail

pf::Value BBSJSONPath::objectForPath(const std::string& path, const pf::Value& container, std::int64_t wrapIndex) {
    return bbs_json_path_detail::evaluate(path, container, wrapIndex, 0);
}

pf::Value BBSJSONPath::objectForPathKey(const std::string& step, const pf::Value& container) {
    if (step.empty()) return container;
    if (container.isDictionary()) {
        if (step == "*") return bbs_json_path_detail::allValues(container.asDictionary());
        return container.asDictionary().get(step);
    }
    if (container.isArray()) {
        const pf::Array& a = container.asArray();
        if (step == "(latest)" || step == "(last)") return a.empty() ? pf::Value() : a.back();
        if (auto i = bbs_json_path_detail::indexOf(step, a.size())) return a[*i];
    }
    return {};
}

pf::Value BBSJSONPath::commonObjectForPath(const std::string& path, const pf::Value& container, std::int64_t wrapIndex) {
    pf::Value v = objectForPath(path, container, wrapIndex);
    if (v.isNumber()) return pf::Value(v.description());
    return v;
}

pf::Value BBSJSONPath::jsonValueInText(const std::string& text) {
    auto direct = pf::jsonParse(text);
    if (direct) return *direct;
    // "var x = {...};" or "callback({...})": the outermost bracketed part.
    const auto open = text.find_first_of("{[");
    const auto close = text.find_last_of("}]");
    if (open == std::string::npos || close == std::string::npos || close <= open) return {};
    auto inner = pf::jsonParse(std::string_view(text).substr(open, close - open + 1));
    return inner ? *inner : pf::Value();
}

}  // namespace lunvex
