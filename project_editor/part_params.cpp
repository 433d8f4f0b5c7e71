/*
 * Serves the part parameters dialog and its face-media grid over a project store and stage slots.
 * SetPartIndex picks the part. Init then cuts that part's texts in place and remembers its depth.
 * Save refuses texts GBK cannot hold, writes the cut texts, frees the stage slot of the old depth
 * and saves the project. Delete shifts later part and face records up one place and renumbers the
 * slots through ApplyRecordMoves. The free functions list voice choices and give the media grid
 * its cells from the part's face record.
 */
#include "project_editor/part_params.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/text.h"
#include "project_editor/project_dialogs.h"

namespace fs = std::filesystem;

namespace project_editor {

// Compares the whole title exactly, case included, with each listed system title.
bool IsSystemFileTitle(std::string_view title) {
    return std::any_of(std::begin(kSystemFileTitles), std::end(kSystemFileTitles),
                       [&](const char* t) { return title == t; });
}

std::string CutToGbkBytes(std::string_view utf8, std::size_t limit) { return platform::CutToGbkBytes(utf8, limit); }

std::string_view PartTextLabel(PartTextField field) {
    switch (field) {
        case PartTextField::Name: return "商品名称";
        case PartTextField::GoodsCode: return "商品代号";
        case PartTextField::Price: return "商品单价";
        case PartTextField::WebLink: return "WEB链接";
        case PartTextField::Voice: return "语音文件";
    }
    // Reached only for a value outside the enum; the label is then empty.
    return {};
}

// Collects every refusal in dialog order, although Save reports only the first.
std::vector<std::pair<PartTextField, std::string>> UnstorableTexts(const PartParamTexts& t) {
    std::vector<std::pair<PartTextField, std::string>> refused;
    const std::pair<PartTextField, const std::string*> fields[] = {
        {PartTextField::Name, &t.name},       {PartTextField::GoodsCode, &t.goodsCode},
        {PartTextField::Price, &t.price},     {PartTextField::WebLink, &t.webLink},
        {PartTextField::Voice, &t.voice}};
    for (const auto& [field, text] : fields)
        if (std::string m = platform::UnstorableTextMessage(PartTextLabel(field), *text); !m.empty())
            refused.emplace_back(field, std::move(m));
    return refused;
}

// Skips spaces and tabs, reads at most one sign, then stops at the first non-digit. The value is
// capped at INT_MAX+1 at each step, so long inputs cannot overflow. For example, "  -12ab" gives
// -12, "abc" gives 0, "99999999999" gives INT_MAX, and "-99999999999" gives INT_MIN.
int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = std::min<long long>(v * 10 + (text[i] - '0'), INT_MAX + 1LL);
    if (negative) v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Examples: "" or "0" gives 1, "42x" gives 42, "150" gives 99.
int ClampedDepth(std::string_view text) {
    const int d = LeadingNumber(text);
    return d <= 0 ? 1 : d >= 100 ? 99 : d;
}

bool PartParams::SetPartIndex(int part) {
    m_part = part >= 0 && part < m_store.PartCount() ? part : -1;
    // Cleared so that a Save without a fresh Init frees no slot for an earlier part's depth.
    m_depthAtOpening = -1;
    return m_part >= 0;
}

PartParamTexts PartParams::Init() {
    PartParamTexts t;
    if (!valid()) return t;
    PartRecord& p = m_store.Part(m_part);
    const FaceRecord& f = m_store.Face(m_part);
    const char kind = f.FaceKind();
    // Any face kind other than 'G' or 'P' is shown as JPG.
    t.type = kind == 'G' ? "GIF" : kind == 'P' ? "PNG" : "JPG";
    t.showCount = std::to_string(f.FaceCount());
    // The remembered depth is the clamped one, which is what Save compares with.
    const int depth = std::clamp(p.Depth(), 1, 99);
    m_depthAtOpening = depth;
    t.depth = std::to_string(depth);
    // The record keeps the texts as the dialog will save them.
    p.SetName(CutToGbkBytes(p.Name(), kNameLimit));
    p.SetGoodsCode(CutToGbkBytes(p.GoodsCode(), kGoodsCodeLimit));
    p.SetVoiceText(CutToGbkBytes(p.VoiceText(), kVoiceLimit));
    p.SetWebLink(CutToGbkBytes(p.WebLink(), kWebLinkLimit));
    p.SetPrice(CutToGbkBytes(p.Price(), kPriceLimit));
    t.name = p.Name();
    t.goodsCode = p.GoodsCode();
    t.voice = p.VoiceText();
    t.webLink = p.WebLink();
    t.price = p.Price();
    // Left-aligned with four decimals, so a scale of 1.5 shows as "1.5000  ".
    t.scale = platform::FormatNumbers("%-8.4f", static_cast<double>(p.Scale()));
    return t;
}

SaveResult PartParams::Save(const PartParamTexts& t, std::string_view scaleChoice, std::string* error) {
    if (!valid()) return SaveResult::NoProject;
    // Checked before any write, so a refusal leaves the record untouched.
    if (const auto refused = UnstorableTexts(t); !refused.empty()) {
        if (error) *error = refused.front().second;
        return SaveResult::Failed;
    }
    PartRecord& p = m_store.Part(m_part);
    FaceRecord& f = m_store.Face(m_part);
    // Only the first letter is kept: "GIF" stores 'G', and show count "3" stores '3'.
    if (!t.type.empty()) f.SetFaceKind(t.type[0]);
    if (!t.showCount.empty()) f.SetFaceCountLetter(t.showCount[0]);
    p.SetName(CutToGbkBytes(t.name, kNameLimit));
    p.SetGoodsCode(CutToGbkBytes(t.goodsCode, kGoodsCodeLimit));
    p.SetVoiceText(CutToGbkBytes(t.voice, kVoiceLimit));
    p.SetWebLink(CutToGbkBytes(t.webLink, kWebLinkLimit));
    p.SetPrice(CutToGbkBytes(t.price, kPriceLimit));
    const int depth = ClampedDepth(t.depth);
    // Frees the slot only when the depth changed and Init remembered one, and only while that slot
    // still holds this part. Example: opened at depth 5 and saved at 7, so the depth-5 slot is
    // emptied. The current slot is cleared too when it was that one.
    if (depth != m_depthAtOpening && m_depthAtOpening > 0) {
        StageSlot& old = m_slots.Slot(DepthToSlot(m_depthAtOpening, SlotRange::FromZero));
        if (old.part == m_part) {
            old.Empty();
            const int s = DepthToSlot(m_depthAtOpening, SlotRange::FromZero);
            if (m_slots.Current() == s) m_slots.SetCurrent(kNoSlot);
        }
    }
    p.SetDepth(depth);
    // The other scale choice leaves this part's scale as it is here.
    if (scaleChoice == kScaleChoices[0]) p.SetScale(1.0f);
    m_store.AddModified();
    const SaveResult r = m_store.Save(error);
    // Advanced only on a successful save, so after a failed save the next attempt still compares
    // with the opening depth.
    if (r == SaveResult::Saved) m_depthAtOpening = depth;
    return r;
}

void PartParams::SetShowCount(char digit) {
    if (!valid()) return;
    m_store.Face(m_part).SetFaceCountLetter(digit);
    m_store.AddModified();
}

// Caption-type rows 'T' and 'K' keep their scale. The store is marked modified only when some part
// changed, and nothing is saved.
int PartParams::SetAllScales() {
    int n = 0;
    for (int i = 0; i < m_store.PartCount(); ++i) {
        PartRecord& p = m_store.Part(i);
        if (p.RowType() == 'T' || p.RowType() == 'K') continue;
        p.SetScale(1.0f);
        ++n;
    }
    if (n > 0) m_store.AddModified();
    return n;
}

DeleteResult PartParams::Delete(std::vector<int>& moves, std::string* error) {
    moves.clear();
    if (!valid()) return DeleteResult::NoPart;
    const int n = m_store.PartCount();
    const int m = m_store.FaceCount();
    ProjectFile& file = m_store.Project();
    // Example: with N=5 and part 2 deleted, records 3 and 4 move to 2 and 3, the old last records
    // are reset, and moves becomes [0,1,-1,2,3].
    for (int i = m_part; i + 1 < n; ++i) {
        file.parts[static_cast<std::size_t>(i)] = file.parts[static_cast<std::size_t>(i + 1)];
        file.faces[static_cast<std::size_t>(i)] = file.faces[static_cast<std::size_t>(i + 1)];
    }
    file.parts[static_cast<std::size_t>(n - 1)].Reset();
    file.faces[static_cast<std::size_t>(n - 1)].Reset();
    moves.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) moves[static_cast<std::size_t>(i)] = i < m_part ? i : i == m_part ? -1 : i - 1;
    m_store.SetPartCount(n - 1);
    if (m > n - 1) file.SetFaceCount(n - 1);
    int selected = -1;
    // Empties the deleted part's slots and renumbers the rest; the selection result is not used.
    ApplyRecordMoves(moves, m_slots, selected);
    // Leaves the object invalid, so a new SetPartIndex is needed before further edits.
    m_part = -1;
    m_store.AddModified();
    // Any save result other than Failed counts as Deleted.
    return m_store.Save(error) == SaveResult::Failed ? DeleteResult::SaveFailed : DeleteResult::Deleted;
}

ListPickResult PartParams::ApplyListPick(int kind, int face, std::string_view text) {
    if (!valid() || text.empty() || kind < 1 || kind > 4) return ListPickResult::Ignored;
    FaceRecord& f = m_store.Face(m_part);
    if (face < 0 || face >= f.FaceCount()) return ListPickResult::Ignored;
    if (!platform::CharactersGbkCannotHold(text).empty()) return ListPickResult::Unstorable;
    // When the control letter is not '1', kinds 2 and 4 keep a single string, so the pick always
    // goes to face 0. This matches MediaCellText, which shows only row 0 then.
    if ((kind == 2 && f.PictureControlLetter() != '1') || (kind == 4 && f.SoundControlLetter() != '1')) face = 0;
    std::int32_t offset = f.StringOffset(kind, face);
    std::int32_t length = f.StringLength(kind, face);
    const std::string gbk = platform::Utf8ToGbkLossy(text);
    const auto wanted = static_cast<std::int32_t>(platform::GbkCutLength(gbk, kMaxAddStringBytes));
    // The existing place is reused when it exists and is at least as long as the cut GBK text.
    // Otherwise -1 asks AddString for a new place. Example: an old length of 10 and a new text of
    // 14 bytes gives a new place.
    std::int32_t newOffset = offset < 0 || length < wanted ? -1 : offset;
    std::int32_t newLength = length;
    if (m_store.AddString(newOffset, newLength, text) == AddStringResult::PoolFull) return ListPickResult::PoolFull;
    // The length is stored in one byte.
    f.SetString(kind, face, newOffset, static_cast<std::uint8_t>(newLength));
    m_store.AddModified();
    return ListPickResult::Applied;
}

void PartParams::SetFacePictureSize(int width, int height) {
    if (!valid() || width <= 0 || height <= 0) return;
    // For example, 640 by 480 is stored as "640,480".
    m_store.Part(m_part).SetFacePictureSize(std::to_string(width) + "," + std::to_string(height));
    m_store.AddModified();
}

std::vector<std::string> ListVoiceFiles(const fs::path& soundFolder) {
    std::vector<std::string> names;
    for (const fs::path& p : platform::ListFiles(soundFolder, "*")) {
        // The cap is checked before each add, so the list never exceeds kMaxListedNames.
        if (names.size() >= kMaxListedNames) break;
        const std::string name = p.filename().string();
        const auto dot = name.rfind('.');
        // The title is the name before its last dot, so "photo.jpg" is left out.
        if (IsSystemFileTitle(dot == std::string::npos ? name : name.substr(0, dot))) continue;
        names.push_back(name);
    }
    return names;
}

// An empty project folder gives no choices at all.
std::vector<std::string> ListVoiceChoices(const fs::path& projectFolder) {
    if (projectFolder.empty()) return {};
    std::vector<std::string> names = ListVoiceFiles(projectFolder / fs::path(std::string(kSoundSubfolderName)));
    // Video names skip the system-title filter. A video is added only when its exact name is not
    // already in the list, and it shares the same cap.
    for (const fs::path& p : platform::ListFiles(projectFolder / kVideoFolderName, "*")) {
        if (names.size() >= kMaxListedNames) break;
        const std::string name = p.filename().string();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string VoiceExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    // Examples: "clip.mpeg" gives "mpe", while "a." and "noext" give "mp3".
    if (dot == std::string_view::npos || dot + 1 >= name.size()) return "mp3";
    return std::string(name.substr(dot + 1, 3));
}

int MediaFaceCount(const CProjectStore& store, int part) {
    if (part < 0 || part >= store.PartCount()) return 0;
    // A count outside 0..kMaxFacesShown is clamped for display.
    return std::clamp(store.Project().faces[static_cast<std::size_t>(part)].FaceCount(), 0, kMaxFacesShown);
}

std::string MediaCellText(const CProjectStore& store, int part, int column, int row) {
    if (part < 0 || part >= store.PartCount() || row < 0 || row >= MediaFaceCount(store, part)) return {};
    const FaceRecord& f = store.Project().faces[static_cast<std::size_t>(part)];
    // Columns 1 and 3 have a string per row. Column 2 has one per row only with picture control
    // '1', otherwise only in row 0. Column 4 has one per row with sound control '1', only in row 0
    // with '3', and otherwise "------" in every row.
    switch (column) {
        case 1: return store.GetFaceString(part, 1, row);
        case 2:
            if (f.PictureControlLetter() == '1') return store.GetFaceString(part, 2, row);
            return row == 0 ? store.GetFaceString(part, 2, 0) : std::string();
        case 3: return store.GetFaceString(part, 3, row);
        case 4:
            if (f.SoundControlLetter() == '1') return store.GetFaceString(part, 4, row);
            if (f.SoundControlLetter() == '3') return row == 0 ? store.GetFaceString(part, 4, 0) : std::string();
            return "------";
        default: return {};
    }
}

// Returns false without a change when the part has no faces, already has the kind-1 face-0 string,
// has an empty face name, or the pool is full.
bool SeedFaceName(CProjectStore& store, int part) {
    if (part < 0 || part >= store.PartCount() || MediaFaceCount(store, part) <= 0) return false;
    FaceRecord& f = store.Face(part);
    if (f.StringOffset(1, 0) >= 0) return false;
    const std::string face = store.Part(part).FaceName();
    if (face.empty()) return false;
    // An offset of -1 makes AddString place the name anew.
    std::int32_t offset = -1, length = 0;
    if (store.AddString(offset, length, face) == AddStringResult::PoolFull) return false;
    f.SetString(1, 0, offset, static_cast<std::uint8_t>(length));
    store.AddModified();
    return true;
}

}  // namespace project_editor
