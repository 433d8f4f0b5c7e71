/*
 * Runs a menu model as a borderless modal window that no window manager handles, and paints it.
 * TrackPopupMenu builds a PopupMenuWindow, which lays the model out with a scratch memory DC and
 * sizes itself to match. RunMenuWindow keeps it on the display's work area and runs it modally.
 * Mouse and key events go to the model, and after each one Finish checks the model. If it asks for
 * a sub-menu, a nested window and modal loop open, and their outcome is fed back into this model;
 * if it has finished, the loop ends. g_active names the innermost running window for the Active*
 * queries.
 */
#include "platform/ui/popup_menu.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include "platform/text.h"
#include "platform/ui/desktop_window.h"
#include "platform/ui/input_grab.h"
#include "platform/ui/placement.h"

namespace platform::ui {

namespace {

class PopupMenuWindow;
// The innermost menu being run, or nullptr when none. RunMenuWindow saves and restores it around
// each modal loop, so a closing sub-menu hands it back to its parent.
PopupMenuWindow* g_active = nullptr;

// A font that is not Ok, such as a default-constructed one, falls back to the GUI default font.
wxFont FontOr(const wxFont& f) { return f.IsOk() ? f : PopupMenuFont(); }

// Runs `win` modally at `screen` (kept on the display) as the active menu.
void RunMenuWindow(PopupMenuWindow& win, const wxPoint& screen);

// Holds a reference to the caller's model, which must outlive the window, and its own copy of the
// style with the font already resolved.
class PopupMenuWindow : public wxDialog {
public:
    PopupMenuWindow(wxWindow* parent, PopupMenuModel& model, const PopupMenuStyle& style)
        : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                   wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR, "platform_popup_menu"),
          m_model(model), m_style(style) {
        m_style.font = FontOr(style.font);
        // A menu, not a dialog, to the window manager: it neither lists nor
        // places the window, and the owner keeps the focus.
        MakeUnmanagedPopup(this);
        // The paint handler draws the whole menu through a buffered DC, so the toolkit erases
        // nothing first.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        {
            // The model is measured before the window has a size; selecting a small scratch bitmap
            // gives the memory DC something to measure text with.
            wxMemoryDC dc;
            wxBitmap probe(8, 8);
            dc.SelectObject(probe);
            dc.SetFont(m_style.font);
            if (m_style.layout)
                m_style.layout(m_model, dc);
            else
                LayoutPopupMenu(m_model, dc, m_style.font);
        }
        // The client area is exactly the laid-out model, so client and model coordinates agree in
        // the mouse handlers.
        SetClientSize(m_model.width(), m_model.height());
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            PaintPopupMenu(dc, m_model, m_style);
        });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            // In a menu bar, moving the pointer onto a different bar entry ends this menu with
            // that entry recorded in the model; moving over this menu's own entry changes nothing.
            if (m_style.barEntryAt) {
                const int entry = m_style.barEntryAt(ClientToScreen(e.GetPosition()));
                if (entry >= 0 && entry != m_style.barEntry) {
                    m_model.LeaveForBarEntry(entry);
                    Finish();
                    return;
                }
            }
            // Repaints only when the highlighted item changes, not on every motion.
            const int before = m_model.highlighted();
            m_model.MouseMove(e.GetX(), e.GetY());
            if (before != m_model.highlighted()) Refresh();
        });
        // Every press and release goes to the model; Finish then sees whether it ended or asked
        // for a sub-menu.
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            m_model.MouseDown(e.GetX(), e.GetY());
            Finish();
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            m_model.MouseUp(e.GetX(), e.GetY());
            Finish();
        });
        Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            // A right click outside every item cancels the menu; a right click on an item is
            // ignored.
            if (m_model.HitTest(e.GetX(), e.GetY()) == PopupMenuModel::kNone) {
                m_model.Cancel();
                Finish();
            }
        });
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            // Only keys KeyCode declines go on to the toolkit.
            if (!KeyCode(e.GetKeyCode(), e.GetUnicodeKey())) e.Skip();
        });
        // Losing the pointer to anything but our own sub-menu cancels the menu.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            if (m_submenuOpen) return;  // the sub-menu holds the mouse
            m_model.Cancel();
            Finish();
        });
        Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
            // A menu lies over every window (a window raised after the menu
            // was mapped would cover it where no window manager stacks them).
            if (e.IsShown()) CallAfter([this] {
                    // Deferred until the window is up, and skipped if it was hidden in the
                    // meantime.
                    if (!IsShown()) return;
                    RaiseUnmanagedPopup(this);
                    TakeInput();
                });
        });
        // The keyboard can be taken once the window is on the screen, which
        // may be a little after it was shown.
        m_grabRetry.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // Retries every 20 ms until the keyboard is held or about 100 more tries have failed.
            // It does nothing while a sub-menu owns input or once the menu has ended.
            if (m_done || m_submenuOpen || !IsShown()) return;
            if (!m_hasKeyboard) TakeInput();
            if (m_hasKeyboard || ++m_grabTries > 100) m_grabRetry.Stop();
        });
    }

    // Releases pointer and keyboard even for a window destroyed without Finish.
    ~PopupMenuWindow() override { GiveInputBack(); }

    // Maps a toolkit key to the model's key, with Space counting as Enter. A key with no named
    // case and no character returns false; every other key is consumed, even when the model makes
    // no use of it.
    bool KeyCode(int code, wxChar uni) {
        PopupKey key;
        char32_t ch = 0;
        switch (code) {
            case WXK_UP: case WXK_NUMPAD_UP: key = PopupKey::Up; break;
            case WXK_DOWN: case WXK_NUMPAD_DOWN: key = PopupKey::Down; break;
            case WXK_HOME: key = PopupKey::Home; break;
            case WXK_END: key = PopupKey::End; break;
            case WXK_RETURN: case WXK_NUMPAD_ENTER: case WXK_SPACE: key = PopupKey::Enter; break;
            case WXK_ESCAPE: key = PopupKey::Escape; break;
            case WXK_LEFT: case WXK_NUMPAD_LEFT: key = PopupKey::Left; break;
            case WXK_RIGHT: case WXK_NUMPAD_RIGHT: key = PopupKey::Right; break;
            default:
                if (uni == WXK_NONE) return false;
                key = PopupKey::Char;
                ch = static_cast<char32_t>(uni);
        }
        const bool used = m_model.Key(key, ch);
        if (used) Refresh();
        Finish();
        return true;  // a menu that holds the keyboard passes no key on
    }

    void Finish() {
        // A pending sub-menu request is opened from the event loop rather than inside the current
        // handler. m_done makes the ending run once, and only a nonzero chosen command gives
        // wxID_OK.
        if (m_model.openRequest() != PopupMenuModel::kNone && !m_submenuOpen) CallAfter([this] { OpenSubmenu(); });
        if (!m_model.finished() || m_done) return;
        m_done = true;
        GiveInputBack();
        if (IsModal()) EndModal(m_model.chosen() != 0 ? wxID_OK : wxID_CANCEL);
    }

    PopupMenuModel& model() { return m_model; }
    bool hasKeyboard() const { return m_hasKeyboard; }

    // Can be called repeatedly; each step checks what is still held.
    void GiveInputBack() {
        m_grabRetry.Stop();
        if (m_hasKeyboard) ReleaseKeyboard();
        m_hasKeyboard = false;
        if (HasCapture()) ReleaseMouse();
    }

private:
    // The pointer (the toolkit's capture) and the keyboard, as a menu holds
    // them; the held keys come to KeyCode.
    void TakeInput() {
        // A failed keyboard grab starts the retry timer with a fresh count.
        if (m_done) return;
        if (!HasCapture()) CaptureMouse();
        m_hasKeyboard = GrabKeyboard(this, [this](int code, wxChar uni) { return KeyCode(code, uni); });
        if (!m_hasKeyboard && !m_grabRetry.IsRunning()) {
            m_grabTries = 0;
            m_grabRetry.Start(20);
        }
    }

    // The sub-menu of the requested pop-up item, at the item's right edge;
    // its command ends this menu too, its Left or Escape comes back here,
    // anything else ends every level.
    void OpenSubmenu() {
        const int index = m_model.openRequest();
        // Cleared before anything else, so the Finish calls below do not schedule it again. A
        // stale index or an ended menu opens nothing.
        m_model.ClearOpenRequest();
        if (index < 0 || index >= static_cast<int>(m_model.items().size()) || m_done) return;
        // The sub-menu runs on its own model built from the item's children, marked nested and
        // given this menu's bar flag and icon size.
        PopupMenuModel sub(m_model.items()[static_cast<std::size_t>(index)].children);
        sub.SetNested(true);
        sub.SetInMenuBar(m_model.inMenuBar());
        sub.SetIconSize(m_model.iconWidth(), m_model.iconHeight());
        const PopupRect r = m_model.ItemRect(index);
        PopupMenuWindow win(this, sub, m_style);
        // While it runs, this menu ignores capture loss and stops its retry timer, because the
        // sub-menu takes both pointer and keyboard.
        m_submenuOpen = true;
        m_grabRetry.Stop();
        m_hasKeyboard = false;  // the sub-menu takes it
        // Placed at the item's right edge and raised by kFrame; the call blocks until the sub-menu
        // ends.
        RunMenuWindow(win, ClientToScreen(wxPoint(r.x + r.width, r.y - PopupMenuModel::kFrame)));
        m_submenuOpen = false;
        // A command chosen there ends this menu with it. A bar step or bar entry passes up the
        // chain, closedBack (Left or Escape) keeps this menu open, and any other ending cancels
        // it.
        if (sub.finished() && sub.chosen() != 0)
            m_model.ChooseFromSubmenu(sub.chosen());
        else if (sub.barStep() != 0)
            m_model.LeaveForBar(sub.barStep());
        else if (sub.barEntry() != PopupMenuModel::kNone)
            m_model.LeaveForBarEntry(sub.barEntry());
        else if (!sub.closedBack())
            m_model.Cancel();
        Refresh();
        // Still open, so it takes pointer and keyboard back from the closed sub-menu; Finish then
        // ends this level if the outcome finished it.
        if (!m_model.finished()) TakeInput();
        Finish();
    }

    PopupMenuModel& m_model;
    PopupMenuStyle m_style;
    bool m_done = false;
    bool m_submenuOpen = false;
    bool m_hasKeyboard = false;
    int m_grabTries = 0;
    wxTimer m_grabRetry;
};

void RunMenuWindow(PopupMenuWindow& win, const wxPoint& screen) {
    wxPoint at = screen;
    const int d = wxDisplay::GetFromPoint(screen);
    const wxRect area = wxDisplay(d == wxNOT_FOUND ? 0u : static_cast<unsigned>(d)).GetClientArea();
    const wxSize size = win.GetSize();
    // Example: a work area at x 0 and 1920 wide has GetRight 1919. A menu 200 wide asked at x 1800
    // needs 2000, which is past 1919, so x becomes 1719; a menu wider than the area stays at
    // area.x.
    if (at.x + size.x > area.GetRight()) at.x = std::max(area.x, area.GetRight() - size.x);
    // A menu that would run past the bottom flips up so that it ends at the point, but never above
    // the area's top.
    if (at.y + size.y > area.GetBottom()) at.y = std::max(area.y, at.y - size.y);
    KeepPlaced(&win, at);  // not centred on the parent, as the toolkit places dialogs
    PopupMenuWindow* previous = g_active;
    g_active = &win;
    win.ShowModal();
    g_active = previous;
    // ShowModal can also end without Finish, so the grabs are dropped here as well.
    win.GiveInputBack();  // also when ended from outside (a quit signal)
}

}  // namespace

wxFont PopupMenuFont() { return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT); }

// Gives the model a measuring function that returns each UTF-8 text's width and height in the
// given font.
void LayoutPopupMenu(PopupMenuModel& model, wxDC& dc, const wxFont& font) {
    dc.SetFont(FontOr(font));
    model.Layout([&dc](const std::string& text) {
        const wxSize s = dc.GetTextExtent(wxString::FromUTF8(text));
        return std::pair<int, int>{s.x, s.y};
    });
}

void PaintPlainPopupItem(wxDC& dc, const PopupMenuModel& model, int index, const wxRect& r, bool highlighted) {
    const PopupItem& it = model.items()[static_cast<std::size_t>(index)];
    // A separator is an etched line: a shadow line with a highlight line one pixel below it.
    if (it.separator()) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(r.x + 2, r.y + 2, r.GetRight() - 1, r.y + 2);
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(r.x + 2, r.y + 3, r.GetRight() - 1, r.y + 3);
        return;
    }
    const wxColour back = highlighted ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                      : wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    dc.SetBrush(wxBrush(back));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(r);
    dc.SetTextForeground(!it.enabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
                         : highlighted ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                       : wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT));
    // A square as tall as the item is kept at the left for the check mark; the text starts 2
    // pixels past it.
    const int box = r.height;
    // "&" marks an item's key; the item shows its text without the marks.
    const wxString text = wxString::FromUTF8(StripMnemonics(it.text));
    // Text after a tab, such as a shortcut, is right-aligned 15 pixels in from the right edge,
    // which leaves room for the sub-menu arrow.
    const int tab = text.Find('\t');
    const wxString left = tab == wxNOT_FOUND ? text : text.Left(tab);
    const wxSize ext = dc.GetTextExtent(left);
    dc.DrawText(left, r.x + box + 2, r.y + (r.height - ext.y) / 2);
    if (tab != wxNOT_FOUND) {
        const wxString right = text.Mid(tab + 1);
        const wxSize re = dc.GetTextExtent(right);
        dc.DrawText(right, r.GetRight() - 15 - re.x, r.y + (r.height - re.y) / 2);
    }
    if (it.checked) dc.DrawText(wxString::FromUTF8("✓"), r.x + 4, r.y + (r.height - ext.y) / 2);
    if (it.popup()) PaintSubmenuArrow(dc, r, dc.GetTextForeground());
}

void PaintSubmenuArrow(wxDC& dc, const wxRect& r, const wxColour& colour) {
    // A filled triangle pointing right, 8 pixels tall, centred vertically 7 pixels in from the
    // item's right edge.
    const int cx = r.GetRight() - 7, cy = r.y + r.height / 2;
    const wxPoint tip[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    dc.DrawPolygon(3, tip);
}

// Wraps a bare painter and font into a style; the style's other hooks stay empty, so the default
// frame and layout apply.
void PaintPopupMenu(wxDC& dc, const PopupMenuModel& model, const PopupItemPainter& painter, const wxFont& font) {
    PopupMenuStyle style;
    style.painter = painter;
    style.font = font;
    PaintPopupMenu(dc, model, style);
}

void PaintPopupMenu(wxDC& dc, const PopupMenuModel& model, const PopupMenuStyle& style) {
    dc.SetFont(FontOr(style.font));
    // Without a frame hook, the menu is filled in the menu colour and outlined in the shadow
    // colour.
    if (style.frame) {
        style.frame(dc, model);
    } else {
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)));
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawRectangle(wxRect(0, 0, model.width(), model.height()));
    }
    for (int i = 0; i < static_cast<int>(model.items().size()); ++i) {
        const PopupRect p = model.ItemRect(i);
        const wxRect r(p.x, p.y, p.width, p.height);
        if (style.painter)
            style.painter(dc, model, i, r, i == model.highlighted());
        else
            PaintPlainPopupItem(dc, model, i, r, i == model.highlighted());
    }
}

int TrackPopupMenu(wxWindow* parent, PopupMenuModel& model, const wxPoint& screen, const PopupItemPainter& painter,
                   const wxFont& font) {
    PopupMenuStyle style;
    style.painter = painter;
    style.font = font;
    return TrackPopupMenu(parent, model, screen, style);
}

int TrackPopupMenu(wxWindow* parent, PopupMenuModel& model, const wxPoint& screen, const PopupMenuStyle& style) {
    // An empty model shows no window and answers 0.
    if (model.items().empty()) return 0;
    PopupMenuWindow win(parent, model, style);
    RunMenuWindow(win, screen);
    // A menu that ended without finishing, such as one closed from outside, answers 0.
    return model.finished() ? model.chosen() : 0;
}

wxWindow* ActivePopupMenuWindow() { return g_active; }
// Reads the innermost running menu; nullptr or false when no menu runs.
const PopupMenuModel* ActivePopupMenuModel() { return g_active ? &g_active->model() : nullptr; }
bool ActivePopupMenuHasKeyboard() { return g_active && g_active->hasKeyboard(); }

}  // namespace platform::ui
