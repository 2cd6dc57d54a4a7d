// ctest-labels: unit
#include "app/offline/scripts/QXOfflineScriptEditing.h"

#include <gtest/gtest.h>

#include "OfflineScriptTestSupport.h"
#include "TestSupport.h"

namespace lunvex {
namespace {

auto nameUsed = [](const std::string& n) { return QXEItOfflineScript::UserOfflineScriptExist(n); };

TEST(OfflineScriptEditor, SavesOnlyRealChangesAndAsksOnRename) {
    setenv("LUNVEX_HOME", test::makeTempDir("editor").c_str(), 1);
    auto original = offline_test::sampleScript("news");
    ASSERT_TRUE(original.save());
    using Answer = QXOfflineScriptEditorModel::SaveAnswer;

    QXOfflineScriptEditorModel untouched(original, QXOfflineScriptEditorModel::Mode::Editing, nameUsed);
    EXPECT_EQ(untouched.save(), Answer::NothingChanged);

    QXOfflineScriptEditorModel described(original, QXOfflineScriptEditorModel::Mode::Editing, nameUsed);
    described.working().desc = "other";
    EXPECT_EQ(described.save(), Answer::Reported);
    EXPECT_FALSE(described.report()->nameChanged);
    EXPECT_TRUE(described.report()->contentChanged);
    EXPECT_EQ(original.desc, "site") << "the editor works on a deep copy";

    QXOfflineScriptEditorModel empty(original, QXOfflineScriptEditorModel::Mode::Editing, nameUsed);
    empty.working().name = "";
    EXPECT_EQ(empty.save(), Answer::InvalidName);
    EXPECT_FALSE(empty.addParser("example")) << "a parser's match is its name";

    // A new name: "Override" renames the file, "Adding" keeps both.
    QXEItOfflineStyle style;
    style.script = "news";
    QXOfflineScriptEditorModel renamed(original, QXOfflineScriptEditorModel::Mode::Editing, nameUsed);
    renamed.working().name = "news2";
    ASSERT_EQ(renamed.save(), Answer::ChooseOverrideOrAdding);
    renamed.choose(false);
    auto report = *renamed.report();
    EXPECT_FALSE(report.contentChanged);
    ASSERT_TRUE(applyScriptEditReport(style, report));
    EXPECT_EQ(style.script, "news2");
    EXPECT_FALSE(QXEItOfflineScript::UserOfflineScriptExist("news"));
    EXPECT_TRUE(QXEItOfflineScript::UserOfflineScriptExist("news2"));

    auto second = QXEItOfflineScript::initWithScriptName("news2");
    QXOfflineScriptEditorModel kept(second, QXOfflineScriptEditorModel::Mode::Editing, nameUsed);
    kept.working().name = "news3";
    ASSERT_EQ(kept.save(), Answer::ChooseOverrideOrAdding);
    kept.choose(true);
    auto keptReport = *kept.report();
    ASSERT_TRUE(applyScriptEditReport(style, keptReport));
    EXPECT_TRUE(QXEItOfflineScript::UserOfflineScriptExist("news2"));
    EXPECT_TRUE(QXEItOfflineScript::UserOfflineScriptExist("news3"));
    EXPECT_EQ(style.script, "news3");

    QXOfflineScriptEditorModel clash(second, QXOfflineScriptEditorModel::Mode::Editing, nameUsed);
    clash.working().name = "news3";
    EXPECT_EQ(clash.save(), Answer::DuplicateName);

    // Adding mode: a free name is reported, written, and then taken.
    QXOfflineScriptEditorModel adding(QXEItOfflineScript{}, QXOfflineScriptEditorModel::Mode::Adding, nameUsed);
    adding.working() = offline_test::sampleScript("fresh");
    ASSERT_EQ(adding.save(), Answer::Reported);
    QXEItOfflineStyle none;
    ASSERT_TRUE(applyScriptAdd(none, adding.report()->copy));
    EXPECT_EQ(none.script, "fresh") << "a source without a script takes the new one";
    EXPECT_EQ(adding.save(), Answer::DuplicateName);
    ASSERT_TRUE(applyScriptAdd(style, offline_test::sampleScript("another")));
    EXPECT_EQ(style.script, "news3") << "a chosen script stays chosen";

    auto rows = offlineScriptRows(style);
    ASSERT_EQ(rows.size(), 4u);
    int chosen = 0;
    for (const auto& r : rows) chosen += r.chosen ? 1 : 0;
    EXPECT_EQ(chosen, 1);

    QXEItOfflineScript::RemoveUserOfflineScriptName("news3");
    EXPECT_TRUE(deleteChosenScript(style)) << "a file already gone counts as deleted";
    EXPECT_FALSE(style.script);
}

TEST(OfflineScriptEditor, ParserAndWrapEditorsTakeOverOnlyChangedCopies) {
    QXEIOSWrap wrap;
    wrap.xpath = "//p";
    QXEIOSWrap copy = wrap;
    EXPECT_FALSE(saveEditedWrap(wrap, copy));
    copy.excludeTexts.push_back("Advertisement");
    EXPECT_TRUE(saveEditedWrap(wrap, copy));
    EXPECT_EQ(wrap.excludeTexts.size(), 1u);
    QXEIOSItem parser;
    parser.match = "a";
    QXEIOSItem edited = parser;
    edited.wraps.push_back(wrap);
    EXPECT_TRUE(saveEditedParser(parser, edited));
    EXPECT_FALSE(saveEditedParser(parser, edited));
}

}  // namespace
}  // namespace lunvex
