// The peer: an empty application window and nothing else.
#include <gtkmm.h>

int main(int argc, char** argv) {
    auto app = Gtk::Application::create("app.lunvex.bench.peer", Gio::Application::Flags::NON_UNIQUE);
    app->signal_activate().connect([app] {
        auto* window = new Gtk::ApplicationWindow();
        window->set_default_size(1100, 720);
        app->add_window(*window);
        window->present();
    });
    return app->run(argc, argv);
}
