#pragma once
// DUZCommonParser: turns one downloaded page into engine objects by walking
// a site's definitions: the global definition, then the object's parser
// definition with its outputs, group wraps and wrap lists. The JSON, XML and
// text rule parsers derive from it and only change how the document is
// loaded and how a path is evaluated. A parse runs synchronously on the
// caller's thread, one walk per parser at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/site/parsers/BBSHTMLParser.h"
#include "foundation/xml/XMLNode.h"

namespace lunvex {

class DUZData;
class QXEGroupObject;
class QXEImageItem;
class QXELocalVariables;
class QXEObject;
class QXEOutObject;
class QXEStorage;
class QXEXMLCommonObjects;
class QXEXMLGlobal;
class QXEXMLGroupWrap;
class QXEXMLImage;
class QXEXMLInline;
class QXEXMLObject;
class QXEXMLOthers;
class QXEXMLOutPaths;
class QXEXMLWrapOBJList;
class QXRunVariables;
class QXSite;

class DUZCommonParser : public BBSHTMLParser {
public:
    using CancelBlock = std::function<bool()>;
    using ObjectBlock = std::function<bool(DUZCommonParser&, const std::shared_ptr<QXEObject>&)>;
    // (parser, output, group, always set, finished)
    using GroupBlock = std::function<bool(DUZCommonParser&, const std::shared_ptr<QXEOutObject>&, const std::shared_ptr<QXEGroupObject>&,
                                          bool, bool)>;
    // (parser, outputs finished before, output just finished)
    using OutBlock = std::function<bool(DUZCommonParser&, const std::vector<std::shared_ptr<QXEOutObject>>&,
                                        const std::shared_ptr<QXEOutObject>&)>;
    using CompletionBlock = std::function<void(DUZCommonParser&, const std::vector<std::shared_ptr<QXEOutObject>>&, bool cancelled)>;
    // (group, always set, finished)
    using GroupPartBlock = std::function<void(const std::shared_ptr<QXEGroupObject>&, bool, bool)>;
    using AddObjectBlock = std::function<void(const std::shared_ptr<QXEObject>&)>;
    // A failure a rule met while the page parsed: the parse goes on, the caller hears of it.
    using RuleErrorBlock = std::function<void(const pf::Error&)>;

    DUZCommonParser();
    ~DUZCommonParser() override;

    static std::int64_t ParserTypeValue() { return 0; }
    virtual std::int64_t parserTypeValue() const { return ParserTypeValue(); }

    // A parser of class P for the object's request and the page.
    template <class P>
    static std::shared_ptr<P> ParserWithVObject(const std::shared_ptr<QXEObject>& object, DUZData& data, const pf::xml::DocumentPtr& siteDoc,
                                                const std::shared_ptr<QXSite>& site) {
        auto p = std::make_shared<P>();
        p->initParserWithVObject(object, data, siteDoc, site);
        return p;
    }

    // ---- the walk ----
    void parser(const CancelBlock& cancel, const ObjectBlock& addObject, const GroupBlock& group, const OutBlock& out,
                const CompletionBlock& completion);
    void parser(const CancelBlock& cancel, const GroupBlock& group, const OutBlock& out, const CompletionBlock& completion) {
        parser(cancel, nullptr, group, out, completion);
    }
    std::vector<std::shared_ptr<QXEOutObject>> parserXMLCommonObjects(const std::shared_ptr<QXEXMLCommonObjects>& definition,
                                                                      const AddObjectBlock& addObject);
    // A group object, a list of objects (deeper than 0) or nothing.
    pf::Value parserUnitGroupObject(const std::shared_ptr<QXEXMLGroupWrap>& wrap, const std::optional<std::string>& outName,
                                    std::uint64_t deep, const CancelBlock& cancel, const GroupPartBlock& groupPart,
                                    const AddObjectBlock& addObject);
    std::optional<std::vector<pf::ObjectPtr>> parserWrapObjList(const std::shared_ptr<QXEXMLWrapOBJList>& wrap,
                                                                const std::optional<std::string>& outName, std::uint64_t deep,
                                                                const CancelBlock& cancel, const GroupPartBlock& groupPart,
                                                                const AddObjectBlock& addObject);
    void updateParser(const pf::xml::ElementPtr& element, const std::shared_ptr<QXSite>& site);

    // ---- one object ----
    std::shared_ptr<QXEObject> parserOfObject(const std::shared_ptr<QXEXMLObject>& definition);
    std::shared_ptr<QXEObject> privateParserOfObject(const std::shared_ptr<QXEXMLObject>& definition) { return parserOfObject(definition); }
    std::shared_ptr<QXEImageItem> parserImageObj(const std::shared_ptr<QXEXMLImage>& definition, const std::shared_ptr<QXEObject>& object);
    void parserOthers(const std::optional<std::vector<std::shared_ptr<QXEXMLOthers>>>& others, const std::shared_ptr<QXEObject>& beto,
                      const pf::ObjectPtr& thisBeto);
    bool filterForTitle(const std::optional<std::string>& title);
    const std::vector<std::string>& fadeNames();
    // Where the fade words come from (the site database); none by default.
    static void setFadeWordProvider(std::function<std::vector<std::string>()> provider);

    // ---- inline content ----
    std::optional<std::string> handleInline(const pf::Value& inlineObjects, const yw::HTMLNode& node, bool& handled, bool prepare,
                                            pf::Array& dependList) override;
    std::shared_ptr<QXEObject> parserGroupInline(const std::shared_ptr<QXEXMLInline>& definition);

    // ---- state ----
    std::shared_ptr<QXEObject> vobject;
    std::shared_ptr<QXSite> site;
    std::shared_ptr<QXEStorage> storage;
    std::shared_ptr<QXEXMLGlobal> xmlglobal;
    std::shared_ptr<QXEXMLOutPaths> parserPaths;
    std::optional<std::string> conditionName;
    // Told of every rule failure of a run (regex time-outs, refused inputs) as
    // the run ends; the failures of the last run are also kept here.
    RuleErrorBlock ruleError;
    std::vector<pf::Error> ruleErrors;

    QXRunVariables& inVariables();
    std::shared_ptr<QXELocalVariables> localVariables();
    std::string objName() const;
    std::shared_ptr<QXEStorage> _getSiteStorage();
    void updateSiteStorage(const std::shared_ptr<QXEStorage>& storage);
    std::string getMessage() const { return std::string(); }
    std::string getErrorMessage() const { return std::string(); }

    // The node rule paths start from, in whatever form this parser keeps it.
    virtual BBSValue currentNodeValue() const { return BBSValue::ofNode(currentNode()); }
    virtual void setCurrentNodeValue(const BBSValue& node) { setCurrentNode(node.node); }

    // Sets source, site, final URL, storage and run variables, loads the page and picks the parser definition.
    void initParserWithVObject(const std::shared_ptr<QXEObject>& object, DUZData& data, const pf::xml::DocumentPtr& siteDoc,
                               const std::shared_ptr<QXSite>& site);
    // Loads bytes in a charset; the HTML parser's own loader by default.
    virtual bool loadData(const pf::Data& data, const std::optional<std::string>& charset);

protected:
    void _updateLocalVs();
    // Reports a failure of a rule to the caller with the site and path named.
    void reportRuleError(const std::string& what, const DUZPath* path);

private:
    std::shared_ptr<QXEObject> evaluateObject(const std::shared_ptr<QXEXMLObject>& definition);
    bool readPageState(const std::shared_ptr<QXEObject>& object, const std::shared_ptr<class QXEXMLPage>& page, bool child);
    void readImages(const std::shared_ptr<QXEXMLObject>& definition, const std::shared_ptr<QXEObject>& object);
    std::shared_ptr<QXEObject> objectOf(const std::shared_ptr<QXEXMLObject>& definition, const AddObjectBlock& addObject);
    std::shared_ptr<QXRunVariables> inVariables_;
    std::optional<std::vector<std::string>> fadeNames_;
    bool running_ = false;
};

}  // namespace lunvex
