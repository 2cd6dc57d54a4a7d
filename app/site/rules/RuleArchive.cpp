#include "app/site/rules/RuleArchive.h"

#include "app/site/rules/DUZCondition.h"
#include "app/site/rules/DUZExpression.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZInput.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRegexGroup.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEVariables.h"

namespace lunvex {

namespace {
namespace rule_archive_detail {
// Registered here as well, so the factories exist whichever file the linker keeps.
void registerAll() {
    static const bool once = [] {
        pf::Coding::registerClass("DUZPath", &DUZPath::initWithCoder);
        pf::Coding::registerClass("DUZWrap", &DUZWrap::initWithCoder);
        pf::Coding::registerClass("DUZExpression", &DUZExpression::initWithCoder);
        pf::Coding::registerClass("DUZCondition", &DUZCondition::initWithCoder);
        pf::Coding::registerClass("DUZFunction", &DUZFunction::initWithCoder);
        pf::Coding::registerClass("DUZRegexGroup", &DUZRegexGroup::initWithCoder);
        pf::Coding::registerClass("DUZRegexItem", &DUZRegexItem::initWithCoder);
        pf::Coding::registerClass("QXEVariables", &QXEVariables::initWithCoder);
        pf::Coding::registerClass("DUZInput", &DUZInput::initWithCoder);
        pf::Coding::registerClass("DUZRequest", &DUZRequest::initWithCoder);
        pf::Coding::registerClass("DUZResponseRecord", &DUZResponseRecord::initWithCoder);
        pf::Coding::registerClass("QXELocalVariables", &QXELocalVariables::initWithCoder);
        pf::Coding::registerClass("QXESuperGlobalVariables", &QXESuperGlobalVariables::initWithCoder);
        return true;
    }();
    (void)once;
}
}  // namespace rule_archive_detail
}  // namespace

const pf::ClassSet& ruleArchiveClasses() {
    static const pf::ClassSet set = [] {
        pf::ClassSet s = pf::propertyListClasses();
        for (const char* c : {"DUZPath", "DUZWrap", "DUZExpression", "DUZCondition", "DUZFunction", "DUZRegexGroup",
                              "DUZRegexItem", "QXEVariables", "QXELocalVariables", "QXESuperGlobalVariables", "DUZInput",
                              "DUZRequest", "DUZResponseRecord"})
            s.insert(c);
        return s;
    }();
    return set;
}

pf::Data archiveRuleNode(const pf::ObjectPtr& node, pf::ErrorOut error) {
    rule_archive_detail::registerAll();
    return pf::KeyedArchiver::archivedData(pf::Value(node), error);
}

pf::Value unarchiveRuleNode(const pf::Data& data, pf::ErrorOut error) {
    rule_archive_detail::registerAll();
    return pf::KeyedUnarchiver::unarchivedObject(ruleArchiveClasses(), data, error);
}

}  // namespace lunvex
