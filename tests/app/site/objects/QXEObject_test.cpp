// ctest-labels: unit asan
#include "app/site/objects/QXEObject.h"

#include <gtest/gtest.h>

#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/archive/KeyedArchiver.h"

namespace {
namespace qxe_object_test_detail {
std::shared_ptr<lunvex::QXEImageItem> image(const std::string& src, const std::string& desc = "") {
    auto i = std::make_shared<lunvex::QXEImageItem>();
    i->src = src;
    if (!desc.empty()) i->desc = desc;
    return i;
}
lunvex::QXEObjectPtr filled() {
    auto o = lunvex::QXEObject::initWithName("topic");
    o->set_oid(pf::Value("42"));
    o->set_title(pf::Value("Title"));
    o->set_icon(pf::Value("http://a.example/i.png"));
    o->set_status(pf::Value("serial"));
    o->set_parenttitle(pf::Value("Parent"));
    o->set_suboid(pf::Value("7"));
    o->set_ctype(pf::Value("3"));
    return o;
}
}  // namespace qxe_object_test_detail
}  // namespace

TEST(EngineObjectRegistry, FirstRegistrationWinsAndCommonTypeAnswersForAll) {
    auto& center = lunvex::DUZCenter::Center();
    center.registerPlugObjClass([] { return std::make_shared<lunvex::QXEStorage>(); }, "reply", 0);
    auto reply = center.plugObjClassForObjName("reply", 0, false);
    ASSERT_TRUE(std::dynamic_pointer_cast<lunvex::QXEReply>(reply));
    EXPECT_EQ(reply->objName(), "reply");
    auto video = center.plugObjClassForObjName("video", 0, false);
    ASSERT_TRUE(std::dynamic_pointer_cast<lunvex::QXEVideo>(video));
    EXPECT_EQ(video->siteType(), 99u);
    auto plain = center.plugObjClassForObjName("nosuch", 4, true);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->className(), "QXEObject");
    EXPECT_EQ(plain->objName(), "nosuch");
    EXPECT_EQ(plain->siteType(), 4u);
    EXPECT_FALSE(center.plugObjClassForObjName("nosuch", 4, false));
    EXPECT_FALSE(center.plugObjClassForObjName("", 0, true));
    EXPECT_TRUE(std::dynamic_pointer_cast<lunvex::QXENewsPatchItem>(center.plugObjClassForObjName("item", 20, false)));
}

TEST(EngineObjectFields, GuardedSettersNeverClear) {
    auto o = lunvex::QXEObject::initWithName("");
    EXPECT_EQ(o->objName(), "base");
    o->set_title(pf::Value("A"));
    o->set_title(pf::Value(""));
    o->set_title(pf::Value());
    o->set_title(pf::Value(5));
    EXPECT_EQ(o->title(), "A");
    o->set_title(pf::Value("B"));
    EXPECT_EQ(o->title(), "B");
    o->setAccess("3");
    o->setAccess(std::nullopt);
    EXPECT_FALSE(o->access());
    EXPECT_FALSE(o->valid());
    o->set_oid(pf::Value("1"));
    EXPECT_TRUE(o->valid());
}

TEST(EngineObjectFields, EqualityIsOneSidedAcrossClasses) {
    auto plain = lunvex::QXEObject::initWithName("");
    auto storage = std::make_shared<lunvex::QXEStorage>();
    plain->set_oid(pf::Value("9"));
    storage->set_oid(pf::Value("9"));
    EXPECT_TRUE(plain->isEqual(*storage));
    EXPECT_FALSE(storage->isEqual(*plain));
    auto a = lunvex::QXEObject::initWithName("");
    auto b = lunvex::QXEObject::initWithName("");
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_TRUE(a->isEqual(*a));
}

TEST(EngineObjectMerge, KeepsTheIconCountsImagesOnceAndIsIdempotent) {
    using namespace qxe_object_test_detail;
    auto kept = filled();
    kept->addImage(image("http://a.example/1.png", "old"));
    auto fresh = filled();
    fresh->setPlainField("icon", std::string("http://b.example/other.png"));
    fresh->setPlainField("title", std::string("New title"));
    fresh->images() = {image("http://a.example/1.png", "new"), image("http://a.example/2.png"), image("http://a.example/3.png")};
    fresh->others().set("n", pf::Value(5));
    fresh->others().set("s", pf::Value("x"));
    EXPECT_EQ(kept->updateFromObject(fresh, true), 3);  // title, others "s", images once
    EXPECT_EQ(kept->icon(), "http://a.example/i.png");
    EXPECT_EQ(kept->title(), "New title");
    EXPECT_EQ(kept->images().size(), 3u);
    EXPECT_EQ(kept->images()[0]->desc, "new");
    EXPECT_FALSE(kept->others().contains("n"));
    EXPECT_EQ(kept->updateFromObjectOthers(fresh->others()), 1);
    EXPECT_EQ(kept->updateFromObject(fresh, true), 0);
    EXPECT_EQ(kept->updateFromObject(kept, true), 0);
    EXPECT_EQ(kept->updateFromObject(lunvex::QXEObject::initWithName(""), true), 0);
}

TEST(EngineObjectMerge, InlineGroupsAndPagingWithBackReferences) {
    using namespace qxe_object_test_detail;
    auto kept = filled();
    auto fresh = filled();
    auto emoji = std::make_shared<lunvex::QXERichEmoji>();
    emoji->set_oid(pf::Value("e1"));
    auto emoji2 = std::make_shared<lunvex::QXERichEmoji>();
    emoji2->set_oid(pf::Value("e2"));
    fresh->inlineObjectMaps().set("emoji", pf::Value(pf::Dictionary{{"e1", pf::Value(emoji)}, {"e2", pf::Value(emoji2)}}));
    fresh->page()->currentpage = 3;
    fresh->page()->setNextpage(lunvex::DUZRequest::requestFromUrl(std::string("http://a.example/p4"), std::nullopt, nullptr));
    EXPECT_EQ(kept->updateFromObject(fresh, true), 2 + 2);  // two inline objects, current page, next page
    ASSERT_TRUE(kept->page()->nextpage());
    EXPECT_EQ(kept->page()->nextpage()->beto().get(), kept.get());
    EXPECT_EQ(kept->currentpage(), 3);
}

TEST(EngineObjectPaging, TotalPageDerivesAndStays) {
    lunvex::QXEObjectPage p;
    EXPECT_EQ(p.totalpage(), -1);
    EXPECT_EQ(p.pv_startpage(), 1);
    EXPECT_FALSE(p.haveNextAnyPage());
    lunvex::QXEObjectPage q;
    q.totalitems = 45;
    q.itemperpage = 20;
    EXPECT_EQ(q.totalpage(), 3);
    q.totalitems = 100;
    EXPECT_EQ(q.totalpage(), 3);
    q.setTotalpage(-1);
    EXPECT_EQ(q.totalpage(), 5);
    lunvex::QXEObjectPage r;
    r.totalitems = 20;
    r.itemperpage = 20;
    EXPECT_EQ(r.totalpage(), 1);
    struct Case {
        std::int64_t start, total, current;
        bool next;
    };
    for (const Case& c : {Case{0, 5, 3, true}, Case{0, 5, 4, false}, Case{1, 5, 4, true}, Case{1, 5, 5, false}}) {
        lunvex::QXEObjectPage s;
        s.setAnypage(lunvex::DUZRequest::requestFromUrl(std::string("http://a.example/p"), std::nullopt, nullptr));
        s.startpage = c.start;
        s.setTotalpage(c.total);
        s.currentpage = c.current;
        EXPECT_EQ(s.haveNextAnyPage(), c.next) << c.start << " " << c.current;
    }
}

TEST(EngineObjectArchive, RegisteredSubclassRoundTripsAndUnknownClassIsRefused) {
    using namespace qxe_object_test_detail;
    auto channel = std::make_shared<lunvex::QXETitleChannel>();
    channel->set_oid(pf::Value("c1"));
    channel->set_status(pf::Value("done"));
    channel->set_parenttitle(pf::Value("P"));
    channel->set_suboid(pf::Value("s"));
    channel->set_ctype(pf::Value("2"));
    channel->setPlainField("orignalurl", std::string("http://o.example/"));
    channel->userInfo().set("u", pf::Value(1));
    channel->addImage(image("http://a.example/1.png"));
    channel->setRequest(lunvex::DUZRequest::requestFromUrl(std::string("http://a.example/c"), std::nullopt, nullptr));
    std::optional<pf::Error> error;
    pf::Data data = lunvex::archiveEngineObject(channel, &error);
    ASSERT_FALSE(data.empty()) << (error ? error->localizedDescription() : "");
    auto back = lunvex::unarchiveEngineObject(data, &error).asObjectOf<lunvex::QXETitleChannel>();
    ASSERT_TRUE(back) << (error ? error->localizedDescription() : "");
    EXPECT_EQ(back->status(), "done");
    EXPECT_EQ(back->parenttitle(), "P");
    EXPECT_EQ(back->suboid(), "s");
    EXPECT_EQ(back->ctype(), "2");
    EXPECT_EQ(back->orignalurl(), "http://o.example/");
    EXPECT_TRUE(back->userInfo().empty());
    EXPECT_TRUE(back->others().empty());
    ASSERT_EQ(back->images().size(), 1u);
    ASSERT_TRUE(back->request());
    EXPECT_EQ(back->request()->beto().get(), back.get());

    // The same archive under a class name nobody registered.
    class Stranger : public lunvex::QXEObject {
    public:
        std::string className() const override { return "QXEStranger"; }
    };
    auto stranger = std::make_shared<Stranger>();
    stranger->set_oid(pf::Value("x"));
    pf::Data strange = pf::KeyedArchiver::archivedData(pf::Value(pf::ObjectPtr(stranger)));
    ASSERT_FALSE(strange.empty());
    error.reset();
    EXPECT_TRUE(lunvex::unarchiveEngineObject(strange, &error).isNull());
    EXPECT_TRUE(error);
}

TEST(EngineObjectCopy, CopyDropsOriginalURLAndHasItsOwnRequests) {
    using namespace qxe_object_test_detail;
    auto o = filled();
    o->setPlainField("orignalurl", std::string("http://o.example/"));
    o->setRequest(lunvex::DUZRequest::requestFromUrl(std::string("http://a.example/c"), std::nullopt, nullptr));
    auto c = o->copyObject();
    EXPECT_FALSE(c->orignalurl());
    ASSERT_TRUE(c->request());
    EXPECT_NE(c->request(), o->request());
    EXPECT_TRUE(c->request()->isEqual(*o->request()));
    EXPECT_EQ(c->request()->beto().get(), c.get());
    EXPECT_EQ(c->title(), "Title");
}

TEST(EngineObjectText, AppendTextAndDepends) {
    auto o = lunvex::QXEObject::initWithName("");
    auto e = std::make_shared<lunvex::QXERichEmoji>();
    e->set_oid(pf::Value("e"));
    o->appendText(std::string(""), {e});
    EXPECT_FALSE(o->text());
    o->appendText(std::string("Hello"), {e});
    EXPECT_EQ(o->text(), "Hello");
    EXPECT_EQ(o->textMap().size(), 1u);
    auto e2 = std::make_shared<lunvex::QXERichEmoji>();
    e2->set_oid(pf::Value("e"));
    e2->set_title(pf::Value("smile"));
    o->appendText(std::string("world"), {e2});
    EXPECT_EQ(o->textMap().get("e").asObjectOf<lunvex::QXEObject>()->title(), "smile");
    EXPECT_EQ(o->textMap().get("e").asObjectOf<lunvex::QXEObject>().get(), e.get());
}
