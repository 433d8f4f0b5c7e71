// What the start-up of every program (the window tests' main runs the same)
// gives the toolkit, whatever locale the desktop runs: file names read and
// written as UTF-8 by the toolkit and by GLib (the file choosers), the
// toolkit's and GTK's own texts in Chinese, and numbers with a point. The
// build runs this under each locale users run (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/stockitem.h>
#include <wx/string.h>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

template <class F>
F Toolkit(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
}

TEST(ProgramLocale, TheToolkitTakesUtf8NamesSpeaksChineseAndWritesAPoint) {
    // A picture under a Chinese folder, named in UTF-8 on disk.
    testsupport::TempDir dir;
    const fs::path photo = dir / "服饰搭配拍照图片" / "照片一.png";
    fs::create_directories(photo.parent_path());
    wxImage red(4, 3);
    red.SetRGB(wxRect(0, 0, 4, 3), 200, 0, 0);
    ASSERT_TRUE(red.SaveFile(wxString::FromUTF8(photo.string()), wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(fs::exists(photo)) << "the toolkit wrote the name in another encoding";
    const wxString name = wxString::FromUTF8(photo.string());
    EXPECT_EQ(std::string(name.fn_str()), photo.string());
    EXPECT_TRUE(wxFileExists(name));
    wxImage back;
    ASSERT_TRUE(back.LoadFile(name, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(back.GetSize(), wxSize(4, 3));

    // GLib, under the file choosers, takes names for UTF-8.
    const auto charsets = Toolkit<int (*)(const char***)>("g_get_filename_charsets");
    ASSERT_NE(charsets, nullptr);
    const char** sets = nullptr;
    EXPECT_TRUE(charsets(&sets));
    ASSERT_NE(sets, nullptr);
    EXPECT_STREQ(sets[0], "UTF-8");

    // The toolkit's texts and GTK's, in Chinese.
    EXPECT_EQ(wxGetTranslation("Choose font").utf8_string(), "选择字体");
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL).utf8_string(), "取消(&C)");
    const auto translate = Toolkit<const char* (*)(const char*, const char*)>("g_dgettext");
    ASSERT_NE(translate, nullptr);
    EXPECT_STREQ(translate("gtk30", "_Cancel"), "取消(_C)");

    // Numbers on the screen and in texts the toolkit formats or reads.
    EXPECT_EQ(wxString::Format("%.2f", 1.5), "1.50");
    double v = 0;
    EXPECT_TRUE(wxString("0.75").ToDouble(&v));
    EXPECT_EQ(v, 0.75);
}

}  // namespace
