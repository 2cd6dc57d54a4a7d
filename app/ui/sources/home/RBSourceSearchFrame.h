#pragma once
// The frame the searchable source lists share: a bar with the list's heading
// and a search toggle, the search bar with its two scope buttons, the list's
// stack under a toast overlay. Main thread only.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Gtk {
class Box;
class SearchBar;
class SearchEntry;
class Stack;
class ToggleButton;
class Widget;
}  // namespace Gtk

namespace lunvex::ui {

class RBSearchScopeView;

// Makes the search bar around a new entry, with the scope buttons tied to
// scope both ways; scopeChosen hears the index the scope moved to. The
// first button starts active until scope selects one.
void RBBuildScopedSearchBar(RBSearchScopeView& scope, const std::vector<std::string>& titles, long selected,
                            std::function<void(long)> scopeChosen, Gtk::SearchBar*& bar, Gtk::SearchEntry*& entry,
                            Gtk::ToggleButton* (&scopes)[2]);
// The list's bar: the heading, before, the search toggle (bound to the
// search bar's mode), after.
Gtk::Box* RBMakeSearchListBar(const std::string& heading, Gtk::SearchBar& searchBar,
                              const std::vector<Gtk::Widget*>& before, const std::vector<Gtk::Widget*>& after);
// The screen's widget, named name: bar, search bar and stack in a column
// under the toast overlay (handed back in overlay); typing goes to the
// search bar.
std::unique_ptr<Gtk::Box> RBMakeSearchListFrame(const std::string& name, Gtk::Box& bar, Gtk::SearchBar& searchBar,
                                                Gtk::Stack& stack, GtkWidget*& overlay);
// The screen's keys, on its widget: each trigger runs its action (one that
// answers false lets the key go on), then "<Primary>f" opens the search.
void RBAddSearchListKeys(Gtk::Widget& outer, Gtk::SearchBar& searchBar, Gtk::SearchEntry& entry,
                         const std::vector<std::pair<std::string, std::function<bool()>>>& keys);

}  // namespace lunvex::ui
