// ctest-labels: unit
#include "app/offline/scripts/QXOfflineScriptScreens.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <tuple>

#include "OfflineScriptTestSupport.h"
#include "TestSupport.h"

namespace lunvex::script_screens_test {
namespace {

using settings::BSSettingData;
using settings::BSSettingDataPtr;
using settings::BSSettingVCModel;
using settings::BSSettingVCModelPtr;

// Answers prompts from scripted replies and records the rest.
struct ScriptedPresenter : QXOfflineScriptPresenter {
    std::deque<std::optional<std::string>> replies;  // inputs, sheet choices and edit pages, in order
    std::vector<std::string> shown;                 // alerts, infos, confirms and sheet titles
    std::vector<BSSettingVCModelPtr> pushed;
    std::vector<const BSSettingVCModel*> closed;
    std::optional<std::string> next() {
        if (replies.empty()) return std::nullopt;
        auto r = replies.front();
        replies.pop_front();
        return r;
    }
    void inputText(const std::string& title, std::function<void(std::optional<std::string>)> done) override {
        shown.push_back("input:" + title);
        done(next());
    }
    void alert(const std::string& key) override { shown.push_back("alert:" + key); }
    void info(const std::string& key) override { shown.push_back("info:" + key); }
    void sheet(const std::optional<std::string>& title, const std::vector<std::string>& choices,
               const std::optional<std::string>& destructive,
               std::function<void(std::optional<std::string>)> chosen) override {
        std::string line = "sheet:" + title.value_or("") + ":" + destructive.value_or("");
        for (const auto& c : choices) line += "|" + c;
        shown.push_back(line);
        chosen(next());
    }
    void confirm(const std::string& key, std::function<void()> confirmed) override {
        shown.push_back("confirm:" + key);
        confirmed();
    }
    void editPage(const std::optional<std::string>& title, const std::string& value, const std::string& placeholder,
                  const std::string&, std::function<void(const std::string&)> result) override {
        shown.push_back("edit:" + title.value_or("-") + ":" + value + ":" + placeholder);
        if (auto r = next()) result(*r);
    }
    void push(const BSSettingVCModelPtr& model) override { pushed.push_back(model); }
    void close(BSSettingVCModel& model) override { closed.push_back(&model); }
    void help() override { shown.push_back("help"); }
};

// The models hold their presenter and this presenter holds what it was
// asked to push: the cycle is broken when the test ends.
template <class P>
struct PresenterHolder {
    std::shared_ptr<P> p = std::make_shared<P>();
    ~PresenterHolder() { p->pushed.clear(); }
    P* operator->() const { return p.get(); }
};

bool nameUsed(const std::string& n) { return QXEItOfflineScript::UserOfflineScriptExist(n); }

void tap(const BSSettingDataPtr& row) { row->selectedBlock(nullptr, nullptr, *row); }

struct Reports {
    std::mutex mutex;
    std::vector<QXOfflineScriptReport> list;
    QXOfflineScriptEditor::Changed block() {
        return [this](QXOfflineScriptReport r) {
            std::lock_guard lock(mutex);
            list.push_back(std::move(r));
        };
    }
    std::size_t size() {
        std::lock_guard lock(mutex);
        return list.size();
    }
};

TEST(OfflineScriptEditorScreen, SaveReportsWhatChangedAndStaysOpenOnlyWhenAdding) {
    setenv("LUNVEX_HOME", test::makeTempDir("script-screens").c_str(), 1);
    PresenterHolder<ScriptedPresenter> presenter;
    Reports reports;

    // Adding: a free name reports at once and the editor stays open; once
    // the file exists the same name is refused.
    QXEItOfflineScript fresh;
    auto adding = QXOfflineScriptEditor::make(fresh, 0, nameUsed, reports.block(), nullptr, presenter.p);
    EXPECT_EQ(adding->title, "Adding");
    EXPECT_EQ(adding->rightNavButtonTitle, "Save");
    adding->save();
    EXPECT_EQ(presenter->shown.back(), "alert:Invalid name");
    adding->build(true);
    adding->dataSource[0]->items[0]->valueShouldChangedBlock(nullptr, *adding->dataSource[0]->items[0],
                                                             pf::Value("mine"));
    EXPECT_EQ(adding->working().name, "mine") << "typed text goes into the working script";
    adding->save();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports.list[0].nameChanged && reports.list[0].contentChanged && reports.list[0].keep);
    EXPECT_TRUE(presenter->closed.empty());
    ASSERT_TRUE(reports.list[0].copy.save());
    adding->save();
    EXPECT_EQ(presenter->shown.back(), "alert:Duplicate name, please re-enter");

    // Editing without a change: nothing reported, closed.
    auto original = offline_test::sampleScript("news");
    ASSERT_TRUE(original.save());
    auto untouched = QXOfflineScriptEditor::make(original, 1, nameUsed, reports.block(), nullptr, presenter.p);
    EXPECT_EQ(untouched->title, "Edit");
    untouched->save();
    EXPECT_EQ(presenter->closed.size(), 1u);
    // Only the description: a content change under the same name, from the utility queue.
    auto described = QXOfflineScriptEditor::make(original, 1, nameUsed, reports.block(), nullptr, presenter.p);
    described->working().desc = "other";
    described->save();
    EXPECT_EQ(presenter->closed.size(), 2u) << "closed without waiting for the comparison";
    ASSERT_TRUE(test::waitFor([&] { return reports.size() == 2; }));
    EXPECT_FALSE(reports.list[1].nameChanged);
    EXPECT_TRUE(reports.list[1].contentChanged);
    EXPECT_EQ(original.desc, "site") << "a deep copy";

    // A new name asks; "Adding" keeps the old script.
    auto renamed = QXOfflineScriptEditor::make(original, 1, nameUsed, reports.block(), nullptr, presenter.p);
    renamed->working().name = "news2";
    presenter->replies = {std::string("Adding")};
    renamed->save();
    EXPECT_EQ(presenter->shown.back(), "sheet:Select Option:Override|Adding");
    ASSERT_TRUE(test::waitFor([&] { return reports.size() == 3; }));
    EXPECT_TRUE(reports.list[2].nameChanged);
    EXPECT_TRUE(reports.list[2].keep);
    EXPECT_FALSE(reports.list[2].contentChanged);
    // Cancelling the sheet leaves the editor open with nothing reported.
    const auto closedBefore = presenter->closed.size();
    renamed->save();
    EXPECT_EQ(presenter->closed.size(), closedBefore);
    EXPECT_EQ(reports.size(), 3u);
}

TEST(OfflineScriptEditorScreen, ParsersAndWrapsAreEditedOnCopiesAndGreyedWhenUnusable) {
    setenv("LUNVEX_HOME", test::makeTempDir("script-rows").c_str(), 1);
    PresenterHolder<ScriptedPresenter> presenter;
    auto script = offline_test::sampleScript("rows");
    QXEIOSItem empty;
    empty.match = "blank";
    empty.wraps.resize(2);  // wraps without XPaths: the parser is unusable
    script.parsers.push_back(empty);
    std::vector<std::string> tested;
    auto editor = QXOfflineScriptEditor::make(
        script, 1, nameUsed, nullptr,
        [&](const std::optional<QXEItOfflineScript>& s, const std::optional<QXEIOSItem>& p,
            const std::optional<QXEIOSWrap>& w) {
            tested.push_back(s.value_or(QXEItOfflineScript{}).name + "/" + (p ? p->match : "-") + "/" +
                             (w ? w->xpath : "-"));
        },
        presenter.p);
    editor->build(true);
    auto parsers = editor->dataSource[1];
    EXPECT_EQ(parsers->section, "Link trigger (regular expression)");
    ASSERT_EQ(parsers->items.size(), 2u);
    EXPECT_FALSE(parsers->items[0]->disableValue());
    EXPECT_TRUE(parsers->items[1]->disableValue());

    // A parser expression already in the script is refused; a new one is added.
    presenter->replies = {std::string("  example \n"), std::string("other")};
    editor->toolbarAdd();
    EXPECT_EQ(presenter->shown.back(), "alert:Duplicate name, please re-enter");
    editor->toolbarAdd();
    EXPECT_EQ(editor->dataSource[1]->items.size(), 3u);

    // The parser editor: a wrap with an illegal XPath is added greyed; a repeat is refused.
    tap(editor->dataSource[1]->items[0]);
    ASSERT_EQ(presenter->pushed.size(), 1u);
    auto parser = std::dynamic_pointer_cast<QXOfflineParserEditor>(presenter->pushed[0]);
    ASSERT_TRUE(parser);
    parser->build(true);
    presenter->replies = {std::string("//div["), std::string("//article")};
    parser->toolbarAdd();
    parser->toolbarAdd();
    EXPECT_EQ(presenter->shown.back(), "alert:Already exist");
    auto wraps = parser->dataSource[1];
    ASSERT_EQ(wraps->items.size(), 2u);
    EXPECT_FALSE(wraps->items[0]->disableValue());
    EXPECT_TRUE(wraps->items[1]->disableValue()) << "no syntax test on adding; shown grey";
    parser->toolbarTest();

    // The wrap editor: delete the wrap, then leave the parser editor by the
    // back button: the script still has it.
    tap(wraps->items[0]);
    auto wrap = std::dynamic_pointer_cast<QXOfflineWrapEditor>(presenter->pushed.back());
    ASSERT_TRUE(wrap);
    wrap->toolbarTest();
    wrap->toolbarDelete();
    EXPECT_EQ(parser->working().wraps.size(), 1u);
    EXPECT_EQ(editor->working().parsers[0].wraps.size(), 1u) << "the parser editor never saved";
    EXPECT_EQ(editor->working().parsers[0].wraps[0].xpath, "//article");

    // The parser editor's Save hands its copy to the script editor.
    parser->working().match = "example\\.org";
    parser->save();
    EXPECT_EQ(editor->working().parsers[0].match, "example\\.org");
    EXPECT_EQ(editor->working().parsers[0].wraps.size(), 1u);
    EXPECT_EQ(editor->dataSource[1]->items[0]->name(), "example\\.org");
    EXPECT_EQ(script.parsers[0].match, "example") << "nothing reaches the script before its Save";
    EXPECT_EQ(tested, (std::vector<std::string>{"rows/example/-", "rows/example///article"}));
}

TEST(OfflineScriptEditorScreen, WrapIndexAndExclusions) {
    PresenterHolder<ScriptedPresenter> presenter;
    QXEIOSWrap wrap;
    wrap.xpath = "//article";
    std::optional<QXEIOSWrap> saved;
    auto editor = QXOfflineWrapEditor::make(
        wrap, [&](const QXEIOSWrap& w, bool deleted) { if (!deleted) saved = w; }, nullptr, presenter.p);
    editor->build(true);
    auto index = editor->dataSource[0]->items[1];
    EXPECT_EQ(index->name(), "索引");
    EXPECT_TRUE(index->isOption());
    EXPECT_EQ(index->subTypeValue, "uint");
    struct Case {
        pf::Value value;
        bool accepted;
        std::int64_t stored;
    };
    for (const auto& c : std::vector<Case>{{pf::Value(3), true, 3},
                                           {pf::Value("-2"), true, 0},
                                           {pf::Value(-5), true, 0},
                                           {pf::Value("two"), false, 0},
                                           {pf::Value("7"), true, 7},
                                           {pf::Value(""), false, 7}}) {
        EXPECT_EQ(index->valueShouldChangedBlock(nullptr, *index, c.value), c.accepted) << c.value.description();
        EXPECT_EQ(editor->working().index.value_or(-1), c.stored) << c.value.description();
    }
    EXPECT_EQ(index->list, pf::Array{pf::Value("7")});

    // Adding exclusions through the sheet and the edit page; a repeat is only an info.
    presenter->replies = {std::string("XPath"), std::string(".//aside"), std::string("文本"), std::string("Ads"),
                          std::string("XPath"), std::string(".//aside"), std::string("XPath"), std::string(".//[")};
    for (int i = 0; i < 4; ++i) editor->toolbarAdd();
    EXPECT_EQ(presenter->shown.back(), "edit:-::Exclude XPath");
    EXPECT_NE(std::find(presenter->shown.begin(), presenter->shown.end(), "info:Already exist"), presenter->shown.end());
    EXPECT_EQ(editor->working().excludeXPaths, (std::vector<std::string>{".//aside", ".//["}));
    EXPECT_EQ(editor->working().excludeTexts, std::vector<std::string>{"Ads"});
    ASSERT_EQ(editor->dataSource.size(), 3u);
    EXPECT_EQ(editor->dataSource[1]->section, "Exclude XPath");
    EXPECT_TRUE(editor->dataSource[1]->items[1]->disableValue()) << "an illegal exclusion XPath is grey";
    EXPECT_FALSE(editor->dataSource[2]->items[0]->disableValue()) << "text rows never are";

    // Editing an entry replaces it in place; clearing it removes it.
    presenter->replies = {std::string(".//nav")};
    tap(editor->dataSource[1]->items[0]);
    EXPECT_EQ(presenter->shown.back(), "edit:Exclude XPath:.//aside:XPath");
    presenter->replies = {std::string("")};
    tap(editor->dataSource[2]->items[0]);
    EXPECT_EQ(editor->working().excludeXPaths, (std::vector<std::string>{".//nav", ".//["}));
    EXPECT_TRUE(editor->working().excludeTexts.empty());

    editor->save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->index, 7);
    EXPECT_EQ(saved->excludeXPaths.size(), 2u);
    EXPECT_EQ(presenter->closed.size(), 1u);
}


struct SelectionPresenter : ScriptedPresenter {
    std::vector<bool> deleteStates;
    void deleteButtonEnabled(bool enabled) override { deleteStates.push_back(enabled); }
    void busyDone(const std::string& key) override { shown.push_back("busy:" + key); }
};

std::vector<std::string> rowNames(const QXOfflineScriptSelection& screen, std::vector<bool>* chosen = nullptr) {
    std::vector<std::string> names;
    for (const auto& row : screen.dataSource.at(0)->items) {
        names.push_back(row->name());
        if (chosen) chosen->push_back(row->get_bool());
    }
    return names;
}

TEST(OfflineScriptSelectionScreen, AddEditDeleteAndChooseFollowTheFolder) {
    setenv("LUNVEX_HOME", test::makeTempDir("script-selection").c_str(), 1);
    PresenterHolder<SelectionPresenter> presenter;
    auto style = std::make_shared<QXEItOfflineStyle>();
    std::vector<std::string> told;
    auto screen = QXOfflineScriptSelection::make(
        style, [&](QXEItOfflineStyle& s, bool, bool) { told.push_back(s.script.value_or("")); }, nullptr, presenter.p);
    screen->build(true);
    EXPECT_EQ(screen->title, "Select");
    EXPECT_EQ(screen->rightNavButtonTitle, "Edit");
    EXPECT_TRUE(rowNames(*screen).empty()) << "an empty folder";
    EXPECT_EQ(presenter->deleteStates, std::vector<bool>{false});
    screen->editScript();
    EXPECT_TRUE(presenter->pushed.empty()) << "no script: Edit does nothing";

    // Adding to a source without a script makes it the source's script.
    screen->toolbarAdd();
    auto editor = std::dynamic_pointer_cast<QXOfflineScriptEditor>(presenter->pushed.back());
    ASSERT_TRUE(editor);
    editor->working().name = "first";
    editor->save();
    ASSERT_TRUE(test::waitFor([&] { return told.size() == 1; }));
    EXPECT_EQ(told.back(), "first");
    ASSERT_TRUE(test::waitFor([&] { return rowNames(*screen).size() == 1; }));
    std::vector<bool> chosen;
    EXPECT_EQ(rowNames(*screen, &chosen), std::vector<std::string>{"first"});
    EXPECT_EQ(chosen, std::vector<bool>{true});
    EXPECT_EQ(screen->dataSource[0]->selectedList, (std::vector<pf::ui::IndexPath>{{0, 0}}));
    // A second script leaves the choice alone.
    screen->toolbarAdd();
    editor = std::dynamic_pointer_cast<QXOfflineScriptEditor>(presenter->pushed.back());
    editor->working().name = "second";
    editor->save();
    ASSERT_TRUE(test::waitFor([&] { return rowNames(*screen).size() == 2; }));
    EXPECT_EQ(style->script, "first");
    EXPECT_EQ(told.size(), 1u);

    // Renaming: "Override" moves the file, "Adding" keeps both; the source uses the new name.
    for (const auto& [choice, name, kept] : std::vector<std::tuple<std::string, std::string, bool>>{
             {"Override", "renamed", false}, {"Adding", "copy", true}}) {
        const std::string old = *style->script;
        const auto pushedBefore = presenter->pushed.size();
        screen->editScript();
        ASSERT_TRUE(test::waitFor([&] { return presenter->pushed.size() > pushedBefore; }));
        editor = std::dynamic_pointer_cast<QXOfflineScriptEditor>(presenter->pushed.back());
        ASSERT_TRUE(editor);
        editor->working().name = name;
        presenter->replies = {choice};
        editor->save();
        ASSERT_TRUE(test::waitFor([&, name = name] { return style->script == name; })) << choice;
        EXPECT_TRUE(QXEItOfflineScript::UserOfflineScriptExist(name)) << choice;
        EXPECT_EQ(QXEItOfflineScript::UserOfflineScriptExist(old), kept) << choice;
    }
    auto names = rowNames(*screen);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"copy", "renamed", "second"}));
    auto row = [&](const std::string& name) {
        for (const auto& r : screen->dataSource[0]->items)
            if (r->name() == name) return r;
        return BSSettingDataPtr();
    };
    ASSERT_TRUE(row("copy"));
    EXPECT_TRUE(row("copy")->get_bool());

    // Unticking the chosen row clears the choice; the caller hears an empty name.
    row("copy")->set_bool(false);
    ASSERT_TRUE(test::waitFor([&] { return !style->script; }));
    EXPECT_EQ(told.back(), "");
    EXPECT_EQ(presenter->deleteStates.back(), false);
    // Ticking another row chooses it.
    row("second")->set_bool(true);
    EXPECT_EQ(style->script, "second");

    // Deleting a script whose file is already gone: "Succeed" after a second.
    ASSERT_TRUE(QXEItOfflineScript::RemoveUserOfflineScriptName("second"));
    screen->toolbarDelete();
    EXPECT_EQ(presenter->shown.back(), "confirm:Are you sure you want to delete it?");
    ASSERT_TRUE(test::waitFor([&] { return presenter->shown.back() == "busy:Succeed"; }, 5));
    EXPECT_FALSE(style->script);
    names = rowNames(*screen);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"copy", "renamed"}));
}

}  // namespace
}  // namespace lunvex::script_screens_test
