/*
 * Runs the whole test suite inside a started wx application with an active event loop, and gives
 * tests helpers that pump events, wait for a window to stop moving, find shown top-level windows,
 * and read pixels and window icons back from the X server. Screen reads and icon lookups each open
 * their own X connection and close it before returning. AnswerMessageBox sets up a
 * ModalDialogDriver before running the action that opens the box; the driver reads the box's text,
 * can save a screenshot, and presses Return.
 */
#include "tests/support/window_test_util.h"

// Ahead of the X headers, whose macros (None, Status) clash with their names.
#include <gtest/gtest.h>

#include "platform/ui/message_box_dialog.h"
#include "platform/ui/program_locale.h"
#include "tests/support/x_window_state.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/image.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace testsupport {

// The app instance is installed before wxEntryStart. The function returns 1 when wx cannot start;
// otherwise it returns the result of RUN_ALL_TESTS, after OnExit and wxEntryCleanup.
int RunAllTestsUnderWx(int argc, char** argv, const std::string& display) {
    platform::ui::StartProgramLocale();
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start wx on %s\n", display.c_str());
        return 1;
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    // An active loop, so that tests can dispatch events (paints, sizes) while
    // they run.
    int rc = 0;
    {
        // The activator keeps this loop active for every test, and leaving the block deactivates
        // it before OnExit runs.
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        rc = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}

// The do-while makes at least one pass even for ms <= 0. Each pass handles queued events,
// dispatches the native ones, yields, and then sleeps 5 ms, so ms = 50 gives roughly ten passes.
void PumpEvents(int ms) {
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    do {
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            while (wxTheApp->Pending()) wxTheApp->Dispatch();
            wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_ALL);
        }
        wxMilliSleep(5);
    } while (wxGetLocalTimeMillis() < end);
}

// Returns once the screen position has been the same on 4 checks in a row while the window is
// shown on screen, or after 60 checks of at least 50 ms each. Any move, or the window being off
// screen, resets the count.
void WaitUntilPlaced(wxWindow* window) {
    wxPoint last = window->GetScreenPosition();
    for (int same = 0, i = 0; same < 4 && i < 60; ++i) {
        PumpEvents(50);
        const wxPoint now = window->GetScreenPosition();
        same = now == last && window->IsShownOnScreen() ? same + 1 : 0;
        last = now;
    }
}

// The first shown top-level window with that name is returned; hidden windows with the same name
// are skipped, and nullptr means none was found.
wxWindow* FindShownWindow(const wxString& name) {
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == name && w->IsShown()) return w;
    return nullptr;
}

// Returns an empty image for a null display, a non-positive size, or a failed XGetImage.
wxImage GrabRootArea(Display* display, const wxRect& area) {
    wxImage image;
    if (!display || area.width <= 0 || area.height <= 0) return image;
    XImage* shot = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (!shot) return image;
    // The lambda shifts the mask down to its lowest set bit and scales the field to 0..255. For
    // example, with mask 0xF800 the shift is 11 and the field max is 31, so a field of 16 gives
    // 16*255/31 = 131. A zero mask gives 0.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask) return 0u;
        int shift = 0;
        while (!(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<unsigned>(((pixel >> shift) & mask) * 255 / mask);
    };
    // The RGB buffer is filled row by row with three bytes per pixel, matching Create's layout.
    image.Create(area.width, area.height);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long p = XGetPixel(shot, x, y);
            *rgb++ = static_cast<unsigned char>(channel(p, shot->red_mask));
            *rgb++ = static_cast<unsigned char>(channel(p, shot->green_mask));
            *rgb++ = static_cast<unsigned char>(channel(p, shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    return image;
}

wxImage GrabScreenArea(const wxRect& area) {
    if (area.width <= 0 || area.height <= 0) return wxImage();
    // A connection of our own reads the root window: what the server shows.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return wxImage();
    wxImage image = GrabRootArea(display, area);
    XCloseDisplay(display);
    return image;
}

// Update and a short pump let pending paints reach the screen before the root window is read.
// Missing parent directories of the path are created.
bool SaveWindowScreenshot(wxWindow* window, const std::string& png_path) {
    if (!window) return false;
    window->Update();
    PumpEvents(50);
    const wxImage shot = GrabScreenArea(window->GetScreenRect());
    if (!shot.IsOk()) return false;
    std::filesystem::create_directories(std::filesystem::path(png_path).parent_path());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
    return shot.SaveFile(wxString::FromUTF8(png_path), wxBITMAP_TYPE_PNG);
}

// Only direct children of the root window whose _NET_WM_NAME equals the title exactly are checked.
// _NET_WM_ICON holds width, height, then width*height ARGB values, repeated for each size; for
// example, 2+16*16+2+32*32 items yield two icons.
std::vector<WindowIcon> WindowIcons(const std::string& title) {
    std::vector<WindowIcon> icons;
    Display* x = XOpenDisplay(nullptr);
    if (!x) return icons;
    const Atom nameAtom = XInternAtom(x, "_NET_WM_NAME", False), utf8 = XInternAtom(x, "UTF8_STRING", False);
    const Atom iconAtom = XInternAtom(x, "_NET_WM_ICON", False);
    // A property's items: bytes for 8-bit ones, longs for 32-bit ones (Xlib's rule).
    auto property = [&](Window w, Atom what, Atom type, std::vector<unsigned char>* bytes, unsigned long* count) {
        Atom got = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x, w, what, 0, 1 << 22, False, type, &got, &format, &n, &after, &data) != Success || !data)
            return false;
        // Xlib hands back each 32-bit item as a long, so the byte count follows sizeof(long), not
        // 4.
        const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        bytes->assign(data, data + n * unit);
        *count = n;
        XFree(data);
        return true;
    };
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n);
    // The search stops at the first matching window that yields an icon; a match without a valid
    // icon lets the search go on.
    for (unsigned int i = 0; i < n && icons.empty(); ++i) {
        std::vector<unsigned char> bytes;
        unsigned long count = 0;
        if (!property(children[i], nameAtom, utf8, &bytes, &count) || std::string(bytes.begin(), bytes.end()) != title)
            continue;
        if (!property(children[i], iconAtom, XA_CARDINAL, &bytes, &count)) continue;
        const auto* v = reinterpret_cast<const unsigned long*>(bytes.data());
        for (unsigned long k = 0; k + 2 <= count;) {
            WindowIcon icon;
            icon.width = static_cast<int>(v[k]);
            icon.height = static_cast<int>(v[k + 1]);
            const unsigned long size = v[k] * v[k + 1];
            // A zero size, or a size running past the items, ends parsing and keeps the icons read
            // so far.
            if (size == 0 || k + 2 + size > count) break;
            icon.argb.assign(v + k + 2, v + k + 2 + size);
            icons.push_back(std::move(icon));
            k += 2 + size;
        }
    }
    if (children) XFree(children);
    XCloseDisplay(x);
    return icons;
}

// The driver is set up before act(), which is expected to open the box through real input. The
// function returns the box's text, which stays empty if the driver never acted.
std::string AnswerMessageBox(const std::function<void()>& act, const std::string& png_path) {
    std::string text;
    bool viewable = false;
    ModalDialogDriver driver([] { return FindShownDialog<platform::ui::MessageBoxDialog>(); },
                             [&](wxDialog* dlg) {
                                 auto* box = static_cast<platform::ui::MessageBoxDialog*>(dlg);
                                 text = box->text();
                                 const XWindowState x = XStateOf(box);
                                 viewable = x.viewable;
                                 if (!png_path.empty()) {
                                     // The screenshot uses the rectangle from the X state, where
                                     // the server shows the box.
                                     const wxImage shot = GrabScreenArea(x.screen);
                                     EXPECT_TRUE(shot.SaveFile(wxString::FromUTF8(png_path), wxBITMAP_TYPE_PNG));
                                 }
                                 XKey(WXK_RETURN);
                             });
    act();
    driver.WaitUntilClosed();
    EXPECT_TRUE(driver.acted());
    EXPECT_FALSE(driver.timedOut());
    EXPECT_TRUE(viewable);
    // Events caused by the closing are delivered before returning.
    DeliverEvents(100);
    return text;
}

}  // namespace testsupport
