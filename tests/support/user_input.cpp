/*
 * Drives the interface the way a person would, for window tests. It moves the pointer, clicks and
 * types through wxUIActionSimulator or directly through the XTest extension. It reaches into the
 * toolkit's own dialogs by calling toolkit functions looked up by name in the running process.
 * Most actions are followed by DeliverEvents, which pumps the active event loop (or one of its
 * own) for a set time so results arrive before the test looks. XInputScript runs steps from a
 * timer, so input can still be sent while a modal loop blocks the test, and ModalDialogDriver
 * builds a two-step script on it to act on a dialog and then wait for it to close.
 */
#include "tests/support/user_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "tests/support/x_window_state.h"

namespace testsupport {

namespace {

// The toolkit asked as a window manager would ask it, through its own call
// (found in the running process): the test X server runs no window manager.
void CallToolkit(const char* function, wxWindow* topLevel) {
    using Call = void (*)(void*);
    // A function missing from the process is skipped without error. Events are delivered either
    // way, so a change the call causes, such as a focus change, has arrived before the caller goes
    // on.
    if (auto call = reinterpret_cast<Call>(::dlsym(RTLD_DEFAULT, function))) call(topLevel->GetHandle());
    DeliverEvents(150);
}

// The toolkit's shown top-level windows of a type, through its own calls.
struct ListLink {  // the layout of the toolkit's list cells
    void* data;
    ListLink* next;
    ListLink* prev;
};

template <class F>
F Toolkit(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

// Returns every mapped top-level of the type, in the toolkit's list order. It is empty when a call
// is missing or the type name is unknown (0). Only the list is freed, not the windows, so the
// pointers hold only while those dialogs stay open.
std::vector<void*> ShownDesktopDialogs(const char* gtkType) {
    static const auto list = Toolkit<ListLink* (*)()>("gtk_window_list_toplevels");
    static const auto freeList = Toolkit<void (*)(ListLink*)>("g_list_free");
    static const auto typeFromName = Toolkit<std::size_t (*)(const char*)>("g_type_from_name");
    static const auto isA = Toolkit<int (*)(void*, std::size_t)>("g_type_check_instance_is_a");
    static const auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
    std::vector<void*> found;
    if (!list || !freeList || !typeFromName || !isA || !mapped) return found;
    const std::size_t type = typeFromName(gtkType);
    if (!type) return found;
    ListLink* all = list();
    for (ListLink* l = all; l; l = l->next)
        if (isA(l->data, type) && mapped(l->data)) found.push_back(l->data);
    freeList(all);
    return found;
}

}  // namespace

// Raises the first shown dialog of the type and puts the pointer at its middle, so key and pointer
// input both go to it. Origin is the top-left corner on screen and the allocated size gives the
// centre: a dialog at 100,50 of size 600x400 gets the pointer at 400,250. Returns false when
// nothing is shown or the dialog has no toolkit window yet.
bool FocusDesktopDialog(const char* gtkType) {
    static const auto present = Toolkit<void (*)(void*)>("gtk_window_present");
    static const auto widgetWindow = Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    static const auto origin = Toolkit<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    static const auto width = Toolkit<int (*)(void*)>("gtk_widget_get_allocated_width");
    static const auto height = Toolkit<int (*)(void*)>("gtk_widget_get_allocated_height");
    const std::vector<void*> shown = ShownDesktopDialogs(gtkType);
    if (shown.empty() || !present || !widgetWindow || !origin || !width || !height) return false;
    void* dialog = shown.front();
    void* gdk = widgetWindow(dialog);
    int x = 0, y = 0;
    if (!gdk) return false;
    origin(gdk, &x, &y);
    present(dialog);
    wxUIActionSimulator sim;
    sim.MouseMove(x + width(dialog) / 2, y + height(dialog) / 2);
    return true;
}

bool DesktopDialogShown(const char* gtkType) { return !ShownDesktopDialogs(gtkType).empty(); }

// Returns the index of the first bar entry whose toolkit menu is mapped, that is, whose drop-down
// is open, or -1. If highlighted is given, it is reset to -1 first. It is then set to the position
// of the item the toolkit reports as selected, found by comparing each wx item's toolkit widget
// with it.
int DesktopDropDownShown(wxMenuBar* bar, int* highlighted) {
    static const auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
    static const auto selected = Toolkit<void* (*)(void*)>("gtk_menu_shell_get_selected_item");
    if (highlighted) *highlighted = -1;
    if (!bar || !mapped || !selected) return -1;
    for (std::size_t entry = 0; entry < bar->GetMenuCount(); ++entry) {
        wxMenu* menu = bar->GetMenu(entry);
        if (!menu || !menu->m_menu || !mapped(menu->m_menu)) continue;
        if (highlighted) {
            void* item = selected(menu->m_menu);
            for (std::size_t i = 0; item && i < menu->GetMenuItemCount(); ++i)
                if (menu->FindItemByPosition(i)->GetMenuItem() == item) *highlighted = static_cast<int>(i);
        }
        return static_cast<int>(entry);
    }
    return -1;
}

void CancelDesktopDialogs(const char* gtkType) {
    static const auto respond = Toolkit<void (*)(void*, int)>("gtk_dialog_response");
    constexpr int kResponseCancel = -6;
    if (!respond) return;
    // Every shown dialog of the type is answered, not just the first.
    for (void* dialog : ShownDesktopDialogs(gtkType)) respond(dialog, kResponseCancel);
}

namespace {

// The layout of the toolkit's tree iterator.
struct TreeIter {
    // The layout matches the toolkit's iterator, so one can live on the stack and be filled in by
    // the model's calls.
    int stamp;
    void* data[3];
};

// Calls `visit` (view, model, row) for every row of every tree view inside
// `widget`, until it returns true; whether one did.
using RowVisit = std::function<bool(void* view, void* model, TreeIter* row)>;
// Depth-first over the widget tree: a tree view's rows are visited before its children. Once a
// visit returns true, no later row or widget is visited, because the found flag in Walk makes the
// remaining forall callbacks return at once.
bool VisitTreeRows(void* widget, const RowVisit& visit) {
    static const auto typeFromName = Toolkit<std::size_t (*)(const char*)>("g_type_from_name");
    static const auto isA = Toolkit<int (*)(void*, std::size_t)>("g_type_check_instance_is_a");
    static const auto forall = Toolkit<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_forall");
    static const auto viewModel = Toolkit<void* (*)(void*)>("gtk_tree_view_get_model");
    static const auto first = Toolkit<int (*)(void*, TreeIter*)>("gtk_tree_model_get_iter_first");
    static const auto next = Toolkit<int (*)(void*, TreeIter*)>("gtk_tree_model_iter_next");
    if (!typeFromName || !isA || !forall || !viewModel || !first || !next) return false;
    if (isA(widget, typeFromName("GtkTreeView"))) {
        void* model = viewModel(widget);
        TreeIter it{};
        // A model with no rows makes the first call return false, so visit is never called for it.
        if (model && first(model, &it)) do {
                if (visit(widget, model, &it)) return true;
            } while (next(model, &it));
    }
    if (!isA(widget, typeFromName("GtkContainer"))) return false;
    struct Walk {
        const RowVisit* visit;
        bool found;
    } walk{&visit, false};
    // The lambda captures nothing, so it converts to the plain callback; the visitor and the found
    // flag travel through the data pointer.
    forall(widget, [](void* child, void* data) {
        auto* w = static_cast<Walk*>(data);
        if (!w->found) w->found = VisitTreeRows(child, *w->visit);
    }, &walk);
    return walk.found;
}

// The texts of a row (its text columns).
std::vector<std::string> RowTexts(void* model, TreeIter* row) {
    // Only string-typed columns are read. gtk_tree_model_get hands back a copy, which is freed
    // with g_free once copied, and the -1 ends its list of column and pointer pairs. A null cell
    // adds nothing, so the result can be shorter than the number of string columns.
    static const auto columns = Toolkit<int (*)(void*)>("gtk_tree_model_get_n_columns");
    static const auto columnType = Toolkit<std::size_t (*)(void*, int)>("gtk_tree_model_get_column_type");
    static const auto get = Toolkit<void (*)(void*, TreeIter*, ...)>("gtk_tree_model_get");
    static const auto release = Toolkit<void (*)(void*)>("g_free");
    std::vector<std::string> out;
    if (!columns || !columnType || !get || !release) return out;
    constexpr std::size_t kStringType = 16 << 2;  // G_TYPE_STRING
    for (int c = 0; c < columns(model); ++c) {
        if (columnType(model, c) != kStringType) continue;
        char* text = nullptr;
        get(model, row, c, &text, -1);
        if (text) out.emplace_back(text);
        release(text);
    }
    return out;
}

}  // namespace

// Collects every string cell of every row in every shown file chooser, in visit order; the visitor
// always returns false, so no row ends the walk.
std::vector<std::string> DesktopChooserTexts() {
    std::vector<std::string> out;
    for (void* dialog : ShownDesktopDialogs("GtkFileChooserDialog"))
        VisitTreeRows(dialog, [&](void*, void* model, TreeIter* row) {
            for (std::string& t : RowTexts(model, row)) out.push_back(std::move(t));
            return false;
        });
    return out;
}

// Finds the first row in a shown file chooser with a string cell equal to text. It writes the
// screen point at the middle of that row's first-column cell and returns true; screen is written
// only then. The cell area is in the view's bin window, so it is converted to view widget
// coordinates, then to top-level coordinates, then offset by the top-level's screen origin.
bool DesktopChooserRowAt(const std::string& text, wxPoint* screen) {
    static const auto pathOf = Toolkit<void* (*)(void*, TreeIter*)>("gtk_tree_model_get_path");
    static const auto freePath = Toolkit<void (*)(void*)>("gtk_tree_path_free");
    static const auto column = Toolkit<void* (*)(void*, int)>("gtk_tree_view_get_column");
    static const auto cellArea = Toolkit<void (*)(void*, void*, void*, int*)>("gtk_tree_view_get_cell_area");
    static const auto binToWidget =
        Toolkit<void (*)(void*, int, int, int*, int*)>("gtk_tree_view_convert_bin_window_to_widget_coords");
    static const auto toplevel = Toolkit<void* (*)(void*)>("gtk_widget_get_toplevel");
    static const auto translate = Toolkit<int (*)(void*, void*, int, int, int*, int*)>("gtk_widget_translate_coordinates");
    static const auto widgetWindow = Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    static const auto origin = Toolkit<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    if (!pathOf || !freePath || !column || !cellArea || !binToWidget || !toplevel || !translate || !widgetWindow ||
        !origin)
        return false;
    for (void* dialog : ShownDesktopDialogs("GtkFileChooserDialog")) {
        const bool found = VisitTreeRows(dialog, [&](void* view, void* model, TreeIter* row) {
            const auto texts = RowTexts(model, row);
            if (std::find(texts.begin(), texts.end(), text) == texts.end()) return false;
            void* path = pathOf(model, row);
            int area[4] = {0, 0, 0, 0};  // x, y, width, height in the view's bin window
            cellArea(view, path, column(view, 0), area);
            freePath(path);
            int wx = 0, wy = 0, tx = 0, ty = 0, ox = 0, oy = 0;
            binToWidget(view, area[0] + area[2] / 2, area[1] + area[3] / 2, &wx, &wy);
            void* top = toplevel(view);
            void* gdk = widgetWindow(top);
            // Returning false here lets the walk go on to later rows, which may hold the same
            // text.
            if (!gdk || !translate(view, top, wx, wy, &tx, &ty)) return false;
            origin(gdk, &ox, &oy);
            *screen = wxPoint(ox + tx, oy + ty);
            return true;
        });
        if (found) return true;
    }
    return false;
}

wxRect DesktopDialogRect(const char* gtkType) {
    static const auto widgetWindow = Toolkit<void* (*)(void*)>("gtk_widget_get_window");
    static const auto origin = Toolkit<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    static const auto width = Toolkit<int (*)(void*)>("gtk_widget_get_allocated_width");
    static const auto height = Toolkit<int (*)(void*)>("gtk_widget_get_allocated_height");
    const std::vector<void*> shown = ShownDesktopDialogs(gtkType);
    if (shown.empty() || !widgetWindow || !origin || !width || !height) return {};
    void* gdk = widgetWindow(shown.front());
    if (!gdk) return {};
    int x = 0, y = 0;
    origin(gdk, &x, &y);
    return wxRect(x, y, width(shown.front()), height(shown.front()));
}

// wxUIActionSimulator moves the real pointer, so the client point is taken to screen coordinates
// first. No events are pumped here; the caller decides when.
void XPointTo(wxWindow* window, const wxPoint& client) {
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(client));
}

void XPointTo(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    XPointTo(window, wxPoint(size.x / 2, size.y / 2));
}

// This clicks wherever the pointer is now, so a pointer move belongs before it.
void XLeftClick() {
    wxUIActionSimulator sim;
    sim.MouseClick();
}

void XKey(int key_code, int modifiers) {
    wxUIActionSimulator sim;
    sim.Char(key_code, modifiers);
}

// The move and both button events go directly through XTest on a connection of their own, synced
// so the server has them before the connection closes. button is an X button number, with 1 being
// the left one.
void XClickAtScreen(const wxPoint& screen, int button) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
    XSync(display, False);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

void XMovePointer(const wxPoint& screen) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

// Turns a wx key code into an X key symbol: the named keys in the switch, F1 to F12, letters and
// digits. An upper-case letter becomes the lower-case symbol with Shift added, so 'Q' presses
// Shift and q. Any other key sends no event at all.
void XPressKey(int key, int modifiers) {
    KeySym sym = NoSymbol;
    switch (key) {
        case WXK_ESCAPE: sym = XK_Escape; break;
        case WXK_RETURN: sym = XK_Return; break;
        case WXK_UP: sym = XK_Up; break;
        case WXK_DOWN: sym = XK_Down; break;
        case WXK_LEFT: sym = XK_Left; break;
        case WXK_RIGHT: sym = XK_Right; break;
        case WXK_HOME: sym = XK_Home; break;
        case WXK_END: sym = XK_End; break;
        case WXK_TAB: sym = XK_Tab; break;
        case WXK_SPACE: sym = XK_space; break;
        default:
            if (key >= WXK_F1 && key <= WXK_F12) sym = XK_F1 + (key - WXK_F1);
            else if (key >= 'a' && key <= 'z') sym = XK_a + (key - 'a');
            else if (key >= 'A' && key <= 'Z') sym = XK_a + (key - 'A'), modifiers |= wxMOD_SHIFT;
            else if (key >= '0' && key <= '9') sym = XK_0 + (key - '0');
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display || sym == NoSymbol) {
        if (display) XCloseDisplay(display);
        return;
    }
    // Modifiers go down in the order Control, Alt, Shift before the key, and come up in reverse
    // order after it.
    std::vector<KeyCode> held;
    if (modifiers & wxMOD_CONTROL) held.push_back(XKeysymToKeycode(display, XK_Control_L));
    if (modifiers & wxMOD_ALT) held.push_back(XKeysymToKeycode(display, XK_Alt_L));
    if (modifiers & wxMOD_SHIFT) held.push_back(XKeysymToKeycode(display, XK_Shift_L));
    for (KeyCode c : held) XTestFakeKeyEvent(display, c, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, sym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    for (auto c = held.rbegin(); c != held.rend(); ++c) XTestFakeKeyEvent(display, *c, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

void XType(const char* text) {
    wxUIActionSimulator sim;
    sim.Text(text);
}

// Types characters the keyboard map may not hold. It borrows a spare keycode, maps it to each
// character's symbol in turn, and presses and releases it. With no spare code, nothing is typed.
// At the end the code is mapped back to no symbol.
void XTypeAny(const wxString& text) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    int spare = 0;
    // Searching down from the highest code, the first code whose symbol columns are all NoSymbol
    // is taken. A null map skips the search and leaves spare at 0.
    for (int code = last; code >= first && map && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i) empty = empty && map[(code - first) * perCode + i] == NoSymbol;
        if (empty) spare = code;
    }
    if (map) XFree(map);
    if (!spare) {
        XCloseDisplay(display);
        return;
    }
    for (wxUniChar ch : text) {
        const unsigned long c = ch.GetValue();
        // Latin-1 characters are their own key symbols; others are Unicode ones.
        KeySym sym = (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) ? c : 0x01000000 | c;
        // The same symbol goes in both the unshifted and the shifted column, so the state of Shift
        // does not change what is typed.
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(display, spare, 2, syms, 1);
        XSync(display, False);
        DeliverEvents(40);  // the toolkit takes the new mapping before the key
        XTestFakeKeyEvent(display, static_cast<unsigned>(spare), True, CurrentTime);
        XTestFakeKeyEvent(display, static_cast<unsigned>(spare), False, CurrentTime);
        XSync(display, False);
        DeliverEvents(40);  // and reads the key before the mapping changes again
    }
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(display, spare, 1, &none, 1);
    XSync(display, False);
    XCloseDisplay(display);
}

// Pumps events for at least ms milliseconds, in slices of about 5 ms, then once more after the
// time is up, so even 0 delivers what is pending. With no active loop, as in a test body outside
// the main loop, a loop created once and kept for the process is activated for the length of the
// call.
void DeliverEvents(int ms) {
    static wxGUIEventLoop* own = new wxGUIEventLoop;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        activate.emplace(own);
        loop = own;
    }
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    do {
        loop->YieldFor(wxEVT_CATEGORY_ALL);
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
    loop->YieldFor(wxEVT_CATEGORY_ALL);
}

// The pause after the move lets the window under the pointer see the pointer enter before the
// press.
void ClickAtScreen(const wxPoint& screen, int deliverMs) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    DeliverEvents(60);
    sim.MouseClick();
    DeliverEvents(deliverMs);
}

void DoubleClickAtScreen(const wxPoint& screen, int deliverMs) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    DeliverEvents(60);
    sim.MouseDblClick();
    DeliverEvents(deliverMs);
}

void ClickAt(wxWindow* window, wxPoint client, int deliverMs) {
    ClickAtScreen(window->ClientToScreen(client), deliverMs);
}

void ClickOn(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    ClickAt(window, wxPoint(size.x / 2, size.y / 2));
}

void PressKey(int key, int deliverMs) {
    XKey(key);
    DeliverEvents(deliverMs);
}

void TypeText(const wxString& text) {
    XType(text.utf8_str());
    DeliverEvents(150);
}

void TypeAnyText(const wxString& text) {
    XTypeAny(text);
    DeliverEvents(150);
}

// Starts a press that stays held from construction: the pointer goes to from, Control goes down
// first when ctrl is set, then the left button goes down, and each step gets time to arrive. The
// destructor releases, so the drag ends even when a test returns early.
XDrag::XDrag(const wxPoint& from, bool ctrl) : m_at(from), m_ctrl(ctrl) {
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    DeliverEvents(60);
    if (m_ctrl) {
        sim.KeyDown(WXK_CONTROL);
        DeliverEvents(40);
    }
    sim.MouseDown();
    DeliverEvents(80);
}

XDrag::~XDrag() { Release(); }

// Moves in steps equal slices from the last point toward to. From 0,0 to 100,40 in 4 steps, the
// pointer visits 25,10, 50,20, 75,30 and 100,40. With steps 0 the pointer does not move, but the
// next move still starts from to.
void XDrag::MoveTo(const wxPoint& to, int steps) {
    wxUIActionSimulator sim;
    const wxPoint from = m_at;
    for (int i = 1; i <= steps; ++i) {
        sim.MouseMove(from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
        DeliverEvents(40);
    }
    m_at = to;
    DeliverEvents(80);
}

void XDrag::Release() {
    // m_down is cleared before anything is sent, so the destructor's call does nothing after an
    // explicit Release.
    if (!m_down) return;
    m_down = false;
    wxUIActionSimulator sim;
    sim.MouseUp();
    DeliverEvents(80);
    if (m_ctrl) sim.KeyUp(WXK_CONTROL);
    DeliverEvents(150);
}

void GiveKeyboardTo(wxWindow* topLevel) { CallToolkit("gtk_window_present", topLevel); }

// Reads the Motif hints the window set for the window manager; no property, or fewer than three
// values, counts as full decoration. Otherwise closing must be allowed and the buttons drawn, and
// each counts as true when its flag bit is unset. For example, flags 3, functions 32 and
// decorations 24 give true, while decorations 8 alone gives false.
bool OffersCloseBox(wxTopLevelWindow* window) {
    const Window w = static_cast<Window>(XWindowOf(window));
    if (!w) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool offered = false;
    if (XGetWindowProperty(display, w, hintsAtom, 0, 5, False, AnyPropertyType, &type, &format, &items, &after,
                           &data) == Success) {
        if (!data || items < 3) {
            offered = true;  // no hints: the window manager's full decoration
        } else {
            // flags, functions, decorations (Motif: 1 all, 32 close; 1 all, 8 title, 16 menu).
            const auto* hints = reinterpret_cast<const unsigned long*>(data);
            const unsigned long flags = hints[0], functions = hints[1], decorations = hints[2];
            const bool mayClose = !(flags & 1) || (functions & 1) || (functions & 32);
            const bool buttons = !(flags & 2) || (decorations & 1) || ((decorations & 8) && (decorations & 16));
            offered = mayClose && buttons;
        }
    }
    if (data) XFree(data);
    XCloseDisplay(display);
    return offered;
}

// Sends WM_DELETE_WINDOW, as a window manager does when its close box is pressed, so the program's
// own close handling runs. True means only that the event was sent.
bool PressCloseBox(wxWindow* topLevel) {
    const Window w = static_cast<Window>(XWindowOf(dynamic_cast<wxTopLevelWindow*>(topLevel)));
    Display* display = w ? XOpenDisplay(nullptr) : nullptr;
    if (!display) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, w, False, NoEventMask, &e) != 0;
    XFlush(display);
    XCloseDisplay(display);
    DeliverEvents(200);
    return sent;
}

// The timer's handler is bound here, but nothing runs until Start.
XInputScript::XInputScript(int interval_ms, int timeout_ms) : m_timeoutMs(timeout_ms), m_intervalMs(interval_ms) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
}

XInputScript::~XInputScript() { m_timer.Stop(); }

XInputScript& XInputScript::Then(Step step) {
    m_steps.push_back(std::move(step));
    return *this;
}

XInputScript& XInputScript::Do(std::function<void()> action) {
    return Then([action = std::move(action)] {
        action();
        return true;
    });
}

// The deadline counts from Start, not from construction.
void XInputScript::Start() {
    m_deadline = wxGetLocalTimeMillis() + m_timeoutMs;
    m_timer.Start(m_intervalMs);
}

// Runs at most one step per tick. A step that returns false is tried again on the next tick, so a
// step waiting for a dialog just returns false until the dialog appears.
void XInputScript::Tick() {
    // A step may run a loop of its own (a dialog it opens): no tick starts
    // while one runs.
    if (m_running) return;
    if (done()) {
        m_timer.Stop();
        return;
    }
    if (wxGetLocalTimeMillis() > m_deadline) {
        m_timer.Stop();
        m_timedOut = true;
        if (onTimeout) onTimeout();
        return;
    }
    m_running = true;
    if (m_steps[m_next]()) ++m_next;
    m_running = false;
}

// The first step waits for find to return a dialog, then lets the dialog stand for six ticks
// (about 300 ms at the 50 ms interval) before calling act once. The second step waits until find
// returns null. If the deadline passes first, a dialog that is still modal is ended with
// wxID_CANCEL so the test is not left blocked.
ModalDialogDriver::ModalDialogDriver(std::function<wxDialog*()> find, std::function<void(wxDialog*)> act, int seconds)
    : m_find(std::move(find)), m_seconds(seconds), m_script(50, seconds * 1000) {
    m_script
        .Then([this, act = std::move(act)] {
            wxDialog* dlg = m_find();
            if (!dlg) return false;
            if (++m_shownTicks < 6) return false;  // mapped, placed and painted first
            m_acted = true;
            act(dlg);
            return true;
        })
        .Then([this] { return !m_find(); });
    m_script.onTimeout = [this] {
        if (wxDialog* dlg = m_find(); dlg && dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
    };
    m_script.Start();
}

// Pumps events until the script is done or has timed out, bounded at one second past the script's
// own timeout, then for 200 ms more so the dialog can finish closing.
void ModalDialogDriver::WaitUntilClosed() {
    const wxLongLong end = wxGetLocalTimeMillis() + m_seconds * 1000 + 1000;
    while (wxGetLocalTimeMillis() < end && !m_script.timedOut() && !m_script.done()) DeliverEvents(50);
    DeliverEvents(200);
}

}  // namespace testsupport
