/*
 * A wxWidgets form that shows a picture show driven by the script read from fitting_room.
 * OnInitialUpdate, called after construction, measures the hidden stage control, reads the
 * start-up switch, loads the script into the shared ShowStageTables and may arm the one-shot show
 * timer. That timer starts PlayBeat at most once per process (g_runOnce), which loads the named
 * pictures, starts a looping wave and the frame timer. Each frame tick takes the next frame from
 * NextShowFrame, composes it over a stage background into m_frame and schedules the next one.
 * Paint draws a gradient and then either m_frame while playing or the still stage picture, while
 * m_stageRectFlag tells it when to re-measure the stage.
 */
#include "fitting_room/show_stage_form.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "platform/error_text.h"
#include "platform/shell.h"
#include "platform/sound/sound.h"
#include "platform/ui/colour.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "shell/base_directory.h"
#include "shell/download_host.h"
#include "shell/download_record.h"
#include "shell/library_binding.h"
#include "shell/sys_info.h"
#include "shell/web_links.h"

using namespace fitting_room;

namespace {

// Dialog 135 (311 x 362 dialog units of 宋体 10 points) in pixels.
constexpr int kFormWidth = 544, kFormHeight = 633;
// Pixel rectangles in the form's client coordinates.
const wxRect kStageRect(12, 12, 520, 390);
const wxRect kDecorationRect(12, 414, 520, 64);
const wxRect kDownloadRect(12, 492, 210, 30);
const wxPoint kAutostartPos(240, 498);
const wxPoint kContactPos(14, 540);

// The gradient's colours (COLORREFs 0xF7DFD6, 0xC5ADA4).
const wxColour kGradientTop(0xD6, 0xDF, 0xF7);
// A COLORREF keeps red in its low byte, so the constants read as R D6, G DF, B F7 and R A4, G AD,
// B C5.
const wxColour kGradientBottom(0xA4, 0xAD, 0xC5);

// Entry 0 is the still picture shown when no frame is playing. Entries 1 to 3 are the backgrounds
// that ComposeFrame picks from.
constexpr int kStageBitmaps[4] = {kStillStageBitmap, kShowBackground1, kShowBackground2, kShowBackground3};
// The upper bound for a frame's delay. Frame delays are clamped to the range 1 to this value.
constexpr int kMaxDelayMs = 60000;

// Shared by every form in the process, so only the first show timer plays until ResetRunOnce
// clears it.
bool g_runOnce = false;

// wxImage data is packed RGB at three bytes per pixel, row by row, so pixel i starts at byte 3·i.
std::optional<ShowImage> ToShowImage(const wxImage& img) {
    if (!img.IsOk()) return std::nullopt;
    ShowImage out;
    out.width = img.GetWidth();
    out.height = img.GetHeight();
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    const unsigned char* rgb = img.GetData();
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = ShowRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return out;
}

// Red is taken from bits 16–23, green from bits 8–15 and blue from bits 0–7 of each pixel.
wxBitmap ToBitmap(const ShowImage& img) {
    wxImage out(img.width, img.height, false);
    unsigned char* rgb = out.GetData();
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        rgb[3 * i] = static_cast<unsigned char>(img.pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(img.pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(img.pixels[i]);
    }
    return wxBitmap(out);
}

// Converting from UTF-8 keeps non-ASCII folder and file names intact in the wx string.
wxString Utf8Path(const std::filesystem::path& p) {
    const auto u8 = p.u8string();
    return wxString::FromUTF8(reinterpret_cast<const char*>(u8.data()), u8.size());
}

}  // namespace

void DlgImgedtFormview::ResetRunOnce() { g_runOnce = false; }

// The show timer carries kShowTimerId while the frame timer keeps its default id. The single timer
// handler below tells the two apart by that id.
DlgImgedtFormview::DlgImgedtFormview(wxWindow* parent, int autoStartDelayMs)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(kFormWidth, kFormHeight),
              wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "DlgImgedtFormview"),
      m_base(shell::BaseDirectory()),
      m_hand(platform::ui::LoadCursorResource(kShowHandCursor)),
      m_autoStartDelayMs(autoStartDelayMs),
      m_showTimer(this, kShowTimerId),
      m_frameTimer(this) {
    // The paint style is required by wxAutoBufferedPaintDC. It is also correct here because Draw
    // paints the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(platform::ui::MakeFont(13));
    SetMinSize(wxSize(kFormWidth, kFormHeight));

    // The hidden frame control that marks the stage.
    m_stageControl = new wxWindow(this, IDC_SHOW_STAGE, kStageRect.GetPosition(), kStageRect.GetSize());
    m_stageControl->Hide();
    const wxBitmap decoration = platform::ui::LoadBitmapResource(kShowFormDecorationBitmap);
    if (decoration.IsOk()) {
        auto* deco = new wxStaticBitmap(this, wxID_ANY, decoration, kDecorationRect.GetPosition(),
                                        kDecorationRect.GetSize());
        // A click on the decoration picture ends a running show.
        deco->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { if (m_playState == kShowPlaying) StopShow(); });
    }
    m_download = new wxButton(this, IDC_SHOW_DOWNLOAD, wxString::FromUTF8("下载新的T台秀展示"),
                              kDownloadRect.GetPosition(), kDownloadRect.GetSize());
    m_noAutostart = new wxCheckBox(this, IDC_SHOW_NO_AUTOSTART, wxString::FromUTF8("关闭开始启动T台秀动画"), kAutostartPos);
    m_contact = new wxStaticText(this, IDC_SHOW_CONTACT,
                                 wxString::FromUTF8("咨询热线: ") + wxString::FromUTF8(shell::kContactNumber), kContactPos);
    // Labels and the check box are drawn over the form's own gradient.
    m_contact->SetForegroundColour(wxColour(0, 0, 160));
    m_contact->SetCursor(m_hand);
    // The label's event positions are relative to the label. Adding the label's position turns
    // them into form coordinates, so OverContact, which tests the label's rectangle in the form,
    // matches.
    m_contact->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        wxMouseEvent forwarded(e);
        forwarded.SetPosition(m_contact->GetPosition() + e.GetPosition());
        OnLeftDown(forwarded);
    });

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_LEFT_DOWN, &DlgImgedtFormview::OnLeftDown, this);
    Bind(wxEVT_MOTION, &DlgImgedtFormview::OnMotion, this);
    Bind(wxEVT_SIZE, &DlgImgedtFormview::OnSize, this);
    m_download->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDownloadShows(); });
    m_noAutostart->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnStopAutostart(); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        if (e.GetId() == kShowTimerId) {
            OnShowTimer();
        } else if (!PlayNextFrame()) {
            StopShow();
        }
    });

    ResetShow();
    // OnInitialUpdate runs from the event loop after the constructor returns, not during it.
    CallAfter([this] { OnInitialUpdate(); });
}

DlgImgedtFormview::~DlgImgedtFormview() {
    // Both timers are stopped so that no timer event reaches the destroyed form. The sound is
    // stopped only if this form started it.
    m_showTimer.Stop();
    m_frameTimer.Stop();
    if (m_playState == kShowPlaying) platform::sound::Stop();
}

bool DlgImgedtFormview::PictureLoaded(int picture) const {
    return picture >= 0 && picture < kShowPictures && m_pictures[picture].has_value();
}

void DlgImgedtFormview::MeasureStage() {
    // The stage control's rectangle in the form's client coordinates; the
    // paint and the frames use the same.
    m_stageRect = m_stageControl->GetRect();
    // A flag value of 1 means the rectangle is current; StopShow, OnSize, the show timer and the
    // download clear it so the next paint re-measures.
    m_stageRectFlag = 1;
}

void DlgImgedtFormview::OnInitialUpdate() {
    MeasureStage();
    m_autostartLetter = shell::SysInfo().GetShowAutostart();
    // A letter 'Y' means the show starts by itself, which leaves the "no autostart" box unchecked.
    // Any other letter checks the box.
    m_autostart = m_autostartLetter != 'Y' ? 1 : 0;
    m_noAutostart->SetValue(m_autostart == 1);
    LoadShowScript();
    // The show starts by itself after the script is read unless the start-up
    // switch says not to.
    if (m_autostartLetter == 'Y') ArmShow(m_autoStartDelayMs);
}

void DlgImgedtFormview::ResetShow() {
    // ResetShow empties the shared tables, drops the loaded pictures and reloads the four stage
    // bitmaps. wxLogNull silences wx logging for missing resources while it runs.
    ShowTables& t = ShowStageTables();
    t.Empty();
    for (auto& p : m_pictures) p.reset();
    wxLogNull quiet;
    for (int i = 0; i < 4; ++i) {
        const wxBitmap bmp = platform::ui::LoadBitmapResource(kStageBitmaps[i]);
        m_stage[i] = bmp.IsOk() ? ToShowImage(bmp.ConvertToImage()) : std::nullopt;
    }
}

void DlgImgedtFormview::LoadShowScript() {
    ShowTables& t = ShowStageTables();
    // Without a script file, the current tables and pictures stay as they are.
    if (!std::filesystem::exists(ShowScriptPath(m_base))) return;
    ResetShow();
    fitting_room::LoadShowScript(m_base, t);
}

void DlgImgedtFormview::ArmShow(int delayMs) {
    // While a show is playing, a new arm request is ignored. StartOnce needs a delay of at least 1
    // ms.
    if (m_playState == kShowPlaying) return;
    m_playState = kShowArmed;
    m_showTimer.StartOnce(std::max(1, delayMs));
}

void DlgImgedtFormview::OnShowTimer() {
    // The timer is one-shot, and Stop makes sure it cannot fire again.
    ++m_timerCounter;
    m_showTimer.Stop();
    if (!g_runOnce) {
        g_runOnce = true;
        // Only the first show timer in the process plays the show. Later ones only repaint.
        PlayBeat();
    }
    m_stageRectFlag = 0;
    Refresh();
}

void DlgImgedtFormview::LoadSceneBitmaps() {
    ShowTables& t = ShowStageTables();
    wxLogNull quiet;
    // Each picture slot with a state and a name that IsPlainShowName accepts loads the file
    // <name>.bmp from the show folder. If any step fails, the slot stays empty and its state stays
    // as it was.
    for (int k = 0; k < kShowPictures; ++k) {
        m_pictures[k].reset();
        if (t.pictures.states[k] == kPictureNone) continue;
        const std::string& name = t.pictures.names[k];
        if (!IsPlainShowName(name)) continue;
        const auto path = ShowFilePath(m_base, name, ".bmp");
        if (!std::filesystem::is_regular_file(path)) continue;
        wxImage img;
        if (!img.LoadFile(Utf8Path(path), wxBITMAP_TYPE_BMP)) continue;
        m_pictures[k] = ToShowImage(img);
        if (m_pictures[k]) t.pictures.states[k] = kPictureLoaded;
    }
}

void DlgImgedtFormview::PlayBeat() {
    // PlayBeat runs only from the armed state. If the script has no scenes, the show ends without
    // sound or frames.
    if (m_playState != kShowArmed) return;
    ShowTables& t = ShowStageTables();
    LoadSceneBitmaps();
    if (t.sceneCount == 0) {
        m_playState = kShowEnded;
        return;
    }
    m_playState = kShowPlaying;
    const std::string& beat = t.pictures.beatWave;
    std::filesystem::path wave;
    // The script's beat wave is used when its name is accepted; otherwise a fixed wave in the base
    // folder plays.
    if (!beat.empty() && IsPlainShowName(beat)) {
        wave = ShowFilePath(m_base, beat, ".wav");
    } else {
        wave = m_base / std::filesystem::path(u8"服饰搭配sysproj") / std::filesystem::path(u8"kzv节奏音.wav");
    }
    platform::sound::Play(wave, true);  // a missing wave plays nothing
    m_frameCounter = 0;
    m_cursor = ShowCursor();
    m_lastScene = -1;
    // Background 1 shows at once, and the first real frame follows after 1 ms.
    if (m_stage[1]) m_frame = ToBitmap(*m_stage[1]);
    RefreshRect(m_stageRect, false);
    ScheduleNextFrame(1);
}

void DlgImgedtFormview::ScheduleNextFrame(int delayMs) {
    // A delay of 0 becomes 1 ms and one of 90000 becomes 60000 ms.
    m_frameTimer.StartOnce(std::clamp(delayMs, 1, kMaxDelayMs));
}

bool DlgImgedtFormview::PlayNextFrame() {
    if (m_playState != kShowPlaying) return false;
    const ShowTables& t = ShowStageTables();
    const auto frame = NextShowFrame(t, m_cursor);
    if (!frame) return false;
    // The scene's own wave starts only when a new scene begins, and only for move scenes marked
    // with one.
    if (frame->scene != m_lastScene) {
        m_lastScene = frame->scene;
        const ShowRecord& scene = t.scenes[frame->scene];
        if (scene.IsMoveScene() && scene.ownWave == 'Y' && IsPlainShowName(scene.waveName))
            platform::sound::Play(ShowFilePath(m_base, scene.waveName, ".wav"), true);
    }
    ++m_frameCounter;
    ComposeFrame(*frame);
    ScheduleNextFrame(frame->delayMs);
    return true;
}

void DlgImgedtFormview::ComposeFrame(const ShowFrame& frame) {
    // m_composing keeps a nested call from composing while a frame is being built.
    if (m_composing) return;
    m_composing = true;
    const ShowTables& t = ShowStageTables();
    const int bitmap = ShowBackgroundBitmap(t.pictures.background);
    // The script's background number picks resource 2 or 3 when it maps to those; anything else
    // uses background 1.
    const int index = bitmap == kShowBackground2 ? 2 : bitmap == kShowBackground3 ? 3 : 1;
    if (m_stage[index]) {
        std::array<const ShowImage*, kShowPictures> pictures{};
        for (int k = 0; k < kShowPictures; ++k) {
            // Pictures that are not loaded stay null in the array handed to ComposeShowFrame.
            if (t.pictures.states[k] == kPictureLoaded && m_pictures[k]) pictures[k] = &*m_pictures[k];
        }
        const std::uint32_t key = ShowRgb(t.pictures.rgb[0], t.pictures.rgb[1], t.pictures.rgb[2]);
        m_frame = ToBitmap(ComposeShowFrame(*m_stage[index], frame, pictures, key));
        // Only the frame's own area is repainted; the rest of the form is left as it is.
        RefreshRect(wxRect(m_stageRect.GetPosition(), m_frame.GetSize()), false);
    }
    m_composing = false;
}

void DlgImgedtFormview::StopShow() {
    m_frameTimer.Stop();
    if (m_playState == kShowPlaying) platform::sound::Stop();
    // An armed or playing show becomes ended, while other states stay. Clearing m_frame makes the
    // next paint show the still picture.
    if (m_playState == kShowPlaying || m_playState == kShowArmed) m_playState = kShowEnded;
    m_showTimer.Stop();
    m_frame = wxBitmap();
    m_stageRectFlag = 0;
    Refresh();
}

// The gradient is mixed per channel. At y = 316 and h = 633, red is 214 + (−50·316)/633 = 214 − 24
// = 190, because integer division truncates toward zero.
void DlgImgedtFormview::Draw(wxDC& dc, const wxSize& size) {
    // Vertical gradient, one line per pixel row.
    const int h = std::max(size.y, 1);
    for (int y = 0; y < size.y; ++y) {
        auto mix = [&](unsigned char a, unsigned char b) {
            return static_cast<unsigned char>(a + (static_cast<int>(b) - a) * y / h);
        };
        const wxColour c(mix(kGradientTop.Red(), kGradientBottom.Red()), mix(kGradientTop.Green(), kGradientBottom.Green()),
                         mix(kGradientTop.Blue(), kGradientBottom.Blue()));
        dc.SetPen(wxPen(c));
        dc.DrawLine(0, y, size.x, y);
    }
    // While playing, only the frame is drawn over the gradient. Otherwise the still picture is
    // scaled to the stage rectangle when the sizes differ.
    if (m_playState == kShowPlaying && m_frame.IsOk()) {
        dc.DrawBitmap(m_frame, m_stageRect.GetPosition());
        return;
    }
    if (m_stage[0] && m_stageRect.width > 0 && m_stageRect.height > 0) {
        wxImage still = ToBitmap(*m_stage[0]).ConvertToImage();
        if (still.GetSize() != m_stageRect.GetSize())
            still.Rescale(m_stageRect.width, m_stageRect.height, wxIMAGE_QUALITY_BILINEAR);
        dc.DrawBitmap(wxBitmap(still), m_stageRect.GetPosition());
    }
}

void DlgImgedtFormview::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    // The stage is re-measured when any step has marked its rectangle as stale.
    if (!m_stageRectFlag) MeasureStage();
    Draw(dc, GetClientSize());
}

void DlgImgedtFormview::OnSize(wxSizeEvent& e) {
    // Resizing can move the stage, so the rectangle is marked stale. Skip lets wx run its own size
    // handling too.
    m_stageRectFlag = 0;
    Refresh();
    e.Skip();
}

bool DlgImgedtFormview::OverContact(wxPoint p) const { return m_contact && m_contact->GetRect().Contains(p); }

void DlgImgedtFormview::OnLeftDown(wxMouseEvent& e) {
    if (OverContact(e.GetPosition())) {
        // m_linkBusy keeps a second click from opening the link again while the opener or the
        // message box is still running.
        if (!m_linkBusy) {
            m_linkBusy = true;
            char url[256];
            // snprintf cuts the link to 255 characters and always ends it with a NUL.
            std::snprintf(url, sizeof url, shell::kContactUrlFormat, shell::kContactNumber);
            std::string error;
            if (!platform::OpenWithDesktop(url, &error)) {
                platform::ui::ShowMessage(std::string("无法打开 ") + url + " !", platform::MbButtons::Ok,
                                          platform::MbIcon::Exclamation, {}, this);
            }
            m_linkBusy = false;
        }
    } else if (m_playState == kShowPlaying) {
        StopShow();  // a click ends the show
    }
    e.Skip();
}

void DlgImgedtFormview::OnMotion(wxMouseEvent& e) {
    if (OverContact(e.GetPosition())) SetCursor(m_hand);
    else SetCursor(wxNullCursor);
    e.Skip();
}

void DlgImgedtFormview::OnStopAutostart() {
    m_autostart = m_noAutostart->GetValue() ? 1 : 0;
    // The stored letter is the inverse of the box: checked stores ' ' (no start-up show) and
    // unchecked stores 'Y'.
    shell::SysInfo().SetShowAutostart(m_autostart ? ' ' : 'Y');
}

void DlgImgedtFormview::OnDownloadShows() {
    const auto sink = platform::ui::MessageSinkFor(this);
    auto& record = shell::DLoadRec();
    const std::string url = shell::ListPageUrl(shell::DownloadHost(), shell::kShowListPage);
    std::string error;
    // Only a return value of 1 counts as success. Any other value shows the request's error text
    // and stops.
    if (record.WriteRequest(shell::kKindShowList, url, shell::kShowListTitle, &error) != 1) {
        sink({shell::RequestFailedText(error), {}, platform::MbButtons::Ok, platform::MbIcon::Exclamation});
        return;
    }
    shell::RunDownloadLibrary(platform::ExecutableDir(), sink);
    std::string fileName;
    // A result with a file name means the download finished without being installed, so the
    // message shows the file's place under the base folder.
    if (record.ReadResult(&fileName)) {
        // The show is not installed: say where the file went.
        const auto folder = m_base / std::filesystem::path(std::u8string(shell::kDownloadFolderName.begin(),
                                                                        shell::kDownloadFolderName.end()));
        const auto file = folder / std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
        sink({"T台秀已下载到下载专区:\n" + platform::UserPath(file, m_base), {}, platform::MbButtons::Ok,
              platform::MbIcon::Information});
    }
    m_stageRectFlag = 0;
    Refresh();
}
