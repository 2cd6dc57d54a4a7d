#pragma once
// The aggregate list screen over a news database of its own (temporary
// LUNVEX_HOME), as the gui tests of that screen show it.
#include <gtkmm.h>
#include <gtkmm/init.h>

#include <string>
#include <vector>

#include "../list/ArticleListTestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/articles/aggregate/RBSAggregateListScreen.h"

namespace lunvex::ui::aggregate_screen_test_support {

using namespace lunvex::ui::article_list_test;
using namespace lunvex::source_manager_test;

// GTK up, and the list order and fitting the screen tests count on.
inline void prepareScreen() {
    gtk_init();
    Gtk::init_gtkmm_internals();
    Settings::set()->setListReverseOrder(true);
    Settings::set()->setAutoSizeToFitTableList(false);
}

// A folder of `members` stored feeds under `urlPrefix`, each with `perFeed`
// articles; their record ids go to `rids`.
inline RBSourceAggregateItemPtr makeFolder(Fixture& fx, const std::string& title, const std::string& urlPrefix,
                                           int members, int perFeed, std::vector<std::int64_t>& rids) {
    for (int i = 0; i < members; ++i) {
        rids.push_back(addFeed(fx.news, urlPrefix + std::to_string(i)));
        addArticles(fx.news, rids.back(), perFeed, perFeed);
    }
    fx.mg->loadDataFromDB(true, false);
    auto folder = fx.mg->createNullSourceAggregateName(title);
    for (auto rid : rids) folder->addSource(fx.mg->getSourceItemFromRSSRId(rid));
    return folder;
}

inline std::shared_ptr<RBSAggregateListScreen> screenOf(const RBSourceAggregateItemPtr& source) {
    pf::Dictionary p;
    p.set("source", pf::Value(std::static_pointer_cast<pf::Object>(source)));
    return std::make_shared<RBSAggregateListScreen>(p);
}

}  // namespace lunvex::ui::aggregate_screen_test_support
