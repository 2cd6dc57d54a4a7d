// ctest-labels: unit asan
#include "app/site/rules/QXEXMLObject.h"

#include <gtest/gtest.h>

#include "app/site/center/QXSite.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEXMLPage.h"
#include "app/site/rules/SiteDocument.h"

namespace {
namespace qxe_xml_object_test_detail {
struct Doc {
    pf::xml::DocumentPtr doc;
    pf::xml::ElementPtr at(const std::string& xpath) const { return lunvex::elementForXPath(*doc->rootElement(), xpath); }
};
Doc parse(const std::string& body) { return Doc{lunvex::SiteXMLString(lunvex::site_xmlFromContent(body, std::nullopt))}; }

const char* const kObject =
    "<object:topic>"
    "<path name=\"title\" xpath=\"//h1\"/><path:icon xpath=\"//img\"/><authorurl xpath=\"//a\"/><path:authorimg xpath=\"//i\"/>"
    "<path name=\"text\" xpath=\"//p[1]\"/><path name=\"text\" xpath=\"//p[2]\"/>"
    "<request name=\"x\" value=\"http://named.example/\"/><request value=\"http://plain.example/\"/>"
    "<request name=\"child_request\" value=\"http://child.example/\"/>"
    "<page:child_page/><page><totalpage xpath=\"//a\"/><totalpage xpath=\"//b\"/><TotalPage xpath=\"//c\"/>"
    "<request name=\"nextpage\" value=\"http://next.example/\"/><request name=\"NextPage\" value=\"http://no.example/\"/></page>"
    "<image imagelayout=\" 9 \"><src name=\"other\" xpath=\"//x\"/><src xpath=\"//img/@src\"/></image>"
    "<image><object name=\"video\"><path name=\"title\" xpath=\"//v\"/></object></image>"
    "<image/>"
    "<others><scope:THIS><path name=\"a\" xpath=\"//a\"/></scope:THIS><scope:other><path name=\"b\"/></scope:other></others>"
    "<wrap name=\"images\"><image><src xpath=\"//z\"/></image></wrap>"
    "</object:topic>";
}  // namespace qxe_xml_object_test_detail
}  // namespace

TEST(RuleModelObject, FieldsFromTheObjectElement) {
    using namespace qxe_xml_object_test_detail;
    auto d = parse(kObject);
    auto site = std::make_shared<lunvex::QXSite>();
    auto o = lunvex::QXEXMLObject::QXEObjectWithElement(d.at("./object:topic"), site);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->objName.value_or(""), "topic");
    ASSERT_TRUE(o->title && o->icon && o->authorurl && o->authorimg);
    EXPECT_TRUE(o->icon->isUrl);
    EXPECT_TRUE(o->authorimg->isUrl);
    EXPECT_FALSE(o->authorurl->isUrl);
    ASSERT_TRUE(o->text);
    EXPECT_EQ(o->text->size(), 2u);
    ASSERT_TRUE(o->request && o->child_request);
    EXPECT_EQ(o->request->url().value_or(""), "http://plain.example/");
    EXPECT_EQ(o->child_request->url().value_or(""), "http://child.example/");
    ASSERT_TRUE(o->page && o->child_page);
    EXPECT_EQ(o->page->totalpage->xpath().value_or(""), "//b");  // the later one wins; TotalPage is ignored
    ASSERT_TRUE(o->page->nextpage);
    EXPECT_EQ(o->page->nextpage->url().value_or(""), "http://next.example/");
    EXPECT_FALSE(o->child_page->totalpage);
    ASSERT_TRUE(o->imagesArray);
    ASSERT_EQ(o->imagesArray->images.size(), 2u);
    EXPECT_EQ(o->imagesArray->images[0]->src->xpath().value_or(""), "//img/@src");
    EXPECT_EQ(o->imagesArray->images[0]->imagelayoutType(), 9);
    EXPECT_TRUE(o->imagesArray->images[1]->videoObject);
    EXPECT_EQ(o->imagesArray->images[1]->imagelayout, "");
    ASSERT_TRUE(o->others);
    ASSERT_EQ(o->others->size(), 1u);
    EXPECT_EQ((*o->others)[0]->scope, "THIS");
    EXPECT_FALSE(o->imagesWraps);  // only wrap:images children are image wraps
    EXPECT_EQ(o->beto(), o);
    EXPECT_EQ(o->title->beto(), o);
}

TEST(RuleModelObject, ContextAndCopies) {
    using namespace qxe_xml_object_test_detail;
    auto d = parse(kObject);
    auto site = std::make_shared<lunvex::QXSite>();
    auto o = lunvex::QXEXMLObject::QXEObjectWithElement(d.at("./object:topic"), site);
    ASSERT_TRUE(o);
    auto owner = std::make_shared<lunvex::QXSite>();  // any object may own a definition
    o->setBeto(owner);
    EXPECT_EQ(o->title->beto(), owner);
    EXPECT_EQ(o->request->beto(), owner);
    // The video object of an image packet keeps its own beto.
    EXPECT_EQ(o->imagesArray->images[1]->videoObject->beto(), o->imagesArray->images[1]->videoObject);
    o->runVariables().set("keep", pf::Value(1));
    o->setRunVariables(pf::Dictionary{{"k", pf::Value(std::string("v"))}});
    EXPECT_EQ(o->runVariables().get("keep").integerValue(), 1);
    EXPECT_EQ(o->title->runVariables().get("k").asString(), "v");

    auto c = std::static_pointer_cast<lunvex::QXEXMLObject>(o->copyNode());
    EXPECT_EQ(c->beto(), owner);
    EXPECT_FALSE(c->site());
    EXPECT_EQ(c->runVariables().get("k").asString(), "v");
    EXPECT_NE(c->title, o->title);              // single nodes are copied
    EXPECT_EQ((*c->text)[0], (*o->text)[0]);    // lists share their elements
    EXPECT_NE(c->request, o->request);
}

TEST(RuleModelOutputs, ParserDefinitionsGroupsAndOutputs) {
    using namespace qxe_xml_object_test_detail;
    auto d = parse(
        "<parsers:inline value=\"richtext\">"
        "<condition xpath=\"//img\"><out:List><group name=\"g\"><object name=\"item\"/></group><group><title/></group></out:List></condition>"
        "<condition xpath=\"//video\"><out/></condition>"
        "<condition xpath=\"//x\"><group><object/></group></condition>"
        "</parsers:inline>"
        "<parsers:global><json><condition xpath=\"//a\"><out/></condition></json></parsers:global>"
        "<holder><wrap name=\"list\" xpath=\"//li\"><text/></wrap>"
        "<group><wrap xpath=\"//w\"/></group></holder>");
    auto site = std::make_shared<lunvex::QXSite>();
    auto in = lunvex::QXEXMLInline::QXEObjectWithElement(d.at("./parsers:inline"), site);
    ASSERT_TRUE(in);
    ASSERT_EQ(in->xmlOuts.size(), 2u);  // a condition with only groups gives no output
    EXPECT_EQ(in->value.value_or(""), "richtext");
    auto& out = in->xmlOuts[0]->xmlOuts[0];
    EXPECT_EQ(out->outName.value_or(""), "list");
    ASSERT_TRUE(out->outGroups);
    ASSERT_EQ(out->outGroups->size(), 1u);
    auto& g = (*out->outGroups)[0];
    EXPECT_TRUE(g->isSingleObj());
    EXPECT_TRUE(g->valid());
    EXPECT_FALSE(g->isGroupObj());
    EXPECT_EQ(g->outName.value_or(""), "list");
    EXPECT_EQ(in->xmlOuts[1]->xmlOuts[0]->outName.value_or(""), "out");

    auto images = in->getPrepareCheckConditionXPaths([](const std::string& x) { return x == "//img"; });
    ASSERT_TRUE(images);
    EXPECT_EQ(images->xmlOuts.size(), 1u);
    EXPECT_FALSE(images->site());
    EXPECT_FALSE(in->getPrepareCheckConditionXPaths([](const std::string&) { return false; }));
    EXPECT_TRUE(in->prepareCheckConditionXPaths([](const std::string& x) { return x == "//video"; }));
    auto other = std::static_pointer_cast<lunvex::QXEXMLInline>(in->copyNode());
    in->appendInline(other);
    EXPECT_EQ(in->xmlOuts.size(), 4u);
    EXPECT_EQ(other->xmlOuts.size(), 2u);

    auto global = lunvex::QXEXMLGlobal::QXEObjectWithElement(lunvex::getGlobalElement(*d.doc, 1), site);
    ASSERT_TRUE(global);
    EXPECT_EQ(global->name.value_or(""), "json");

    auto wrap = lunvex::QXEXMLWrapOBJList::QXEObjectWithElement(d.at("./holder/wrap"), site);
    ASSERT_TRUE(wrap);
    EXPECT_TRUE(wrap->outObjectList.empty());
    auto array = lunvex::QXEXMLGroupWrap::QXEObjectWithElement(d.at("./holder/group"), site);
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->isArrayObj());
}
