// One object definition into one engine object: its text fields in a fixed
// order (a not-matched guarded field rejects the object), requests, paging
// states, images, rule variables and text.
#include <random>

#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/parsers/DUZCommonParser.h"
#include "app/site/parsers/DUZParserPatch.h"
#include "app/site/rules/DUZFunction.h"
#include "app/site/rules/DUZPath.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/DUZVariable.h"
#include "app/site/rules/QXEBase.h"
#include "app/site/rules/QXEVariables.h"
#include "app/site/rules/QXEXMLObject.h"
#include "app/site/rules/QXEXMLPage.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace {
namespace duz_common_object_detail {
std::mutex fadeMutex;
std::function<std::vector<std::string>()>& fadeProvider() {
    static std::function<std::vector<std::string>()> p;
    return p;
}

pf::Value textValue(const std::optional<std::string>& s) { return s ? pf::Value(*s) : pf::Value(); }

// The layout number a text spells: 1 to 5 or 9, else 0.
std::int64_t layoutOf(const std::string& text) {
    std::string t = rules::trimmed(text);
    if (t.size() == 1 && t[0] >= '1' && t[0] <= '5') return t[0] - '0';
    return t == "9" ? 9 : 0;
}

std::uint32_t random32() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}
}  // namespace duz_common_object_detail
}  // namespace

void DUZCommonParser::setFadeWordProvider(std::function<std::vector<std::string>()> provider) {
    std::lock_guard lock(duz_common_object_detail::fadeMutex);
    duz_common_object_detail::fadeProvider() = std::move(provider);
}

const std::vector<std::string>& DUZCommonParser::fadeNames() {
    if (!fadeNames_) {
        std::function<std::vector<std::string>()> p;
        {
            std::lock_guard lock(duz_common_object_detail::fadeMutex);
            p = duz_common_object_detail::fadeProvider();
        }
        fadeNames_ = p ? p() : std::vector<std::string>{};
    }
    return *fadeNames_;
}

bool DUZCommonParser::filterForTitle(const std::optional<std::string>& title) {
    if (!title || title->empty()) return false;
    auto hit = [&](const std::string& w) {
        return !w.empty() && (title->find(w) != std::string::npos || w.find(*title) != std::string::npos);
    };
    for (auto& w : fadeNames())
        if (hit(w)) return true;
    if (source && source->splites)
        for (auto& w : *source->splites)
            if (hit(w)) return true;
    return false;
}

void DUZCommonParser::parserOthers(const std::optional<std::vector<std::shared_ptr<QXEXMLOthers>>>& others,
                                   const std::shared_ptr<QXEObject>& beto, const pf::ObjectPtr& thisBeto) {
    if (!others) return;
    for (auto& set : *others) {
        if (!set) continue;
        for (auto& p : set->others) {
            if (!p || !p->name || p->name->empty()) continue;
            p->setBeto(beto);
            if (thisBeto && set->scope == "this") p->setThisBeto(thisBeto);
            QXEStringResult r = getGroupPathStringValueFromPath(p.get());
            if (r.notMatch()) continue;
            std::optional<std::string> value = r.validString();
            bool force = p->force != 0;
            if (value == "qxenull") value = std::string();
            else if (value == "qxenil") value.reset();
            else if (value == "qxeNULL") {
                value.reset();
                force = true;
            }
            const std::string& name = *p->name;
            auto apply = [&](auto&& setIt, auto&& removeIt) {
                if (value) setIt(pf::Value(*value));
                else if (force) removeIt();
            };
            if (set->scope == "self") {
                if (beto) apply([&](pf::Value v) { beto->others().set(name, v); }, [&] { beto->others().remove(name); });
            } else if (set->scope == "global") {
                auto vars = site ? std::dynamic_pointer_cast<DUZVariable>(site->variables) : nullptr;
                if (vars) apply([&](pf::Value v) { vars->others().set(name, v); }, [&] { vars->others().remove(name); });
            } else if (set->scope == "local") {
                if (auto lv = localVariables()) apply([&](pf::Value v) { lv->others().set(name, v); }, [&] { lv->others().remove(name); });
            } else if (set->scope == "this") {
                if (auto item = std::dynamic_pointer_cast<QXEImageItem>(thisBeto)) {
                    apply([&](pf::Value v) { item->others().set(name, v); }, [&] { item->others().remove(name); });
                } else if (auto o = std::dynamic_pointer_cast<QXEObject>(thisBeto)) {
                    apply([&](pf::Value v) { o->others().set(name, v); }, [&] { o->others().remove(name); });
                }
            }
        }
    }
}

std::shared_ptr<QXEObject> DUZCommonParser::parserOfObject(const std::shared_ptr<QXEXMLObject>& definition) {
    if (!definition) return nullptr;
    try {
        return evaluateObject(definition);
    } catch (const std::exception& e) {
        // A refused input or a regex time-out in one object: the rest of the page still parses.
        reportRuleError(e.what(), nullptr);
        return nullptr;
    }
}

std::shared_ptr<QXEObject> DUZCommonParser::evaluateObject(const std::shared_ptr<QXEXMLObject>& definition) {
    using namespace duz_common_object_detail;
    std::uint64_t type = site ? static_cast<std::uint64_t>(site->plugType()) : 0;
    auto object = DUZCenter::Center().plugObjClassForObjName(definition->objName.value_or(""), type, true);
    if (!object) object = QXEObject::initWithName(definition->objName.value_or(""));
    if (site) object->updateSite(site);
    definition->setBeto(object);
    object->parserPrepareXMLObject(definition);
    parserOthers(definition->others, object, nullptr);

    struct Field {
        const char* name;
        std::shared_ptr<DUZPath> QXEXMLObject::*path;
        int kind;  // 0 rejects when not matched, 1 read only with a path, 2 always read
    };
    static const Field kFields[] = {
        {"status", &QXEXMLObject::status, 0},         {"oid", &QXEXMLObject::oid, 0},
        {"title", &QXEXMLObject::title, 0},           {"icon", &QXEXMLObject::icon, 0},
        {"vip", &QXEXMLObject::vip, 1},               {"author", &QXEXMLObject::author, 0},
        {"authorid", &QXEXMLObject::authorid, 0},     {"authorurl", &QXEXMLObject::authorurl, 0},
        {"authorimg", &QXEXMLObject::authorimg, 0},   {"desc", &QXEXMLObject::desc, 0},
        {"lastdesc", &QXEXMLObject::lastdesc, 0},     {"from", &QXEXMLObject::from, 0},
        {"fromurl", &QXEXMLObject::fromurl, 0},       {"orignalurl", &QXEXMLObject::orignalurl, 0},
        {"pdate", &QXEXMLObject::pdate, 0},           {"udate", &QXEXMLObject::udate, 0},
        {"access", &QXEXMLObject::access, 0},         {"reply", &QXEXMLObject::reply, 0},
        {"type", &QXEXMLObject::type, 1},             {"ctype", &QXEXMLObject::ctype, 2},
        {"subtype", &QXEXMLObject::subtype, 2},       {"previousoid", &QXEXMLObject::previousoid, 0},
        {"previoustitle", &QXEXMLObject::previoustitle, 0}, {"parentoid", &QXEXMLObject::parentoid, 0},
        {"parenttitle", &QXEXMLObject::parenttitle, 0}, {"suboid", &QXEXMLObject::suboid, 0},
        {"subtitle", &QXEXMLObject::subtitle, 0},
    };
    for (const Field& f : kFields) {
        DUZPath* p = ((*definition).*(f.path)).get();
        if (f.kind == 1 && !p) continue;
        RuleContextScope pathScope(std::string(), definition->objName.value_or("") + "." + f.name);
        QXEStringResult r = getGroupPathStringValueFromPath(p);
        if (f.kind == 0 && r.notMatch()) return nullptr;
        std::string name = f.name;
        if (name == "access") object->setAccess(r.validString());
        else if (name == "reply") object->setReply(r.validString());
        else if (f.kind == 2 && !p) object->setPlainField(name, std::nullopt);
        else object->setField(name, textValue(r.validString()));
        if (name == "title" && object->shouldCheckFadeTitle() && filterForTitle(object->title())) {
            pf::log::write("不合法的名称");
            return nullptr;
        }
        if (name == "fromurl" && (!object->fromurl() || object->fromurl()->empty()) && sourceFromURL)
            object->set_fromurl(pf::Value(*sourceFromURL));
    }

    bool notMatch = false;
    auto request = getQXERequestValueFromPath(definition->request, &notMatch, true);
    if (notMatch) return nullptr;
    object->setRequest(request);
    if (object->request() && !object->request()->refURL) object->request()->refURL = object->fromurl();
    notMatch = false;
    auto child = getQXERequestValueFromPath(definition->child_request, &notMatch, true);
    if (notMatch) return nullptr;
    object->setChild_request(child);
    if (object->child_request() && !object->child_request()->refURL) object->child_request()->refURL = object->fromurl();

    if (!readPageState(object, definition->page, false)) return nullptr;
    if (!readPageState(object, definition->child_page, true)) return nullptr;

    readImages(definition, object);

    if (definition->text && !definition->text->empty()) {
        int failed = 0;
        for (auto& p : *definition->text) {
            RuleContextScope pathScope(std::string(), definition->objName.value_or("") + ".text");
            QXEStringResult r = getGroupPathStringValueFromPath(p.get());
            if (r.notMatch()) {
                ++failed;
                continue;
            }
            bool handled = false;
            auto text = DUZParserPatch::Patch_HandleText(r.validString(), *this, &handled);
            std::vector<QXEObjectPtr> depends;
            if (r.hasDependList())
                for (auto& d : r.dependList())
                    if (auto o = d.asObjectOf<QXEObject>()) depends.push_back(o);
            object->appendText(text, depends);
        }
        if (failed > 0) return nullptr;
        object->textUpdated(false);
    }
    return object;
}

bool DUZCommonParser::readPageState(const std::shared_ptr<QXEObject>& object, const std::shared_ptr<QXEXMLPage>& def, bool child) {
    if (!def) return true;
    const auto& page = child ? object->child_page() : object->page();
    if (!page) return true;
    std::shared_ptr<DUZPath> QXEXMLPage::*numbers[] = {&QXEXMLPage::startpage, &QXEXMLPage::totalpage, &QXEXMLPage::currentpage,
                                                       &QXEXMLPage::totalitems, &QXEXMLPage::itemperpage};
    std::int64_t values[5];
    for (int i = 0; i < 5; ++i) {
        DUZPath* p = ((*def).*(numbers[i])).get();
        QXEStringResult r = getGroupPathStringValueFromPath(p);
        if (r.notMatch()) return false;
        values[i] = r.integerValue();
    }
    page->startpage = values[0];
    page->setTotalpage(values[1]);
    page->currentpage = values[2];
    page->totalitems = values[3];
    page->itemperpage = values[4];
    if (child) object->child_loadingpage = -1;
    else object->loadingpage = -1;
    auto read = [&](const std::shared_ptr<DUZRequest>& r) {
        bool nm = false;
        return getQXERequestValueFromPath(r, &nm, false);
    };
    page->setNextpage(read(def->nextpage));
    page->setPrevpage(read(def->prevpage));
    page->setAnypage(read(def->anypage));
    page->setReplypage(read(def->replypage));
    page->setPostpage(read(def->postpage));
    page->setDatapage(read(def->datapage));
    for (auto* r : {&page->nextpage(), &page->prevpage(), &page->anypage(), &page->replypage(), &page->postpage(), &page->datapage()})
        if (*r && !(*r)->refURL) (*r)->refURL = object->fromurl();
    return true;
}

void DUZCommonParser::readImages(const std::shared_ptr<QXEXMLObject>& definition, const std::shared_ptr<QXEObject>& object) {
    std::vector<std::shared_ptr<QXEImageItem>> images;
    BBSValue keep = currentNodeValue();
    if (definition->imagesArray)
        for (auto& d : definition->imagesArray->images)
            if (auto item = parserImageObj(d, object)) images.push_back(item);
    setCurrentNodeValue(keep);
    if (definition->imagesWraps)
        for (auto& w : *definition->imagesWraps) {
            if (!w || !w->wrap) continue;
            BBSValue k = currentNodeValue();
            w->wrap->setRunVariables(inVariables().snapshot());
            std::vector<BBSValue> nodes;
            getWrapArrayFromPath(
                *w->wrap,
                [&](const BBSValue& v) {
                    if (v.nodes)
                        for (auto& n : *v.nodes) nodes.push_back(BBSValue::ofNode(n));
                    else if (v.value.isArray())
                        for (auto& x : v.value.asArray()) nodes.push_back(BBSValue::ofValue(x));
                },
                false);
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (auto lv = localVariables()) lv->idx = i;
                BBSValue inner = currentNodeValue();
                setCurrentNodeValue(nodes[i]);
                for (std::size_t k2 = 0; k2 < w->images.size(); ++k2) {
                    auto& d = w->images[k2];
                    for (DUZPath* p : {static_cast<DUZPath*>(d->src.get()), d->desc.get(), static_cast<DUZPath*>(d->referer.get())})
                        if (p) p->wrapIndex = static_cast<std::int64_t>(k2);
                    if (auto item = parserImageObj(d, object)) images.push_back(item);
                    for (DUZPath* p : {static_cast<DUZPath*>(d->src.get()), d->desc.get(), static_cast<DUZPath*>(d->referer.get())})
                        if (p) p->wrapIndex = -1;
                }
                setCurrentNodeValue(inner);
            }
            setCurrentNodeValue(k);
        }
    setCurrentNodeValue(keep);
    if (images.empty()) object->setImages({});
    else object->setImages(std::move(images));
}

std::shared_ptr<QXEImageItem> DUZCommonParser::parserImageObj(const std::shared_ptr<QXEXMLImage>& d, const std::shared_ptr<QXEObject>& object) {
    using namespace duz_common_object_detail;
    if (!d) return nullptr;
    auto item = std::make_shared<QXEImageItem>();
    parserOthers(d->others, object, item);
    auto finish = [&]() -> std::shared_ptr<QXEImageItem> {
        if ((item->src && !item->src->empty()) || (item->video && !item->video->empty()) || item->videoObject) return item;
        return nullptr;
    };
    QXEStringResult src = getGroupPathStringValueFromPath(d->src.get());
    if (src.notMatch()) return finish();
    item->src = src.validString();
    QXEStringResult video = getGroupPathStringValueFromPath(d->video.get());
    if (video.notMatch()) return finish();
    item->video = video.validString();
    QXEStringResult desc = getGroupPathStringValueFromPath(d->desc.get());
    item->desc = desc.notMatch() ? std::nullopt : desc.validString();
    QXEStringResult referer = getGroupPathStringValueFromPath(d->referer.get());
    item->referer = referer.notMatch() ? std::nullopt : referer.validString();
    if ((item->src && !item->src->empty()) || (item->video && !item->video->empty())) {
        pf::Value v = DUZFunction::QXERunValue(pf::Value(d->imagelayout), [&](DUZFunction& f) {
            if (source) f.setSite(source->site());
            f.setBeto(object);
            f.setThisBeto(item);
            f.setRunVariables(inVariables().snapshot());
        });
        if (v.isString()) {
            std::int64_t layout = layoutOf(v.asString());
            if (layout == 9 && (random32() & 3u) == 1u) layout = 3;
            item->imagelayout = layout;
        }
    }
    if (d->videoObject) {
        pf::ObjectPtr keep = d->videoObject->beto();
        auto vo = privateParserOfObject(d->videoObject);
        if (vo && vo->valid()) {
            item->videoObject = vo;
            if (vo->page()) vo->page()->cleanLocalRunVar();
        }
        d->videoObject->setBeto(keep);
    }
    return finish();
}

}  // namespace lunvex
