// The date picker's peer: a calendar over an hour and a minute spin button,
// in local time. The model's date is mirrored into the widgets; a change in
// any of them becomes one picked date.
#include <gtk/gtk.h>

#include <cmath>

#include "ui/DatePicker.h"
#include "ui/gtk/FramePeer.h"

namespace pf::ui {

namespace date_picker_peer {

class Peer : public ViewPeer {
public:
    explicit Peer(DatePicker& picker) : picker_(picker) {
        box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
        g_object_ref_sink(box_);
        calendar_ = gtk_calendar_new();
        GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
        gtk_widget_set_halign(row, GTK_ALIGN_CENTER);
        hour_ = gtk_spin_button_new_with_range(0, 23, 1);
        minute_ = gtk_spin_button_new_with_range(0, 59, 1);
        gtk_spin_button_set_wrap(GTK_SPIN_BUTTON(hour_), TRUE);
        gtk_spin_button_set_wrap(GTK_SPIN_BUTTON(minute_), TRUE);
        gtk_box_append(GTK_BOX(row), hour_);
        gtk_box_append(GTK_BOX(row), gtk_label_new(":"));
        gtk_box_append(GTK_BOX(row), minute_);
        time_ = row;
        gtk_box_append(GTK_BOX(box_), calendar_);
        gtk_box_append(GTK_BOX(box_), row);
        g_signal_connect(calendar_, "day-selected", G_CALLBACK(+[](GtkCalendar*, gpointer self) {
                             static_cast<Peer*>(self)->picked();
                         }),
                         this);
        for (GtkWidget* spin : {hour_, minute_})
            g_signal_connect(spin, "value-changed", G_CALLBACK(+[](GtkSpinButton*, gpointer self) {
                                 static_cast<Peer*>(self)->picked();
                             }),
                             this);
        gtk::applyCommon(picker_, box_);
        sync();
    }
    ~Peer() override {
        g_signal_handlers_disconnect_by_data(calendar_, this);
        g_signal_handlers_disconnect_by_data(hour_, this);
        g_signal_handlers_disconnect_by_data(minute_, this);
        if (gtk_widget_get_parent(box_)) gtk_widget_unparent(box_);
        g_object_unref(box_);
    }
    void* widget() override { return box_; }
    void update(ViewChange change) override {
        if (change == ViewChange::Content)
            sync();
        else if (change != ViewChange::Frame && change != ViewChange::Layer)
            gtk::applyCommon(picker_, box_);
    }
    void addChild(View&, std::size_t) override {}
    void removeChild(View&) override {}

private:
    void sync() {
        syncing_ = true;
        GDateTime* t = g_date_time_new_from_unix_local(gint64(std::floor(picker_.date().secondsSince1970)));
        if (t) {
            gtk_calendar_select_day(GTK_CALENDAR(calendar_), t);
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(hour_), g_date_time_get_hour(t));
            gtk_spin_button_set_value(GTK_SPIN_BUTTON(minute_), g_date_time_get_minute(t));
            g_date_time_unref(t);
        }
        gtk_widget_set_visible(calendar_, picker_.mode() != DatePickerMode::Time);
        gtk_widget_set_visible(time_, picker_.mode() != DatePickerMode::Date);
        syncing_ = false;
    }
    void picked() {
        if (syncing_) return;
        GDateTime* day = gtk_calendar_get_date(GTK_CALENDAR(calendar_));
        if (!day) return;
        int hour = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(hour_));
        int minute = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(minute_));
        GDateTime* t = g_date_time_new_local(g_date_time_get_year(day), g_date_time_get_month(day),
                                             g_date_time_get_day_of_month(day), hour, minute, 0);
        g_date_time_unref(day);
        if (!t) return;
        double seconds = double(g_date_time_to_unix(t));
        g_date_time_unref(t);
        picker_.userPicked(Date{seconds});
    }

    DatePicker& picker_;
    GtkWidget* box_;
    GtkWidget* calendar_;
    GtkWidget* hour_;
    GtkWidget* minute_;
    GtkWidget* time_;
    bool syncing_ = false;
};

}  // namespace date_picker_peer

std::unique_ptr<ViewPeer> DatePicker::makePeer() { return std::make_unique<date_picker_peer::Peer>(*this); }

}  // namespace pf::ui
