#include "app/site/rules/RuleTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/log/Log.h"
#include "foundation/object/Object.h"

namespace lunvex {

struct RuleTemplateNode {
    enum Kind { Block, Text, Var, If, For, Now, Cycle, Set } kind = Block;
    std::string text;                 // Text: the literal; Var: the expression; tags: the arguments
    std::vector<std::string> words;   // tag arguments, split
    std::vector<std::unique_ptr<RuleTemplateNode>> children;      // body
    std::vector<std::unique_ptr<RuleTemplateNode>> elseChildren;  // if: else branch
};

namespace {
namespace rule_template_detail {
using Node = RuleTemplateNode;

struct Token {
    enum Kind { Text, Var, Tag } kind;
    std::string text;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Never throws: a number text out of range reads as infinity, which the callers clamp.
double toNumber(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// Splits tag arguments at white space, keeping quoted pieces whole (quotes kept).
std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) break;
        std::size_t start = i;
        if (s[i] == '"' || s[i] == '\'') {
            char q = s[i++];
            while (i < s.size() && s[i] != q) ++i;
            if (i < s.size()) ++i;
        } else {
            while (i < s.size() && !isSpace(s[i])) ++i;
        }
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

// "{%" may be written "{ %" and "%}" as "% }".
bool tagOpenAt(const std::string& s, std::size_t i, std::size_t& after) {
    if (s[i] != '{') return false;
    std::size_t j = i + 1;
    while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
    if (j < s.size() && s[j] == '%') {
        after = j + 1;
        return true;
    }
    return false;
}
std::size_t findTagClose(const std::string& s, std::size_t from, std::size_t& after) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] != '%') continue;
        std::size_t j = i + 1;
        while (j < s.size() && (s[j] == ' ' || s[j] == '\t')) ++j;
        if (j < s.size() && s[j] == '}') {
            after = j + 1;
            return i;
        }
    }
    return std::string::npos;
}

std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    std::string text;
    std::size_t i = 0;
    auto flush = [&] {
        if (!text.empty()) out.push_back({Token::Text, std::move(text)});
        text.clear();
    };
    while (i < s.size()) {
        std::size_t after = 0;
        if (s.compare(i, 2, "{{") == 0) {
            std::size_t close = s.find("}}", i + 2);
            if (close == std::string::npos) {
                text += s.substr(i);
                break;
            }
            flush();
            out.push_back({Token::Var, rules::trimmed(s.substr(i + 2, close - i - 2))});
            i = close + 2;
            continue;
        }
        if (tagOpenAt(s, i, after)) {
            std::size_t closeAfter = 0;
            std::size_t close = findTagClose(s, after, closeAfter);
            if (close == std::string::npos) {
                text += s.substr(i);
                break;
            }
            std::string body = rules::trimmed(s.substr(after, close - after));
            flush();
            if (body == "literal") {
                // Everything up to the closing marker is copied unchanged.
                std::size_t j = closeAfter;
                std::size_t endStart = std::string::npos, endAfter = 0;
                for (std::size_t k = j; k < s.size(); ++k) {
                    std::size_t a2 = 0;
                    if (!tagOpenAt(s, k, a2)) continue;
                    std::size_t ca = 0;
                    std::size_t c2 = findTagClose(s, a2, ca);
                    if (c2 == std::string::npos) break;
                    if (rules::trimmed(s.substr(a2, c2 - a2)) == "/literal") {
                        endStart = k;
                        endAfter = ca;
                        break;
                    }
                }
                if (endStart == std::string::npos) {
                    out.push_back({Token::Text, s.substr(j)});
                    i = s.size();
                } else {
                    out.push_back({Token::Text, s.substr(j, endStart - j)});
                    i = endAfter;
                }
                continue;
            }
            out.push_back({Token::Tag, body});
            i = closeAfter;
            continue;
        }
        text += s[i++];
    }
    flush();
    return out;
}

std::string tagWord(const std::string& body) {
    auto w = words(body);
    return w.empty() ? "" : w[0];
}

// Parses tokens into children until one of the end words; answers the end word met ("" at the end).
constexpr int kMaxBlockNesting = 200;

std::string parseInto(const std::vector<Token>& tokens, std::size_t& pos, std::vector<std::unique_ptr<Node>>& into,
                      const std::vector<std::string>& ends, int depth = 0) {
    if (depth > kMaxBlockNesting) {
        // Blocks nested deeper than this render nothing (the parser and renderer recurse).
        pos = tokens.size();
        return "";
    }
    while (pos < tokens.size()) {
        const Token& t = tokens[pos++];
        if (t.kind == Token::Text || t.kind == Token::Var) {
            auto n = std::make_unique<Node>();
            n->kind = t.kind == Token::Text ? Node::Text : Node::Var;
            n->text = t.text;
            into.push_back(std::move(n));
            continue;
        }
        std::string word = tagWord(t.text);
        for (const auto& e : ends)
            if (word == e) return word;
        auto n = std::make_unique<Node>();
        n->words = words(t.text);
        n->text = t.text;
        if (word == "if") {
            n->kind = Node::If;
            std::string end = parseInto(tokens, pos, n->children, {"else", "/if"}, depth + 1);
            if (end == "else") parseInto(tokens, pos, n->elseChildren, {"/if"}, depth + 1);
        } else if (word == "for") {
            n->kind = Node::For;
            parseInto(tokens, pos, n->children, {"/for"}, depth + 1);
        } else if (word == "section") {
            n->kind = Node::Block;
            parseInto(tokens, pos, n->children, {"/section"}, depth + 1);
        } else if (word == "comment") {
            std::vector<std::unique_ptr<Node>> dropped;
            parseInto(tokens, pos, dropped, {"/comment"}, depth + 1);
            continue;
        } else if (word == "now") {
            n->kind = Node::Now;
        } else if (word == "cycle") {
            n->kind = Node::Cycle;
        } else if (word == "set") {
            n->kind = Node::Set;
        } else {
            // "load" loads nothing; stray end markers and unknown tags render nothing.
            continue;
        }
        into.push_back(std::move(n));
    }
    return "";
}

// ---- rendering ----

struct Render {
    const pf::Dictionary& base;
    std::vector<pf::Dictionary> scopes;
    std::string out;
    bool cut = false;
    std::size_t loopIndex = 0;
    bool inLoop = false;

    pf::Value lookupName(const std::string& path) const {
        std::string first = path;
        std::string rest;
        if (auto dot = path.find('.'); dot != std::string::npos) {
            first = path.substr(0, dot);
            rest = path.substr(dot + 1);
        }
        pf::Value v;
        bool found = false;
        for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
            if (auto* p = it->find(first)) {
                v = *p;
                found = true;
                break;
            }
        if (!found) v = base.get(first);
        if (rest.empty()) return v;
        for (const auto& key : rules::splitText(rest, ".")) {
            if (v.isNull()) break;
            v = RuleTemplate::valueForKey(v, key);
        }
        return v;
    }

    bool isQuoted(const std::string& w) const {
        return w.size() >= 2 && (w.front() == '"' || w.front() == '\'') && w.back() == w.front();
    }
    static bool isNumberText(const std::string& w) {
        if (w.empty()) return false;
        std::size_t i = (w[0] == '-' || w[0] == '+') ? 1 : 0;
        if (i >= w.size()) return false;
        bool dot = false, digit = false;
        for (; i < w.size(); ++i) {
            if (w[i] == '.' && !dot) dot = true;
            else if (w[i] < '0' || w[i] > '9') return false;
            else digit = true;
        }
        return digit;
    }
    // A literal (quoted text or number) or a variable.
    pf::Value operand(const std::string& w) const {
        if (isQuoted(w)) return pf::Value(w.substr(1, w.size() - 2));
        if (isNumberText(w)) return w.find('.') != std::string::npos ? pf::Value(toNumber(w)) : pf::Value(rules::ruleInteger(w));
        return lookupName(w);
    }
    // Text operands: an unknown bare word stands for itself.
    std::string textOperand(const std::string& w) const {
        if (isQuoted(w) || isNumberText(w)) return operand(w).description();
        pf::Value v = lookupName(w);
        if (v.isNull()) return w;
        return rules::textOf(v).value_or(v.description());
    }
    double numberOperand(const std::string& w) const {
        if (isNumberText(w)) return toNumber(w);
        pf::Value v = lookupName(w);
        if (v.isNumber()) return v.doubleValue();
        if (v.isString() && isNumberText(rules::trimmed(v.asString()))) return toNumber(rules::trimmed(v.asString()));
        return v.isNull() ? 0 : 1;
    }
    static bool truth(const pf::Value& v) {
        switch (v.type()) {
            case pf::Value::Type::Null: return false;
            case pf::Value::Type::Bool:
            case pf::Value::Type::Integer:
            case pf::Value::Type::Real: return v.doubleValue() != 0;
            case pf::Value::Type::String: return !v.asString().empty();
            case pf::Value::Type::Array:
            case pf::Value::Type::Dictionary: return v.count() > 0;
            default: return true;
        }
    }

    bool condition(const std::vector<std::string>& w) const {
        // w[0] is "if".
        if (w.size() == 2) return truth(operand(w[1]));
        if (w.size() == 3 && w[1] == "not") return !truth(operand(w[2]));
        if (w.size() < 4) return false;
        const std::string& a = w[1];
        const std::string& op = w[2];
        const std::string& b = w[3];
        if (op == "and" || op == "&&") return truth(operand(a)) && truth(operand(b));
        if (op == "or" || op == "||") return truth(operand(a)) || truth(operand(b));
        if (op == "containsstring") return textOperand(a).find(textOperand(b)) != std::string::npos;
        if (op == "notcontainsstring") return textOperand(a).find(textOperand(b)) == std::string::npos;
        if (op == "equalsstring") return textOperand(a) == textOperand(b);
        if (op == "notequalsstring") return textOperand(a) != textOperand(b);
        if (op == "hasprefix") return rules::hasPrefix(textOperand(a), textOperand(b));
        if (op == "nothasprefix") return !rules::hasPrefix(textOperand(a), textOperand(b));
        double x = std::trunc(numberOperand(a)), y = std::trunc(numberOperand(b));
        if (op == "=" || op == "==") return x == y;
        if (op == "!=" || op == "<>") return x != y;
        if (op == ">") return x > y;
        if (op == "<") return x < y;
        if (op == ">=") return x >= y;
        if (op == "<=") return x <= y;
        if (op == "%") return y != 0 && std::fmod(x, y) != 0;
        return false;
    }

    void emit(const std::string& s) {
        if (cut) return;
        if (out.size() + s.size() > RuleTemplate::kMaxOutputBytes) {
            out.append(s, 0, RuleTemplate::kMaxOutputBytes - out.size());
            cut = true;
            RuleErrorScope::report(pf::Error::make(kRuleErrorDomain, kRuleErrorTemplateLimit, "template output cut at 1 MB"));
            return;
        }
        out += s;
    }

    std::string applyFilters(pf::Value v, const std::vector<std::string>& filters) const;
    void renderNodes(const std::vector<std::unique_ptr<Node>>& nodes);
    void renderFor(const Node& n);
};

std::string formatDate(double seconds, const std::string& format) {
    std::time_t t = static_cast<std::time_t>(std::clamp(seconds, -1e12, 1e12));
    std::tm tm{};
    localtime_r(&t, &tm);
    std::string out;
    auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    for (std::size_t i = 0; i < format.size();) {
        auto at = [&](const char* tok) { return format.compare(i, std::strlen(tok), tok) == 0; };
        if (at("yyyy")) { out += std::to_string(tm.tm_year + 1900); i += 4; }
        else if (at("MM")) { out += two(tm.tm_mon + 1); i += 2; }
        else if (at("dd")) { out += two(tm.tm_mday); i += 2; }
        else if (at("HH")) { out += two(tm.tm_hour); i += 2; }
        else if (at("mm")) { out += two(tm.tm_min); i += 2; }
        else if (at("ss")) { out += two(tm.tm_sec); i += 2; }
        else out += format[i++];
    }
    return out;
}

std::string unquote(const std::string& s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
    return s;
}

std::string Render::applyFilters(pf::Value v, const std::vector<std::string>& filters) const {
    for (const auto& raw : filters) {
        std::string f = rules::trimmed(raw);
        std::string arg;
        bool hasArg = false;
        if (auto colon = f.find(':'); colon != std::string::npos) {
            arg = rules::trimmed(f.substr(colon + 1));
            f = rules::trimmed(f.substr(0, colon));
            hasArg = true;
        }
        pf::Value argValue = hasArg ? operand(arg) : pf::Value();
        if (hasArg && argValue.isNull()) argValue = pf::Value(unquote(arg));
        std::string text = rules::textOf(v).value_or(v.isNull() ? "" : v.description());
        if (f == "default") {
            if (!truth(v)) v = argValue;
        } else if (f == "uppercase" || f == "lowercase") {
            for (char& c : text)
                if (f == "uppercase" && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
                else if (f == "lowercase" && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            v = pf::Value(text);
        } else if (f == "capitalized") {
            bool start = true;
            for (char& c : text) {
                if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
                start = isSpace(c);
            }
            v = pf::Value(text);
        } else if (f == "date_format") {
            double secs = 0;
            bool ok = true;
            if (v.isDate()) secs = v.asDate().secondsSince1970;
            else if (v.isNumber()) secs = v.doubleValue();
            else if (v.isString() && isNumberText(rules::trimmed(v.asString()))) secs = toNumber(rules::trimmed(v.asString()));
            else ok = false;
            if (ok && std::isfinite(secs) && std::fabs(secs) < 1e30) {
                while (secs > 1e11) secs /= 1000;  // milliseconds and finer
                v = pf::Value(formatDate(secs, rules::textOf(argValue).value_or("yyyy-MM-dd HH:mm:ss")));
            }
        } else if (f == "color_format") {
            if (v.isNumber()) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "#%06llX", static_cast<unsigned long long>(v.integerValue()) & 0xFFFFFFULL);
                v = pf::Value(std::string(buf));
            }
        }
    }
    if (v.isNull()) return "";
    return rules::textOf(v).value_or(v.description());
}

void Render::renderNodes(const std::vector<std::unique_ptr<Node>>& nodes) {
    for (const auto& n : nodes) {
        if (cut) return;
        switch (n->kind) {
            case Node::Text: emit(n->text); break;
            case Node::Var: {
                auto parts = rules::splitText(n->text, "|");
                std::string head = rules::trimmed(parts[0]);
                std::vector<std::string> filters(parts.begin() + 1, parts.end());
                emit(applyFilters(operand(head), filters));
                break;
            }
            case Node::If:
                renderNodes(condition(n->words) ? n->children : n->elseChildren);
                break;
            case Node::For: renderFor(*n); break;
            case Node::Block: renderNodes(n->children); break;
            case Node::Now: {
                std::string fmt = n->words.size() > 1 ? unquote(n->words[1]) : "yyyy-MM-dd HH:mm:ss";
                emit(formatDate(static_cast<double>(std::time(nullptr)), fmt));
                break;
            }
            case Node::Cycle: {
                if (n->words.size() < 2) break;
                std::size_t count = n->words.size() - 1;
                std::size_t index = inLoop ? loopIndex % count : 0;
                emit(textOperand(n->words[1 + index]));
                break;
            }
            case Node::Set: {
                if (n->words.size() < 3) break;
                pf::Value v = operand(n->words[2]);
                if (scopes.empty()) scopes.emplace_back();
                scopes.back().set(n->words[1], v);
                break;
            }
        }
    }
}

void Render::renderFor(const Node& n) {
    const auto& w = n.words;
    if (w.size() < 4) return;
    const std::string& var = w[1];
    bool reversed = w.back() == "reversed";
    std::vector<pf::Value> items;
    std::int64_t start = 0, end = -1;
    bool range = false;
    if (w[2] == "in") {
        pf::Value coll = lookupName(w[3]);
        if (coll.isArray()) items = coll.asArray();
        else if (coll.isDictionary())
            for (const auto& k : coll.asDictionary().keys()) items.push_back(pf::Value(k));
        end = static_cast<std::int64_t>(items.size()) - 1;
    } else if (w.size() >= 5) {
        range = true;
        auto whole = [](double d) -> std::int64_t {
            if (!std::isfinite(d)) return 0;
            return static_cast<std::int64_t>(std::clamp(d, -1e15, 1e15));
        };
        start = whole(numberOperand(w[2]));
        end = whole(numberOperand(w[4]));
    } else {
        return;
    }
    std::vector<std::int64_t> order;
    std::int64_t step = start <= end ? 1 : -1;
    if (!range && items.empty()) return;
    for (std::int64_t i = start;; i += step) {
        if (order.size() >= RuleTemplate::kMaxLoopIterations) {
            RuleErrorScope::report(pf::Error::make(kRuleErrorDomain, kRuleErrorTemplateLimit,
                                                   "template loop stopped at 10000 iterations"));
            break;
        }
        order.push_back(i);
        if (i == end) break;
    }
    if (reversed) std::reverse(order.begin(), order.end());
    bool outerInLoop = inLoop;
    std::size_t outerIndex = loopIndex;
    inLoop = true;
    std::size_t turn = 0;
    for (std::int64_t i : order) {
        if (cut) break;
        pf::Dictionary scope;
        scope.set(var, range ? pf::Value(i) : items[static_cast<std::size_t>(i)]);
        pf::Dictionary loop;
        loop.set("startIndex", pf::Value(reversed ? end : start));
        loop.set("endIndex", pf::Value(reversed ? start : end));
        loop.set("currentIndex", pf::Value(i));
        loop.set("reversed", pf::Value(reversed));
        scope.set("currentLoop", pf::Value(loop));
        scopes.push_back(std::move(scope));
        loopIndex = turn++;
        renderNodes(n.children);
        scopes.pop_back();
    }
    inLoop = outerInLoop;
    loopIndex = outerIndex;
}

struct TemplateCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const RuleTemplate>> entries;
};
TemplateCache& templateCache() {
    static TemplateCache* c = new TemplateCache();
    return *c;
}
}  // namespace rule_template_detail
}  // namespace

RuleTemplate::RuleTemplate() : root_(std::make_unique<RuleTemplateNode>()) {}
RuleTemplate::~RuleTemplate() = default;

std::shared_ptr<const RuleTemplate> RuleTemplate::parse(const std::string& text) {
    auto& cache = rule_template_detail::templateCache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.entries.find(text);
        if (it != cache.entries.end()) return it->second;
    }
    std::shared_ptr<RuleTemplate> t(new RuleTemplate());
    auto tokens = rule_template_detail::tokenize(text);
    std::size_t pos = 0;
    rule_template_detail::parseInto(tokens, pos, t->root_->children, {});
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.entries.size() > 1024 || text.size() > 256 * 1024) {
        if (text.size() > 256 * 1024) return t;  // large texts are not kept
        cache.entries.clear();
    }
    cache.entries.emplace(text, t);
    return t;
}

std::string RuleTemplate::render(const pf::Dictionary& variables, bool* cut) const {
    rule_template_detail::Render r{variables, {}, {}, false, 0, false};
    r.renderNodes(root_->children);
    if (cut) *cut = r.cut;
    return r.out;
}

pf::Value RuleTemplate::valueForKey(const pf::Value& v, const std::string& key) {
    if (v.isDictionary()) return v.asDictionary().get(key);
    if (v.isArray()) {
        if (key == "count") return pf::Value(static_cast<std::int64_t>(v.count()));
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
            std::size_t i = static_cast<std::size_t>(rules::ruleInteger(key));
            return i < v.count() ? v[i] : pf::Value();
        }
        return pf::Value();
    }
    if (v.isObject()) {
        auto o = v.asObject();
        return o ? o->valueForKey(key) : pf::Value();
    }
    if (v.isString() && key == "length") return pf::Value(static_cast<std::int64_t>(v.asString().size()));
    return pf::Value();
}

pf::Value RuleTemplate::lookup(const pf::Dictionary& variables, const std::string& keyPath) {
    rule_template_detail::Render r{variables, {}, {}, false, 0, false};
    return r.lookupName(keyPath);
}

}  // namespace lunvex
