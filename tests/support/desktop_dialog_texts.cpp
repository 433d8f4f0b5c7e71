/*
 * Reads what a desktop toolkit dialog shows, from inside the running process. DesktopDialogTexts
 * walks the toolkit's list of top-level windows and takes the first mapped one of the asked type.
 * FromXServer then fills in its title and outer rectangle, and Collect gathers its visible texts.
 * Each toolkit call is looked up by name with dlsym once, into a function-local static, and a
 * function returns without adding anything when any of its lookups failed. Collect recurses
 * through containers, so the texts come out in widget-tree order.
 */
#include "tests/support/desktop_dialog_texts.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>

namespace testsupport {
namespace {

// The toolkit's calls, found in the running process (the tests do not build
// against its headers).
template <class F>
F Toolkit(const char* name) {
    // RTLD_DEFAULT searches the objects already loaded into the process, so the result is null
    // when the toolkit is not loaded; every caller checks for null before calling.
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

// Only the field order matters here: the cells the toolkit returns are read in place through this
// layout, and none are ever made by this code.
struct ListLink {  // the layout of the toolkit's list cells
    void* data;
    ListLink* next;
    ListLink* prev;
};

// The type name is resolved on each call. A name the toolkit has not registered gives 0, and the
// answer is then false rather than a check against type 0.
bool IsA(void* widget, const char* type) {
    static const auto typeFromName = Toolkit<std::size_t (*)(const char*)>("g_type_from_name");
    static const auto isA = Toolkit<int (*)(void*, std::size_t)>("g_type_check_instance_is_a");
    if (!typeFromName || !isA) return false;
    const std::size_t t = typeFromName(type);
    return t && isA(widget, t);
}

// Depth-first. A widget that is not visible adds nothing, and its children are never visited, so
// texts under a hidden container are skipped too. One widget may add several texts: an entry adds
// its text, then its hint.
void Collect(void* widget, std::vector<std::string>& out) {
    static const auto visible = Toolkit<int (*)(void*)>("gtk_widget_is_visible");
    static const auto labelText = Toolkit<const char* (*)(void*)>("gtk_label_get_text");
    static const auto buttonLabel = Toolkit<const char* (*)(void*)>("gtk_button_get_label");
    static const auto placeholder = Toolkit<const char* (*)(void*)>("gtk_entry_get_placeholder_text");
    static const auto entryText = Toolkit<const char* (*)(void*)>("gtk_entry_get_text");
    static const auto columns = Toolkit<ListLink* (*)(void*)>("gtk_tree_view_get_columns");
    static const auto columnTitle = Toolkit<const char* (*)(void*)>("gtk_tree_view_column_get_title");
    static const auto columnVisible = Toolkit<int (*)(void*)>("gtk_tree_view_column_get_visible");
    static const auto freeList = Toolkit<void (*)(ListLink*)>("g_list_free");
    static const auto forall = Toolkit<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_forall");
    if (!visible || !labelText || !buttonLabel || !placeholder || !entryText || !columns || !columnTitle || !columnVisible ||
        !freeList || !forall || !visible(widget))
        return;
    // Null and empty strings are dropped, so an entry with no text and no hint adds nothing.
    auto add = [&](const char* text) {
        if (text && *text) out.emplace_back(text);
    };
    if (IsA(widget, "GtkLabel")) add(labelText(widget));
    if (IsA(widget, "GtkButton")) add(buttonLabel(widget));
    if (IsA(widget, "GtkEntry")) {
        add(entryText(widget));
        add(placeholder(widget));
    }
    if (IsA(widget, "GtkTreeView")) {
        // The list of columns is freed below, while the columns themselves stay with the view;
        // hidden columns give no title.
        ListLink* all = columns(widget);
        for (ListLink* l = all; l; l = l->next)
            if (columnVisible(l->data)) add(columnTitle(l->data));
        freeList(all);
    }
    // gtk_container_forall also reaches a container's internal children, so the parts a chooser
    // dialog builds for itself are included.
    if (!IsA(widget, "GtkContainer")) return;
    // The lambda captures nothing, so it converts to the plain function pointer the toolkit
    // expects; the vector travels through the data pointer instead.
    forall(widget, [](void* child, void* data) { Collect(child, *static_cast<std::vector<std::string>*>(data)); },
           &out);
}

// The title from the X server, and the rectangle of the window's outermost
// ancestor below the root (the window manager's frame, when there is one).
void FromXServer(void* dialog, DesktopDialogWords& words) {
    static const auto widgetWindow = Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    static const auto xid = Toolkit<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
    // A widget that has no toolkit window yet has no X window to ask, so title and outer stay
    // empty.
    if (!widgetWindow || !xid || !widgetWindow(dialog)) return;
    // This is a connection of its own to the same display, opened and closed here, so the
    // toolkit's own connection is left alone.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    const Window window = xid(widgetWindow(dialog));
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // This asks for up to 1024 32-bit units of the UTF-8 title. With format 8, items counts bytes,
    // so assign copies exactly the title without needing a terminator.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 8)
        words.title.assign(reinterpret_cast<char*>(data), items);
    if (data) XFree(data);
    Window outer = window, root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // The loop climbs parent by parent and stops when the next parent is the root. Under a window
    // manager, the last window below the root is its frame; without one, it is the dialog's own
    // window.
    while (XQueryTree(display, outer, &root, &parent, &children, &count)) {
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        outer = parent;
    }
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, outer, &a))
        words.outer = wxRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
    XCloseDisplay(display);
}

}  // namespace

bool DesktopDialogWords::Has(const std::string& text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

DesktopDialogWords DesktopDialogTexts(const char* gtkType) {
    static const auto list = Toolkit<ListLink* (*)()>("gtk_window_list_toplevels");
    static const auto freeList = Toolkit<void (*)(ListLink*)>("g_list_free");
    static const auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
    DesktopDialogWords words;
    if (!list || !freeList || !mapped) return words;
    ListLink* all = list();
    // The loop condition ends it at the first mapped dialog of the type, so at most one dialog's
    // words are gathered; with none, found stays false and every field is empty.
    for (ListLink* l = all; l && !words.found; l = l->next) {
        if (!IsA(l->data, gtkType) || !mapped(l->data)) continue;
        words.found = true;
        FromXServer(l->data, words);
        Collect(l->data, words.texts);
    }
    freeList(all);
    return words;
}

}  // namespace testsupport
