#pragma once
// How our own top-level windows meet the desktop's window manager, where the
// toolkit alone leaves them to its placement:
// - a main window without a caption that covers the work area (the screen
//   less the panels), as a maximised window does, though the manager cannot
//   maximise a window of fixed size;
// - a popup of our own (a menu) that no manager handles: not listed, not
//   placed, never given the focus, so its owner stays the active window.
// Without a window manager both behave the same on the bare screen. Main
// thread only.
#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace platform::ui {

// The work area of the display that shows `window` (the whole screen where
// no window manager reserves a part of it).
wxRect WorkAreaOf(const wxTopLevelWindow* window);

// Puts `window` at `outer` (its frame's rectangle on the screen), asking the
// window manager for that place even where the toolkit believes the window
// stands there already (a window not yet shown is at (0, 0) to it).
void PlaceTopLevel(wxTopLevelWindow* window, const wxRect& outer);

// Shows `window` (created without a caption) so that its outer rectangle,
// the border the window manager draws included, is the work area: it asks
// for that place before the window is mapped and once more when the manager
// has mapped it, since a manager may place a new window by its own rules.
// The manager is asked for a plain border and no title bar.
void ShowOverWorkArea(wxTopLevelWindow* window);

// Makes `window` a popup that window managers leave alone (as the toolkit's
// own menus are): an override-redirect window of the menu type that GTK does
// not centre on its parent. Call before the window is first shown.
void MakeUnmanagedPopup(wxTopLevelWindow* window);

// Puts a shown popup above every window without giving it the focus.
void RaiseUnmanagedPopup(wxTopLevelWindow* window);

}  // namespace platform::ui
