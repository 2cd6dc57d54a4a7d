#pragma once
// Archives of rule nodes (paths, expressions, conditions, regex groups,
// functions, variables): the classes a rule archive may name, and the
// archiving and unarchiving helpers that use them. An archive naming any
// other class is refused.
#include <memory>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex {

const pf::ClassSet& ruleArchiveClasses();
pf::Data archiveRuleNode(const pf::ObjectPtr& node, pf::ErrorOut error = nullptr);
pf::Value unarchiveRuleNode(const pf::Data& data, pf::ErrorOut error = nullptr);

template <class T>
std::shared_ptr<T> unarchiveRuleNodeOf(const pf::Data& data, pf::ErrorOut error = nullptr) {
    return unarchiveRuleNode(data, error).asObjectOf<T>();
}

}  // namespace lunvex
