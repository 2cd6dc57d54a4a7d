#pragma once
// The small application-site document of the in-app news tests, with its
// source addresses pointed at a test server and chosen feature versions.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "app/site/rules/SiteDocument.h"
#include "app/update/QXAppSite.h"

namespace lunvex::update_test {

inline std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

struct AppSiteText {
    std::string base = "http://127.0.0.1:9";
    std::string categoryVersion = "3";
    std::string recommendVersion = "10";
    std::string text() const {
        std::ifstream in(test::sourceDir() / "tests/app/update/fixtures/app_site.xml");
        std::stringstream all;
        all << in.rdbuf();
        std::string s = all.str();
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        s = replacedAll(s, "@BASE@", base);
        s = replacedAll(s, "@CATEGORY@", categoryVersion);
        return replacedAll(s, "@RECOMMEND@", recommendVersion);
    }
    pf::xml::DocumentPtr document() const { return SiteXMLString(text()); }
};

inline std::shared_ptr<QXAppSite> appSiteWith(pf::xml::DocumentPtr doc) {
    auto site = std::make_shared<QXAppSite>();
    site->siteid = "9999999";
    site->in_plugIdentifier = "app_rss";
    site->in_plugType = 10;
    site->siteDoc = std::move(doc);
    return site;
}

}  // namespace lunvex::update_test
