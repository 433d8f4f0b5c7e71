#pragma once
// What the desktop's own dialogs say (the toolkit's file and font choosers,
// which are none of our windows): the title that the X server holds for the
// window manager, and the texts of their shown labels, buttons, list columns
// and entries (with their hints), as the toolkit holds them.
#include <string>
#include <vector>

#include <wx/gdicmn.h>

namespace testsupport {

struct DesktopDialogWords {
    bool found = false;
    std::string title;               // _NET_WM_NAME of the dialog's X window
    std::vector<std::string> texts;  // in the order of the widget tree
    wxRect outer;                    // on the screen, with the frame a window manager put around it
    bool Has(const std::string& text) const;
};

// The first shown dialog of the toolkit type (for example
// "GtkFileChooserDialog", "GtkFontChooserDialog").
DesktopDialogWords DesktopDialogTexts(const char* gtkType);

}  // namespace testsupport
