// A window that covers the work area is placed by hand: the toolkit leaves a
// window's position to the window manager unless it is told to move it, and
// takes a window it believes to be at (0, 0) already to need no move; a
// manager may also place a new window by its own rules when it maps it. So
// the place is asked for through GTK itself before the map (which sets the
// "user position" hint that managers honour) and again once the window is
// mapped. The decoration is set just before the map, after the toolkit has
// set its own from the window's style.
#include "platform/ui/desktop_window.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace platform::ui {

namespace {

GtkWindow* GtkOf(wxTopLevelWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    return widget && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// Just before the window is mapped: a border, no title bar, no handles.
void BorderOnly(GtkWidget* widget, gpointer) {
    if (GdkWindow* gdk = gtk_widget_get_window(widget)) gdk_window_set_decorations(gdk, GDK_DECOR_BORDER);
}

struct AreaRequest {
    wxTopLevelWindow* window;
    wxRect area;
};

gboolean PlaceOnceMapped(GtkWidget* widget, GdkEvent*, gpointer data) {
    const AreaRequest request = *static_cast<AreaRequest*>(data);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(PlaceOnceMapped), data);  // frees data
    wxTopLevelWindow* window = request.window;
    const wxRect area = request.area;    // After the events of the map: the manager's own placement is known then.
    window->CallAfter([window, area] { PlaceTopLevel(window, area); });
    return FALSE;
}

}  // namespace

void PlaceTopLevel(wxTopLevelWindow* window, const wxRect& outer) {
    if (!window) return;
    window->SetSize(outer);
    if (GtkWindow* gtk = GtkOf(window)) gtk_window_move(gtk, outer.x, outer.y);
}

wxRect WorkAreaOf(const wxTopLevelWindow* window) {
    const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

void ShowOverWorkArea(wxTopLevelWindow* window) {
    if (!window) return;
    const wxRect area = WorkAreaOf(window);
    GtkWindow* gtk = GtkOf(window);
    if (gtk && !window->IsShown()) {
        g_signal_connect(gtk, "map", G_CALLBACK(BorderOnly), nullptr);
        g_signal_connect_data(gtk, "map-event", G_CALLBACK(PlaceOnceMapped), new AreaRequest{window, area},
                              [](gpointer data, GClosure*) { delete static_cast<AreaRequest*>(data); }, GConnectFlags(0));
    }
    PlaceTopLevel(window, area);
    window->Show();
}

void MakeUnmanagedPopup(wxTopLevelWindow* window) {
    GtkWindow* gtk = GtkOf(window);
    if (!gtk) return;
    gtk_window_set_type_hint(gtk, GDK_WINDOW_TYPE_HINT_POPUP_MENU);
    gtk_window_set_position(gtk, GTK_WIN_POS_NONE);
    gtk_window_set_focus_on_map(gtk, FALSE);
    gtk_window_set_accept_focus(gtk, FALSE);
    // Realized here, so that the toolkit does not hold the first showing back
    // until a window manager tells it the frame's size: no manager frames it.
    GtkWidget* widget = GTK_WIDGET(gtk);
    if (!gtk_widget_get_realized(widget)) gtk_widget_realize(widget);
    if (GdkWindow* gdk = gtk_widget_get_window(widget)) gdk_window_set_override_redirect(gdk, TRUE);
}

void RaiseUnmanagedPopup(wxTopLevelWindow* window) {
    GtkWindow* gtk = GtkOf(window);
    if (!gtk) return;
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(gtk))) gdk_window_raise(gdk);
}

}  // namespace platform::ui
