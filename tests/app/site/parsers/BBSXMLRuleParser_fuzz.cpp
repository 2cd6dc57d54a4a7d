// Any answer bytes: the XML and JSON rule parsers load them or refuse them,
// then search and evaluate paths on whatever they hold; nothing crashes.
#include <cstdint>
#include <string>

#include "app/site/parsers/BBSJSONParser.h"
#include "app/site/parsers/BBSXMLRuleParser.h"
#include "app/site/rules/DUZPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::Data bytes(data, data + size);
    lunvex::BBSXMLRuleParser xml;
    if (xml.setHTMLData(bytes, nullptr)) {
        for (const char* scope : {"self", "root", "doc", "next", "parent"})
            for (const char* xpath : {"//item", "//ywspsm:item", "count(//item)", "(//a)|(//b)", "./", "//atom:entry/title"}) {
                lunvex::DUZPath p;
                p.setXPath(std::string(xpath));
                p.setScope(std::string(scope));
                (void)xml.getGroupPathStringValueFromPath(&p);
                if (auto n = xml.getValueFromPath(p).node) xml.setCurrentNode(n);
            }
    }
    lunvex::BBSJSONParser json;
    if (json.setHTMLData(bytes, nullptr)) {
        for (const char* path : {"/data/list/*/title", "/list/(last)", "/a/(all)", "/list/*/type:video:2/id", "/*", "(/a)|(/b)"}) {
            lunvex::DUZPath p;
            p.setXPath(std::string(path));
            (void)json.getGroupPathStringValueFromPath(&p);
            (void)json.stringForPath(path);
        }
    }
    return 0;
}
