#include "app/offline/scripts/QXOfflineScriptScreens.h"

#include <algorithm>

#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/text/StringOps.h"

namespace lunvex {

using settings::BSSettingData;
using settings::BSSettingDataPtr;
using settings::BSSettingSectionData;
using settings::BSSettingSectionDataPtr;

namespace offline_script_screens_detail {

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// An edit row whose text goes straight into a field of the working object.
BSSettingDataPtr editRow(const std::string& name, const std::string& value, std::function<void(const std::string&)> set) {
    return BSSettingData::SettingEdit(name, value, false,
                                      [set](BSSettingData::Controller, BSSettingData&, const pf::Value& v) {
                                          if (v.isString()) set(v.asString());
                                          return true;
                                      });
}

template <class Model>
std::weak_ptr<Model> weakOf(Model& model) {
    return std::static_pointer_cast<Model>(model.weak_from_this().lock());
}

// Save of the wrap and parser editors; true when the copy changed.
bool saveEdited(QXEIOSWrap& wrap, const QXEIOSWrap& copy) { return saveEditedWrap(wrap, copy); }
bool saveEdited(QXEIOSItem& parser, const QXEIOSItem& copy) { return saveEditedParser(parser, copy); }

void commonSetUp(settings::BSSettingVCModel& model, const std::string& title) {
    model.title = title;
    model.scrollEndEdit = true;
    model.rightNavButtonTitle = "Save";
}

}  // namespace offline_script_screens_detail

using namespace offline_script_screens_detail;

std::string PT_XPATH() { return "输入内容是XPath，在执行正文提取后执行，匹配的节点会被排出。"; }
std::string PT_TEXT() {
    return "The input content can be text or regular expression. After executing the text extraction, it will be "
           "executed, and the matching will be eliminated.";
}

// ---- wrap and parser editors ----

template <class Item>
void QXOfflineItemEditor<Item>::setUp(const Item& item, SaveBlock save, QXOfflineScriptTest test,
                                      QXOfflineScriptPresenterPtr presenter) {
    original_ = item;
    working_ = item;
    saveBlock_ = std::move(save);
    test_ = std::move(test);
    presenter_ = std::move(presenter);
    commonSetUp(*this, "Editing");
    rightActionBlock = [](Controller, BSSettingVCModel& model, pf::Object*) {
        static_cast<QXOfflineItemEditor&>(model).save();
    };
}

template <class Item>
void QXOfflineItemEditor<Item>::toolbarDelete() {
    auto weak = weakOf(*this);
    presenter_->confirm("Are you sure you want to delete it?", [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->saveBlock_) self->saveBlock_(self->working_, true);
        self->presenter_->close(*self);
    });
}

template <class Item>
void QXOfflineItemEditor<Item>::save() {
    hideKeyword();
    if (saveEdited(original_, working_) && saveBlock_) saveBlock_(working_, false);
    presenter_->close(*this);
}

template class QXOfflineItemEditor<QXEIOSWrap>;
template class QXOfflineItemEditor<QXEIOSItem>;

// ---- wrap editor ----

std::shared_ptr<QXOfflineWrapEditor> QXOfflineWrapEditor::make(const QXEIOSWrap& wrap, SaveBlock save,
                                                               QXOfflineScriptTest test,
                                                               QXOfflineScriptPresenterPtr presenter) {
    auto m = settings::BSSettingVCModel::make<QXOfflineWrapEditor>();
    m->setUp(wrap, std::move(save), std::move(test), std::move(presenter));
    return m;
}

bool QXOfflineWrapEditor::setIndexValue(const pf::Value& value) {
    std::int64_t n = 0;
    if (value.isNumber()) {
        n = value.integerValue();
    } else if (value.isString()) {
        const std::string t = trimmed(value.asString());
        const std::size_t digits = !t.empty() && t[0] == '-' ? 1 : 0;
        if (t.size() <= digits || t.size() > 18 || t.find_first_not_of("0123456789", digits) != std::string::npos)
            return false;
        n = std::stoll(t);
    } else {
        return false;
    }
    working_.index = std::max<std::int64_t>(n, 0);
    return true;
}

void QXOfflineWrapEditor::build(bool rebuild) {
    auto weak = weakOf(*this);
    auto top = BSSettingSectionData::make();
    top->items.push_back(editRow("XPath", working_.xpath, [weak](const std::string& t) {
        if (auto self = weak.lock()) self->working_.xpath = t;
    }));
    const std::string indexText = std::to_string(working_.index.value_or(0));
    auto index = BSSettingData::SettingName("索引", pf::Value(0), std::nullopt, "option", std::string("textInput"),
                                            std::string("uint"), pf::Array{pf::Value(indexText)});
    index->valueShouldChangedBlock = [weak](Controller, BSSettingData& row, const pf::Value& value) {
        auto self = weak.lock();
        if (!self || !self->setIndexValue(value)) return false;
        row.list = pf::Array{pf::Value(std::to_string(self->working_.index.value_or(0)))};
        row.setGet(pf::Value(0));
        return true;
    };
    top->items.push_back(index);
    dataSource = {top};
    for (auto& s : ConfigScriptParsersExcludeSetData()) dataSource.push_back(s);
    BSSettingVCModel::build(rebuild);
}

std::vector<BSSettingSectionDataPtr> QXOfflineWrapEditor::ConfigScriptParsersExcludeSetData() {
    auto weak = weakOf(*this);
    std::vector<BSSettingSectionDataPtr> out;
    for (bool xpath : {true, false}) {
        auto section = BSSettingSectionData::make(xpath ? "Exclude XPath" : "Exclude Text");
        for (const auto& text : xpath ? working_.excludeXPaths : working_.excludeTexts) {
            auto row = BSSettingData::SettingDetail(text, [weak, xpath](BSSettingData::Controller, BSSettingData::Cell, BSSettingData& r) {
                auto self = weak.lock();
                if (!self) return;
                const std::string old = r.name();
                self->presenter_->editPage(xpath ? "Exclude XPath" : "Exclude Text", old, xpath ? "XPath" : "Text",
                                           xpath ? PT_XPATH() : PT_TEXT(), [weak, xpath, old](const std::string& t) {
                                               if (auto s = weak.lock()) s->editExclusion(xpath, old, t);
                                           });
            });
            if (xpath) row->setDisableValue(!isLegalXPath(text));
            section->items.push_back(row);
        }
        out.push_back(section);
    }
    return out;
}

void QXOfflineWrapEditor::addExclusion(bool xpath, const std::string& text) {
    if (text.empty()) return;
    auto& list = xpath ? working_.excludeXPaths : working_.excludeTexts;
    if (std::find(list.begin(), list.end(), text) != list.end()) {
        presenter_->info("Already exist");
        return;
    }
    list.push_back(text);
    build(true);
}

void QXOfflineWrapEditor::editExclusion(bool xpath, const std::string& old, const std::string& text) {
    auto& list = xpath ? working_.excludeXPaths : working_.excludeTexts;
    auto at = std::find(list.begin(), list.end(), old);
    if (at == list.end() || text == old) {
        build(true);
        return;
    }
    if (text.empty())
        list.erase(at);
    else
        *at = text;  // edits do not check for repeats
    build(true);
}

void QXOfflineWrapEditor::toolbarAdd() {
    auto weak = weakOf(*this);
    presenter_->sheet(std::nullopt, {"XPath", "文本"}, std::nullopt, [weak](std::optional<std::string> chosen) {
        auto self = weak.lock();
        if (!self || !chosen) return;
        const bool xpath = *chosen == "XPath";
        self->presenter_->editPage(std::nullopt, "", xpath ? "Exclude XPath" : "Exclude Text",
                                   xpath ? PT_XPATH() : PT_TEXT(), [weak, xpath](const std::string& t) {
                                       if (auto s = weak.lock()) s->addExclusion(xpath, t);
                                   });
    });
}

void QXOfflineWrapEditor::toolbarTest() {
    if (test_) test_(std::nullopt, std::nullopt, working_);
}

// ---- parser editor ----

std::shared_ptr<QXOfflineParserEditor> QXOfflineParserEditor::make(const QXEIOSItem& parser, SaveBlock save,
                                                                   QXOfflineScriptTest test,
                                                                   QXOfflineScriptPresenterPtr presenter) {
    auto m = settings::BSSettingVCModel::make<QXOfflineParserEditor>();
    m->setUp(parser, std::move(save), std::move(test), std::move(presenter));
    return m;
}

void QXOfflineParserEditor::build(bool rebuild) {
    auto weak = weakOf(*this);
    auto top = BSSettingSectionData::make("Regular expression for matching links");
    top->items.push_back(editRow("Regular expression for matching links", working_.match, [weak](const std::string& t) {
        if (auto self = weak.lock()) self->working_.match = t;
    }));
    dataSource = {top, ConfigScriptParserWrapsSetData()};
    BSSettingVCModel::build(rebuild);
}

BSSettingSectionDataPtr QXOfflineParserEditor::ConfigScriptParserWrapsSetData() {
    auto weak = weakOf(*this);
    auto section = BSSettingSectionData::make("Extract content XPath list");
    for (std::size_t i = 0; i < working_.wraps.size(); ++i) {
        const auto& wrap = working_.wraps[i];
        auto row = BSSettingData::SettingDetail(wrap.xpath, [weak, i](BSSettingData::Controller, BSSettingData::Cell, BSSettingData&) {
            auto self = weak.lock();
            if (!self || i >= self->working_.wraps.size()) return;
            auto editor = QXOfflineWrapEditor::make(
                self->working_.wraps[i],
                [weak, i](const QXEIOSWrap& copy, bool deleted) {
                    auto s = weak.lock();
                    if (!s || i >= s->working_.wraps.size()) return;
                    if (deleted)
                        s->working_.wraps.erase(s->working_.wraps.begin() + static_cast<std::ptrdiff_t>(i));
                    else
                        s->working_.wraps[i] = copy;
                    s->build(true);
                },
                [weak](const auto&, const auto&, const std::optional<QXEIOSWrap>& w) {
                    if (auto s = weak.lock(); s && s->test_) s->test_(std::nullopt, s->working_, w);
                },
                self->presenter_);
            self->presenter_->push(editor);
        });
        row->setDisableValue(!(wrap.valid() && isLegalXPath(wrap.xpath)));
        section->items.push_back(row);
    }
    return section;
}

void QXOfflineParserEditor::toolbarAdd() {
    auto weak = weakOf(*this);
    presenter_->inputText("Extract content XPath list", [weak](std::optional<std::string> text) {
        auto self = weak.lock();
        if (!self || !text) return;
        const std::string xpath = trimmed(*text);
        if (xpath.empty()) return;
        if (self->working_.wrapXPathExist(xpath)) {
            self->presenter_->alert("Already exist");
            return;
        }
        QXEIOSWrap wrap;
        wrap.xpath = xpath;  // no syntax test here: an illegal XPath shows grey
        self->working_.wraps.push_back(std::move(wrap));
        self->build(true);
    });
}

void QXOfflineParserEditor::toolbarTest() {
    if (test_) test_(std::nullopt, working_, std::nullopt);
}

// ---- script editor ----

std::shared_ptr<QXOfflineScriptEditor> QXOfflineScriptEditor::make(const QXEItOfflineScript& script, long options,
                                                                   QXOfflineScriptEditorModel::NameUsed nameUsed,
                                                                   Changed changed, QXOfflineScriptTest test,
                                                                   QXOfflineScriptPresenterPtr presenter) {
    auto m = settings::BSSettingVCModel::make<QXOfflineScriptEditor>();
    m->adding_ = options == 0;
    m->editor_ = std::make_unique<QXOfflineScriptEditorModel>(
        script, m->adding_ ? QXOfflineScriptEditorModel::Mode::Adding : QXOfflineScriptEditorModel::Mode::Editing,
        std::move(nameUsed));
    m->changed_ = std::move(changed);
    m->test_ = std::move(test);
    m->presenter_ = std::move(presenter);
    commonSetUp(*m, m->adding_ ? "Adding" : "Edit");
    m->rightActionBlock = [](Controller, BSSettingVCModel& model, pf::Object*) {
        static_cast<QXOfflineScriptEditor&>(model).save();
    };
    return m;
}

void QXOfflineScriptEditor::build(bool rebuild) {
    auto weak = weakOf(*this);
    auto top = BSSettingSectionData::make();
    top->items.push_back(editRow("Name", working().name, [weak](const std::string& t) {
        if (auto self = weak.lock()) self->working().name = t;
    }));
    top->items.push_back(editRow("Description", working().desc, [weak](const std::string& t) {
        if (auto self = weak.lock()) self->working().desc = t;
    }));
    dataSource = {top, ConfigScriptParsersSetData()};
    BSSettingVCModel::build(rebuild);
}

BSSettingSectionDataPtr QXOfflineScriptEditor::ConfigScriptParsersSetData() {
    auto weak = weakOf(*this);
    auto section = BSSettingSectionData::make("Link trigger (regular expression)");
    for (std::size_t i = 0; i < working().parsers.size(); ++i) {
        const auto& parser = working().parsers[i];
        auto row = BSSettingData::SettingDetail(parser.match, [weak, i](BSSettingData::Controller, BSSettingData::Cell, BSSettingData&) {
            auto self = weak.lock();
            if (!self || i >= self->working().parsers.size()) return;
            auto editor = QXOfflineParserEditor::make(
                self->working().parsers[i],
                [weak, i](const QXEIOSItem& copy, bool deleted) {
                    auto s = weak.lock();
                    if (!s || i >= s->working().parsers.size()) return;
                    auto& parsers = s->working().parsers;
                    if (deleted)
                        parsers.erase(parsers.begin() + static_cast<std::ptrdiff_t>(i));
                    else
                        parsers[i] = copy;
                    s->build(true);
                },
                [weak](const auto&, const std::optional<QXEIOSItem>& p, const std::optional<QXEIOSWrap>& w) {
                    if (auto s = weak.lock(); s && s->test_) s->test_(s->working(), p, w);
                },
                self->presenter_);
            self->presenter_->push(editor);
        });
        row->setDisableValue(!parser.valid());
        section->items.push_back(row);
    }
    return section;
}

void QXOfflineScriptEditor::toolbarAdd() {
    auto weak = weakOf(*this);
    presenter_->inputText("Please enter the regular expression that matches the link",
                          [weak](std::optional<std::string> text) {
                              auto self = weak.lock();
                              if (!self || !text) return;
                              const std::string match = trimmed(*text);
                              if (match.empty()) return;
                              if (!self->editor_->addParser(match)) {
                                  self->presenter_->alert("Duplicate name, please re-enter");
                                  return;
                              }
                              self->build(true);
                          });
}

void QXOfflineScriptEditor::report(QXOfflineScriptReport r, bool fromUtilityQueue) {
    if (!changed_) return;
    if (!fromUtilityQueue) {
        changed_(std::move(r));
        return;
    }
    corvik::QXDispatch::ASYN_Task([changed = changed_, r = std::move(r)]() mutable { changed(std::move(r)); });
}

void QXOfflineScriptEditor::save() {
    hideKeyword();
    using Answer = QXOfflineScriptEditorModel::SaveAnswer;
    switch (editor_->save()) {
        case Answer::InvalidName:
            presenter_->alert("Invalid name");
            return;
        case Answer::DuplicateName:
            presenter_->alert("Duplicate name, please re-enter");
            return;
        case Answer::NothingChanged:
            presenter_->close(*this);
            return;
        case Answer::Reported:
            report(*editor_->report(), !adding_);
            if (!adding_) presenter_->close(*this);
            return;
        case Answer::ChooseOverrideOrAdding: {
            auto weak = weakOf(*this);
            presenter_->sheet("Select Option", {"Adding"}, std::string("Override"),
                              [weak](std::optional<std::string> chosen) {
                                  auto self = weak.lock();
                                  if (!self || !chosen) return;
                                  self->editor_->choose(*chosen == "Adding");
                                  self->report(*self->editor_->report(), true);
                                  self->presenter_->close(*self);
                              });
            return;
        }
    }
}

// ---- selection screen ----

std::shared_ptr<QXOfflineScriptSelection> QXOfflineScriptSelection::make(std::shared_ptr<QXEItOfflineStyle> style,
                                                                         Changed changed, QXOfflineScriptTest test,
                                                                         QXOfflineScriptPresenterPtr presenter) {
    auto m = settings::BSSettingVCModel::make<QXOfflineScriptSelection>();
    m->style_ = std::move(style);
    m->changed_ = std::move(changed);
    m->test_ = std::move(test);
    m->presenter_ = std::move(presenter);
    m->title = "Select";
    m->rightNavButtonTitle = "Edit";
    m->rightActionBlock = [](Controller, BSSettingVCModel& model, pf::Object*) {
        static_cast<QXOfflineScriptSelection&>(model).editScript();
    };
    m->presenter_->deleteButtonEnabled(m->deleteEnabled());
    return m;
}

void QXOfflineScriptSelection::build(bool rebuild) {
    dataSource = {_selecteScriptListFrom(style_->script)};
    BSSettingVCModel::build(rebuild);
}

void QXOfflineScriptSelection::rebuildList() { build(true); }

BSSettingSectionDataPtr QXOfflineScriptSelection::_selecteScriptListFrom(const std::optional<std::string>& chosen) {
    auto weak = weakOf(*this);
    auto section = BSSettingSectionData::make();
    section->allowNoSelected = true;
    auto names = QXEItOfflineScript::UserOfflineScriptNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool get = chosen && *chosen == names[i];
        auto row = std::make_shared<BSSettingData>(
            pf::Dictionary{{"name", names[i]},
                           {"type", "checkmark"},
                           {"get", get},
                           {"userInfo", pf::Dictionary{{"index", static_cast<std::int64_t>(i)}}}});
        if (get) section->selectedList.push_back({0, static_cast<long>(i)});
        // The table flips the rows of the section; a row turned on chooses
        // its script, and when none is on after this turn the choice is cleared.
        std::weak_ptr<BSSettingSectionData> weakSection = section;
        row->addObserver("get", [weak, weakSection](pf::Object& object, const pf::KeyChange&) {
            auto& r = static_cast<BSSettingData&>(object);
            if (r.get_bool()) {
                if (auto self = weak.lock()) self->selectScript(r.name());
                return;
            }
            corvik::QXDispatch::ASYN_MainForce([weak, weakSection] {
                auto self = weak.lock();
                auto sec = weakSection.lock();
                if (!self || !sec || self->dataSource.empty() || self->dataSource[0] != sec) return;
                for (const auto& other : sec->items)
                    if (other->get_bool()) return;
                if (self->deleteEnabled()) self->selectScript(std::nullopt);
            });
        });
        section->items.push_back(row);
    }
    return section;
}

void QXOfflineScriptSelection::selectScript(const std::optional<std::string>& name) {
    if (name && !name->empty())
        style_->script = *name;
    else
        style_->script.reset();
    presenter_->deleteButtonEnabled(deleteEnabled());
    if (changed_) changed_(*style_, true, true);
}

void QXOfflineScriptSelection::toolbarAdd() {
    auto weak = weakOf(*this);
    auto editor = QXOfflineScriptEditor::make(
        QXEItOfflineScript{}, 0, [](const std::string& n) { return QXEItOfflineScript::UserOfflineScriptExist(n); },
        [weak](QXOfflineScriptReport report) {
            corvik::QXDispatch::ASYN_Task([weak, copy = report.copy] {
                const bool saved = copy.save();
                afterWrite(weak, saved, [name = copy.name](QXOfflineScriptSelection& self) {
                    if (!self.deleteEnabled()) self.selectScript(name);
                    self.rebuildList();
                });
            });
        },
        test_, presenter_);
    presenter_->push(editor);
}

void QXOfflineScriptSelection::editScript() {
    if (!deleteEnabled()) return;
    auto weak = weakOf(*this);
    // The file is read and parsed off the main thread; the editor opens after.
    corvik::QXDispatch::ASYN_Task([weak, name = *style_->script] {
        auto loaded = QXEItOfflineScript::initWithScriptName(name);
        corvik::QXDispatch::ASYN_MainForce([weak, loaded] {
            if (auto self = weak.lock()) self->openEditor(loaded);
        });
    });
}

void QXOfflineScriptSelection::openEditor(const QXEItOfflineScript& loaded) {
    auto weak = weakOf(*this);
    auto editor = QXOfflineScriptEditor::make(
        loaded, 1, [](const std::string& n) { return QXEItOfflineScript::UserOfflineScriptExist(n); },
        [weak](QXOfflineScriptReport report) {
            // From the utility queue: write, then update the screen.
            QXEItOfflineStyle scratch;
            const bool ok = applyScriptEditReport(scratch, report);
            afterWrite(weak, ok, [report](QXOfflineScriptSelection& self) {
                if (report.nameChanged) {
                    self.selectScript(report.copy.name);
                    self.rebuildList();
                }
            });
        },
        test_, presenter_);
    presenter_->push(editor);
}

void QXOfflineScriptSelection::afterWrite(std::weak_ptr<QXOfflineScriptSelection> weak, bool ok,
                                          std::function<void(QXOfflineScriptSelection&)> then) {
    corvik::QXDispatch::ASYN_MainForce([weak = std::move(weak), ok, then = std::move(then)] {
        auto self = weak.lock();
        if (!self) return;
        if (!ok) {
            self->presenter_->alert("Failure");
            return;
        }
        then(*self);
    });
}

void QXOfflineScriptSelection::toolbarDelete() {
    if (!deleteEnabled()) return;
    auto weak = weakOf(*this);
    presenter_->confirm("Are you sure you want to delete it?", [weak] {
        auto self = weak.lock();
        if (!self || !self->deleteEnabled()) return;
        self->presenter_->showBusy();
        corvik::QXDispatch::ASYN_Task([weak, name = *self->style_->script] {
            const bool existed = QXEItOfflineScript::UserOfflineScriptExist(name);
            const bool ok = !existed || QXEItOfflineScript::RemoveUserOfflineScriptName(name);
            auto done = [weak, ok] {
                auto self = weak.lock();
                if (!self) return;
                self->presenter_->busyDone(ok ? "Succeed" : "Failure");
                if (!ok) return;
                self->selectScript(std::nullopt);
                self->rebuildList();
            };
            if (!existed)
                pf::DispatchQueue::main()->after(1, done);  // already gone: a second, then success
            else
                corvik::QXDispatch::ASYN_Main(done);
        });
    });
}

void QXOfflineScriptSelection::toolbarImport() {
    auto weak = weakOf(*this);
    presenter_->importJSON(QXEItOfflineScript::UserOfflineScriptRootPath(), [weak] {
        if (auto self = weak.lock()) self->rebuildList();
    });
}

}  // namespace lunvex
