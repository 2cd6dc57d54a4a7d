#pragma once
// The GTK backend's entry points for the model (pf::ui internal). No GTK
// types: the model calls these only when the application runs on GTK.
#include <string>
#include <vector>

namespace pf::ui {
class Window;
class Application;
class Menu;
class TraitCollection;
}

namespace pf::ui::gtk {

void startApplication(Application& app, const std::string& applicationId, bool nonUnique);
int runApplication(Application& app);
void showWindow(Window& window);
void hideWindow(Window& window);
void setWindowTitle(Window& window);
void showToast(Window& window, const std::string& title, double timeout);
void setDarkAppearance(bool dark);
void addAction(const std::string& name, bool stateful, bool initialState);
void setActionState(const std::string& name, bool state);
void setActionEnabled(const std::string& name, bool enabled);
void setAccelerators(const std::string& name, const std::vector<std::string>& accels);
void setMenuBar(const Menu& menu);
void openURL(const std::string& url);

}  // namespace pf::ui::gtk
