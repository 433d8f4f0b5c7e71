/*
 * Runs the modal editor for one project part. The constructor lays out the controls at fixed pixel
 * positions, fills them from PartParams::Init and routes every button, choice and combo event
 * through RunCommand. Each command hands its work to PartParams (show count, list pick, scale,
 * save, delete) and reports refusals through Tell. A text the project file cannot hold is put back
 * to the value from when the dialog opened, or, for a voice pick, to the last holdable voice text.
 * The dialog sets the process-wide CurrentPartIndex when it opens and resets it to -1 after a
 * delete.
 */
#include "project_editor/project_param_dlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/image/picture_cache.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "project_editor/picture_list_dlgs.h"
#include "project_editor/dialog_support.h"
#include "project_editor/project_dialogs.h"
#include "project_editor/project_grids.h"

namespace fs = std::filesystem;
using platform::MbButtons;
using platform::MbIcon;
using platform::MbResult;

namespace project_editor {

namespace {

using namespace dialog_support;

// The media grid's "图片列表" column (after the icon column "--").
constexpr int kFacePictureColumn = 1;

// Show pictures of a face kind: 'G' gif, 'P' png, else jpg.
std::string FaceKindExtension(char kind) { return kind == 'G' ? "gif" : kind == 'P' ? "png" : "jpg"; }

}  // namespace

// A function-local static, so every dialog shares one hook. When it is set, OpenList queues it on
// the list dialog so it runs inside that dialog's modal loop.
std::function<void(CPicVoiceListDlg&)>& CProjectParamDlg::ListDialogHook() {
    static std::function<void(CPicVoiceListDlg&)> hook;
    return hook;
}

CProjectParamDlg::CProjectParamDlg(wxWindow* parent, int part)
    : wxDialog(parent, kIdProjectParamDialog, W("设置项目参数")),
      m_params(CProjectStore::Instance(), StageSlotTable::Instance()) {
    SetName("CProjectParamDlg");
    CProjectStore& store = CProjectStore::Instance();
    // The process-wide current part takes the index that PartParams holds after SetPartIndex, not
    // the raw argument.
    m_params.SetPartIndex(part);
    CurrentPartIndex() = m_params.part();
    // The face name becomes the first face picture before the grid reads it.
    SeedFaceName(store, m_params.part());

    m_preview = new wxPanel(this, kIdParamPreview, wxPoint(10, 10), wxSize(180, 226), wxBORDER_SUNKEN);
    // The paint style lets wxAutoBufferedPaintDC draw without a separate erase step. DrawPreview
    // clears the background itself.
    m_preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(m_preview);
        DrawPreview(dc);
    });
    const wxCursor hand = platform::ui::LoadCursorResource(kHandCursor);
    // Falls back to the stock hand cursor when the resource cursor fails to load.
    m_preview->SetCursor(hand.IsOk() ? hand : wxCursor(wxCURSOR_HAND));

    // lx is the label column, ix the input column and iw the width of the wide inputs.
    const int lx = 202, ix = 290, iw = 320;
    // Labels sit 5 px lower than their control's y so the text lines up with the input beside it.
    auto label = [&](const char* text, int x, int y) { new wxStaticText(this, wxID_ANY, W(text), wxPoint(x, y + 5)); };
    label("商品名称:", lx, 10);
    m_name = new wxTextCtrl(this, kIdGoodsName, "", wxPoint(ix, 10), wxSize(iw, -1));
    label("商品代号:", lx, 42);
    m_code = new wxTextCtrl(this, kIdGoodsCode, "", wxPoint(ix, 42), wxSize(150, -1));
    label("商品单价:", lx, 74);
    m_price = new wxTextCtrl(this, kIdPrice, "", wxPoint(ix, 74), wxSize(150, -1));
    label("WEB链接:", lx, 106);
    m_link = new wxTextCtrl(this, kIdWebLink, "", wxPoint(ix, 106), wxSize(iw, -1));
    label("语音文件:", lx, 138);
    m_voice = new wxComboBox(this, kIdVoice, "", wxPoint(ix, 138), wxSize(iw, -1));
    label("深度:", lx, 172);
    m_depth = new wxComboBox(this, kIdDepth, "", wxPoint(ix, 172), wxSize(90, -1));
    // The depth list runs downward, so its first entry is 99.
    for (int d = 99; d >= 1; --d) m_depth->Append(std::to_string(d));
    label("展示图片数:", 400, 172);
    m_showCount = new wxChoice(this, kIdShowCount, wxPoint(490, 172), wxSize(70, -1));
    // Only the digits 0 to 9 are offered, so the first character that RunCommand passes on is the
    // whole value.
    for (int d = 0; d <= 9; ++d) m_showCount->Append(std::to_string(d));
    label("类型:", lx, 206);
    m_type = new wxChoice(this, kIdFaceType, wxPoint(ix, 206), wxSize(90, -1));
    for (const char* k : kFaceKinds) m_type->Append(k);
    label("比例:", 400, 206);
    m_scale = new wxChoice(this, kIdScaleChoice, wxPoint(440, 206), wxSize(100, -1));
    for (const char* k : kScaleChoices) m_scale->Append(W(k));
    m_scaleLabel = new wxStaticText(this, wxID_ANY, "", wxPoint(548, 211), wxSize(70, 20));

    m_grid = new CMediaListGrid();
    m_grid->CreateOver(this, wxRect(10, 248, 600, 200), kIdMediaGridPlace);
    new wxButton(this, kIdDeletePicture, W("删除图片"), wxPoint(10, 460), wxSize(110, 32));
    new wxButton(this, kIdSaveExit, W("保存退出"), wxPoint(500, 460), wxSize(110, 32));
    SetClientSize(620, 502);

    // Buttons, choices and combos all dispatch by control id through RunCommand, the same entry
    // that callers use to act as the user.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { RunCommand(e.GetId()); });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { RunCommand(e.GetId()); });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { RunCommand(e.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        OnClose();
        // Skip lets the default close handling go on once the grid edit is committed.
        e.Skip();
    });

    // Initialisation.
    const PartParamTexts t = m_params.Init();
    m_name->ChangeValue(W(t.name));
    m_code->ChangeValue(W(t.goodsCode));
    m_price->ChangeValue(W(t.price));
    m_link->ChangeValue(W(t.webLink));
    m_voice->ChangeValue(W(t.voice));
    // Depth, show count and type are filled only for a valid part; otherwise they stay empty.
    if (m_params.valid()) {
        m_depth->SetValue(t.depth);
        m_showCount->SetStringSelection(t.showCount);
        m_type->SetStringSelection(t.type);
    }
    m_scaleText = t.scale;
    m_scaleLabel->SetLabel(W(t.scale));
    for (const std::string& v : ListVoiceChoices(ProjectFolderOf(store))) m_voice->Append(W(v));
    m_voice->ChangeValue(W(t.voice));
    // m_opened is the snapshot that OnSaveExit restores refused fields from; m_voiceBefore is the
    // starting point that a refused voice pick reverts to.
    m_opened = t;
    m_voiceBefore = t.voice;
    // What the voice showed before a pick: the last text it held that a
    // project file can.
    m_voice->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        const std::string text = U(m_voice->GetValue());
        // Text holding any character GBK cannot represent is not recorded, so the previous
        // holdable text stays as the fallback.
        if (platform::CharactersGbkCannotHold(text).empty()) m_voiceBefore = text;
        e.Skip();
    });
    // Without a valid part the dialog can only be looked at: saving and deleting are disabled.
    if (!m_params.valid())
        for (int id : {kIdSaveExit, kIdDeletePicture}) FindWindow(id)->Disable();
    CentreOnParent();
}

CProjectParamDlg::~CProjectParamDlg() = default;

void CProjectParamDlg::Tell(const std::string& text) {
    platform::ui::ShowMessage(text, MbButtons::Ok, MbIcon::Exclamation, kTip, this);
}

// Reads the controls into UTF-8 texts. The scale is not among them; Save receives m_scaleChoice on
// its own.
PartParamTexts CProjectParamDlg::ReadTexts() const {
    PartParamTexts t;
    t.name = U(m_name->GetValue());
    t.goodsCode = U(m_code->GetValue());
    t.price = U(m_price->GetValue());
    t.webLink = U(m_link->GetValue());
    t.voice = U(m_voice->GetValue());
    t.depth = U(m_depth->GetValue());
    t.showCount = U(m_showCount->GetStringSelection());
    t.type = U(m_type->GetStringSelection());
    return t;
}

void CProjectParamDlg::RunCommand(int id) {
    switch (id) {
        case kIdDeletePicture: OnDeletePicture(); break;
        case kIdSaveExit: OnSaveExit(); break;
        case kIdShowCount: {
            // Commits any cell being edited before the face count changes under it.
            m_grid->EndEdit();
            const std::string s = U(m_showCount->GetStringSelection());
            // Only the first character is passed on, e.g. "3" becomes '3'. An empty selection
            // leaves the count unchanged.
            if (!s.empty()) m_params.SetShowCount(s[0]);
            m_grid->UpdateFaceCount();
            break;
        }
        case kIdVoice: CallAfter([this] { OnPickVoice(); }); break;  // once the drop-down has closed
        case kIdScaleChoice: OnSetAllScales(); break;
        default: break;  // depth and type are read when saving
    }
}

std::intptr_t CProjectParamDlg::OnPrivateMessage(unsigned id, std::uintptr_t wparam, std::intptr_t) {
    // Only the grid's notification with the expected tag opens the picture list. Every message
    // returns 0.
    if (id == grid::kMsgGridNotify && wparam == grid::kGridNotifyTag) OpenList();
    return 0;
}

void CProjectParamDlg::OpenList() {
    int row = -1, column = -1;
    // Acts only for a valid part, a current cell, and the picture-list column.
    if (!m_params.valid() || !m_grid->GetCurrentCell(row, column) || column != kFacePictureColumn) return;
    m_grid->EndEdit();
    CProjectStore& store = CProjectStore::Instance();
    CPicVoiceListDlg dlg(this);
    // The picture extension follows the part's face kind: 'G' gives gif, 'P' gives png, anything
    // else jpg.
    dlg.SetList(kListShowPictures, FaceKindExtension(store.Face(m_params.part()).FaceKind()),
                std::string(kShowSubfolderName));
    if (auto& hook = ListDialogHook()) dlg.CallAfter([&dlg, &hook] { hook(dlg); });
    // Any result other than OK leaves the part untouched.
    if (dlg.ShowModal() != wxID_OK) return;
    // PoolFull and Unstorable keep the old name and report the reason. Ignored returns silently.
    // Only Applied goes on to record the size.
    switch (m_params.ApplyListPick(1, row, dlg.result())) {
        case ListPickResult::PoolFull:
            Tell("项目的文字区已满, \"" + dlg.result() + "\" 没有存入, 原来的名称保留不变。");
            return;
        case ListPickResult::Unstorable:
            Tell(platform::UnstorableTextMessage("展示图片名", dlg.result()));
            return;
        case ListPickResult::Ignored: return;
        case ListPickResult::Applied: break;
    }
    int w = 0, h = 0;
    // The width and height of the picked entry become the face picture's size before the row is
    // redrawn.
    dlg.GetSelection(w, h);
    m_params.SetFacePictureSize(w, h);
    m_grid->RefreshRow();
}

// Maps each of the five text fields to its control. The voice field is a combo box, not a
// wxTextCtrl.
wxWindow* CProjectParamDlg::TextControl(PartTextField field) const {
    switch (field) {
        case PartTextField::Name: return m_name;
        case PartTextField::GoodsCode: return m_code;
        case PartTextField::Price: return m_price;
        case PartTextField::WebLink: return m_link;
        case PartTextField::Voice: return m_voice;
    }
    return nullptr;
}

void CProjectParamDlg::OnPickVoice() {
    // Runs after the drop-down closes and reads the selected item, not the typed text.
    const std::string v = U(m_voice->GetStringSelection());
    if (v.empty()) return;
    if (const std::string refusal = platform::UnstorableTextMessage(PartTextLabel(PartTextField::Voice), v);
        !refusal.empty()) {
        // The list shows what the folder holds; the project file cannot keep
        // this name, so the field keeps what it showed.
        m_voice->SetSelection(wxNOT_FOUND);
        m_voice->ChangeValue(W(m_voiceBefore));
        Tell(refusal);
        return;
    }
    // An accepted pick becomes the new fallback text and sets the voice extension.
    m_voice->ChangeValue(W(v));
    m_voiceBefore = v;
    m_voiceExtension = VoiceExtension(v);
}

void CProjectParamDlg::OnSaveExit() {
    m_grid->EndEdit();
    // Texts the project file cannot hold: each field goes back to its text
    // as the dialog opened, nothing is saved and the dialog stays.
    if (const auto refused = UnstorableTexts(ReadTexts()); !refused.empty()) {
        // Every refusal is collected into one message, one per line.
        std::string message;
        for (const auto& [field, text] : refused) {
            message += (message.empty() ? "" : "\n") + text;
            const PartParamTexts& o = m_opened;
            const std::string& old = field == PartTextField::Name        ? o.name
                                     : field == PartTextField::GoodsCode ? o.goodsCode
                                     : field == PartTextField::Price     ? o.price
                                     : field == PartTextField::WebLink   ? o.webLink
                                                                         : o.voice;
            // Only the voice field is a combo box, so the cast to wxTextCtrl applies to the other
            // four.
            if (field == PartTextField::Voice) m_voice->ChangeValue(W(old));
            else static_cast<wxTextCtrl*>(TextControl(field))->ChangeValue(W(old));
        }
        Tell(message);
        // Focus goes to the first refused field so the user lands where the trouble starts.
        TextControl(refused.front().first)->SetFocus();
        return;
    }
    std::string error;
    // Save receives the texts, the scale choice string and an error out-parameter. A generic
    // message is used when no error text comes back.
    if (m_params.Save(ReadTexts(), m_scaleChoice, &error) == SaveResult::Failed) {
        Tell(error.empty() ? "项目文件保存失败" : error);
        return;
    }
    // A successful save ends with wxID_CANCEL and a delete with wxID_OK, so the caller can tell
    // the two apart.
    if (IsModal()) EndModal(wxID_CANCEL);
}

void CProjectParamDlg::OnDeletePicture() {
    m_grid->EndEdit();
    if (platform::ui::ShowMessage(std::string(kDeletePartQuestion), MbButtons::YesNo, MbIcon::Question, kTip, this) !=
        MbResult::Yes)
        return;
    std::string error;
    // Delete fills m_moves with the old-to-new part index map. Even if saving fails, the current
    // part is cleared and the dialog closes.
    if (m_params.Delete(m_moves, &error) == DeleteResult::SaveFailed) Tell(error.empty() ? "项目文件保存失败" : error);
    CurrentPartIndex() = -1;
    if (IsModal()) EndModal(wxID_OK);
}

void CProjectParamDlg::OnSetAllScales() {
    // The chosen string is kept for Save. Only the second scale choice asks to reset every part's
    // scale, and only a Yes shows 1.0.
    m_scaleChoice = U(m_scale->GetStringSelection());
    if (m_scaleChoice != kScaleChoices[1]) return;
    if (platform::ui::ShowMessage(std::string(kAllScalesQuestion), MbButtons::YesNo, MbIcon::Question, kTip, this) !=
        MbResult::Yes)
        return;
    m_params.SetAllScales();
    m_scaleText = "1.0";
    m_scaleLabel->SetLabel(W(m_scaleText));
}

// Commits a pending grid edit so closing the window does not drop it.
void CProjectParamDlg::OnClose() { m_grid->EndEdit(); }

void CProjectParamDlg::DrawPreview(wxDC& dc) {
    const wxSize size = m_preview->GetClientSize();
    dc.SetBackground(wxBrush(wxColour(250, 250, 250)));
    dc.Clear();
    if (!m_params.valid()) return;
    CProjectStore& store = CProjectStore::Instance();
    const fs::path folder = ConfinedFolderPath(store.Header().PictureFolder(), store.BaseDir());
    const std::string name = store.Part(m_params.part()).PictureName();
    // An empty confined folder or an empty picture name leaves just the cleared background.
    if (folder.empty() || name.empty()) return;
    const auto image = platform::image::CachedPicture(folder / fs::path(name + ".png"));
    if (!image || !image->IsOk()) return;
    // Fits the image inside the panel minus a 4 px margin on each side. For a 172x218 client area
    // and a 328x200 image, s = min(164/328, 210/200) = 0.5, so the image draws at 164x100 at
    // offset (4, 59).
    const double s = std::min(static_cast<double>(size.x - 8) / image->GetWidth(),
                              static_cast<double>(size.y - 8) / image->GetHeight());
    // min(1.0, s) never enlarges a small image, and max(1, …) keeps each side at least 1 px for
    // Scale.
    const int w = std::max(1, static_cast<int>(image->GetWidth() * std::min(1.0, s)));
    const int h = std::max(1, static_cast<int>(image->GetHeight() * std::min(1.0, s)));
    dc.DrawBitmap(wxBitmap(image->Scale(w, h, wxIMAGE_QUALITY_HIGH)), (size.x - w) / 2, (size.y - h) / 2, true);
}

}  // namespace project_editor
