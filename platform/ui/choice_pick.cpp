#include "platform/ui/choice_pick.h"

#include <map>
#include <memory>

#include <gtk/gtk.h>
#include <wx/choice.h>

// The toolkit's drop-down list is a menu attached to the control; an item of
// it chosen emits "activate" on the item before the control takes it (and
// the control emits "changed" only when the entry differs). One emission hook
// on every menu item's "activate" sees the picks of the registered controls;
// when the entry is still the one shown once the pick has been handled, the
// pick was of that entry and is reported here.

namespace platform::ui {

namespace {

struct Registered {
    wxChoice* choice;
    std::shared_ptr<std::function<void(int)>> onPick;
};

std::map<GtkWidget*, Registered>& Controls() {
    static std::map<GtkWidget*, Registered> controls;
    return controls;
}

gboolean OnItemActivate(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&params[0])) return TRUE;
    auto* item = GTK_WIDGET(g_value_get_object(&params[0]));
    GtkWidget* menu = item ? gtk_widget_get_parent(item) : nullptr;
    if (!menu || !GTK_IS_MENU(menu)) return TRUE;
    GtkWidget* owner = gtk_menu_get_attach_widget(GTK_MENU(menu));
    const auto it = Controls().find(owner);
    if (it == Controls().end()) return TRUE;
    wxChoice* choice = it->second.choice;
    const int shown = choice->GetSelection();
    // Runs after the control has taken the pick; dropped with the control.
    choice->CallAfter([choice, shown, onPick = it->second.onPick] {
        if (shown != wxNOT_FOUND && choice->GetSelection() == shown) (*onPick)(shown);
    });
    return TRUE;  // stay installed
}

void InstallHook() {
    static const bool installed = [] {
        const guint signal = g_signal_lookup("activate", GTK_TYPE_MENU_ITEM);
        if (signal != 0) g_signal_add_emission_hook(signal, 0, OnItemActivate, nullptr, nullptr);
        return true;
    }();
    (void)installed;
}

}  // namespace

void BindEveryPick(wxChoice* choice, std::function<void(int)> onPick) {
    auto shared = std::make_shared<std::function<void(int)>>(std::move(onPick));
    choice->Bind(wxEVT_CHOICE, [shared](wxCommandEvent& e) { (*shared)(e.GetSelection()); });
    GtkWidget* widget = choice->GetHandle();
    if (!widget) return;
    InstallHook();
    Controls()[widget] = Registered{choice, shared};
    choice->Bind(wxEVT_DESTROY, [widget, choice](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == choice) Controls().erase(widget);
        e.Skip();
    });
}

}  // namespace platform::ui
