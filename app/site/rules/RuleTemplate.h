#pragma once
// RuleTemplate: the text template engine of rule functions (see TEMPLATES.md).
// A template text is parsed once into a tree (parsed trees are cached by text)
// and rendered over pf::Value variables with dotted-key lookup: dictionaries
// by entry, objects through pf::Object::valueForKey, lists by index and "count".
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value/Value.h"

namespace lunvex {

struct RuleTemplateNode;

class RuleTemplate {
public:
    static constexpr std::size_t kMaxOutputBytes = 1024 * 1024;
    static constexpr std::size_t kMaxLoopIterations = 10000;

    // The parsed template of a text (shared, from the cache when seen before).
    static std::shared_ptr<const RuleTemplate> parse(const std::string& text);
    // Renders with the variables; cuts (output above 1 MB, a loop above 10,000
    // turns) are logged and reported as rule errors, and the text so far is kept.
    std::string render(const pf::Dictionary& variables, bool* cut = nullptr) const;

    // The dotted-key lookup used by the engine (first component in the variables).
    static pf::Value lookup(const pf::Dictionary& variables, const std::string& keyPath);
    static pf::Value valueForKey(const pf::Value& container, const std::string& key);

    ~RuleTemplate();

private:
    RuleTemplate();
    std::unique_ptr<RuleTemplateNode> root_;
};

}  // namespace lunvex
