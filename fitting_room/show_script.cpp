// The script reader. A scanner cuts the text into blocks by their opening
// and closing characters; each block's text (plus a closing ';') goes to the
// parser of its kind, which cuts it into tokens at ':' (a keyword), ',' and
// ';' (a value, ';' also ending the entry) and, in move scenes, ')' (a value
// and the end of a step). Bytes are looked at as unsigned, so the second
// bytes of GBK characters in names are kept like any other character.
#include "fitting_room/show_script.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "platform/number_text.h"
#include "platform/text.h"

namespace fitting_room {

namespace {

// atoi/atof as the script's numbers are meant: leading blanks skipped,
// trailing text ignored, no number gives 0; out-of-range values are clamped.
std::int32_t ToInt(const std::string& token) {
    // Whatever the sign and digits give is pinned into 32-bit range. strtoll already saturates at
    // the long long limits, so "99999999999" becomes 2147483647 and "-x" becomes 0.
    errno = 0;
    const long long v = std::strtoll(token.c_str(), nullptr, 10);
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

float ToFloat(const std::string& token) {
    // A NaN from the decimal reader fails v == v and becomes 0. The clamp to ±1e30 keeps the cast
    // inside float's range.
    const double v = platform::ReadDecimal(token.c_str());
    if (!(v == v)) return 0.0f;
    return static_cast<float>(std::clamp(v, -1.0e30, 1.0e30));
}

// The keyword's number: "MV1".."MV9" and "MVA" (prefix "MV"), or "BMP1".."BMPA".
int NumberedKeyword(const std::string& token, std::string_view prefix) {
    // Gives a 0-based number. With prefix "MV", "MV3" gives 2 and "MVA" gives 9, while "MV10" (one
    // byte too long) and "MVB" give -1.
    if (token.size() != prefix.size() + 1 || token.compare(0, prefix.size(), prefix) != 0) return -1;
    const char c = token.back();
    if (c >= '1' && c <= '9') return c - '1';
    if (c == 'A') return 9;
    return -1;
}

// Token text grows up to 17 bytes, never ending inside a GBK character.
class Token {
public:
    // Once the token is full, further bytes are dropped until Take. The cut keeps the longest
    // prefix within kTokenLimit that does not split a two-byte character.
    void Add(unsigned char c) {
        if (m_full) return;
        m_text.push_back(static_cast<char>(c));
        if (m_text.size() > kTokenLimit) {
            m_text.resize(platform::GbkCutLength(m_text, kTokenLimit));
            m_full = true;
        }
    }
    // The moved-from string is cleared explicitly because its state after a move is unspecified.
    // This resets the token for the next keyword or value.
    std::string Take() {
        std::string t = std::move(m_text);
        m_text.clear();
        m_full = false;
        return t;
    }
    bool Empty() const { return m_text.empty(); }

private:
    std::string m_text;
    bool m_full = false;
};

// Cuts at a character boundary first, so the UTF-8 conversion never sees half a GBK character.
std::string NameFromGbk(const std::string& gbk, std::size_t limit) {
    return platform::GbkToUtf8(std::string_view(gbk).substr(0, platform::GbkCutLength(gbk, limit)));
}

// '[' block: a move scene of steps.
void ParseSceneBlock(std::string text, ShowTables& t) {
    // When the scene or step tables are past their limits, the whole block is ignored.
    if (t.sceneCount > kSceneCountCap || t.stepCount > kStepBlockLimit) return;
    // The added ';' makes the loop flush the block's last value.
    text.push_back(';');
    // The scene is written into the next free slot. It is only counted at the end if a NUM value
    // marked it as a move scene, so a block without NUM leaves the slot to be overwritten.
    ShowRecord& scene = t.scenes[t.sceneCount];
    scene = ShowRecord();
    const int blockFirstStep = t.stepCount;
    if (t.stepCount < kStepRecords) t.steps[t.stepCount] = ShowRecord();

    Token token;
    std::string keyword;
    // slot counts the MV keywords within the current step, picture is that keyword's number, and
    // values counts the values seen since it.
    int slot = -1, picture = -1, values = 0;

    // Returns null once the step table is full, so later step values are dropped.
    auto step = [&]() -> ShowRecord* { return t.stepCount < kStepRecords ? &t.steps[t.stepCount] : nullptr; };
    // "MV2:10,20,1,2,0.5,0.1" fills slot 0 with picture 1 and a key row x 10, y 20, dx 1, dy 2,
    // scale 0.5, dscale 0.1. A seventh value is ignored.
    auto value = [&](const std::string& v) {
        if (NumberedKeyword(keyword, "MV") >= 0) {
            ShowRecord* s = step();
            if (!s || slot < 0) return;
            ++values;
            if (values == 1) {
                s->slotPicture[slot] = picture;
                if (t.keyRowCount >= kKeyRows) {  // the table is full: the slot gets no row
                    s->slotIndex[slot] = -1;
                    return;
                }
                const int row = t.keyRowCount++;
                s->slotIndex[slot] = row;
                KeyRow& r = t.keyRows[row];
                r = KeyRow();
                // x is overwritten at once. y, dx and dy keep 100, 1 and 1 until later values
                // arrive.
                r.x = 100, r.y = 100, r.dx = 1, r.dy = 1;
                r.x = ToInt(v);
                return;
            }
            const int row = s->slotIndex[slot];
            if (values > 6 || row < 0 || row >= kKeyRows) return;
            KeyRow& r = t.keyRows[row];
            // The slot becomes active only with a second value, so a one-value entry takes a key
            // row but is not active.
            s->slotActive[slot] = 'Y';
            switch (values) {
                case 2: r.y = ToInt(v); break;
                case 3: r.dx = ToInt(v); break;
                case 4: r.dy = ToInt(v); break;
                case 5: r.scale = ToFloat(v); break;
                case 6: r.dscale = ToFloat(v); break;
                default: break;
            }
        } else if (keyword == "TIM") {
            if (ShowRecord* s = step()) s->countOrDelay = ToInt(v);
        } else if (keyword == "NUM") {
            // slotIndex[0] and slotIndex[1] (set after the loop) bound the scene's steps as the
            // range [first, end).
            scene.countOrDelay = ToInt(v);
            scene.moveScene = 'Y';
            scene.slotIndex[0] = blockFirstStep;
        } else if (keyword == "WAV") {
            scene.ownWave = 'Y';
            scene.waveName = NameFromGbk(v, kWaveNameLimit);
        }
    };

    for (unsigned char c : text) {
        // Blanks are dropped here, and '(' only opens a step, whose ')' is handled below.
        if (c == ' ' || c == '(') continue;
        if (c == ':') {
            keyword = token.Take();
            const int n = NumberedKeyword(keyword, "MV");
            if (n >= 0) {
                // Each MV keyword in a step takes the next slot. Past the last slot, further
                // keywords reuse the last one.
                slot = std::min(slot + 1, kShowSlots - 1);
                picture = n;
                values = 0;
            }
        } else if (c == ',' || c == ';' || c == ')') {
            // An entry's end right after a separator is no further value.
            if (c == ',' || !token.Empty()) value(token.Take());
            // A ')' closes the step by advancing stepCount and clearing the next record. When the
            // table is full, stepCount stays and step() yields null.
            if (c == ')') {
                if (t.stepCount < kStepRecords) {
                    ++t.stepCount;
                    if (t.stepCount < kStepRecords) t.steps[t.stepCount] = ShowRecord();
                }
                slot = -1;
                values = 0;
            }
        } else {
            token.Add(c);
        }
    }
    // The scene's steps end here, whether or not it became a move scene.
    scene.slotIndex[1] = t.stepCount;
    if (scene.IsMoveScene() && t.sceneCount < kSceneCountCap) ++t.sceneCount;
}

// '(' block: a pose scene. Blanks belong to the tokens here.
void ParseKeyBlock(std::string text, ShowTables& t) {
    // Blanks are not skipped in pose blocks, so "MV1 " is not a keyword match.
    if (t.sceneCount > kSceneCountCap) return;
    text.push_back(';');
    ShowRecord& scene = t.scenes[t.sceneCount];
    scene = ShowRecord();
    Token token;
    std::string keyword;
    int slot = -1, picture = -1, values = 0;

    auto value = [&](const std::string& v) {
        if (NumberedKeyword(keyword, "MV") >= 0) {
            // Each slot's values are, in order, x into a new position entry, y, and then the
            // slot's scale.
            if (slot < 0) return;
            ++values;
            if (values == 1) {
                scene.slotPicture[slot] = picture;
                if (t.positionCount >= kPoseEntries) {
                    scene.slotIndex[slot] = -1;
                    return;
                }
                const int entry = t.positionCount++;
                scene.slotIndex[slot] = entry;
                t.positions[entry] = ShowPosition{ToInt(v), 0};
                return;
            }
            const int entry = scene.slotIndex[slot];
            if (values > 3 || entry < 0 || entry >= kPoseEntries) return;
            scene.slotActive[slot] = 'Y';
            if (values == 2) t.positions[entry].y = ToInt(v);
            if (values == 3) scene.slotScale[slot] = ToFloat(v);
        } else if (keyword == "TIM") {
            // In a pose block, TIM sets the scene's own delay rather than a step's.
            scene.countOrDelay = ToInt(v);
        }
    };

    for (unsigned char c : text) {
        if (c == ':') {
            keyword = token.Take();
            const int n = NumberedKeyword(keyword, "MV");
            if (n >= 0) {
                slot = std::min(slot + 1, kShowSlots - 1);
                picture = n;
                values = 0;
            }
        } else if (c == ',' || c == ';') {
            if (c == ',' || !token.Empty()) value(token.Take());
        } else {
            token.Add(c);
        }
    }
    bool any = false;
    // The pose scene is counted only if at least one slot got a second value.
    for (int s = 0; s < kShowSlots; ++s) any = any || scene.Active(s);
    if (any && t.sceneCount < kSceneCountCap) ++t.sceneCount;
}

// '<' block: pictures, key colour, background, beat.
void ParsePictureBlock(std::string text, ShowTables& t) {
    text.push_back(';');
    ShowPictureBlock& p = t.pictures;
    // The key colour is reset for every '<' block, while names, states, background and beat stay
    // from earlier blocks.
    p.rgb = {0, 0, 0};
    Token token;
    std::string keyword;
    // component restarts at each keyword, so "RGB:255,0,255" fills red, green and blue in order.
    // Values past the third are ignored.
    int component = 0;

    auto value = [&](const std::string& v) {
        const int picture = NumberedKeyword(keyword, "BMP");
        if (keyword == "RGB") {
            if (component < 3) p.rgb[component] = ToInt(v);
            ++component;
        } else if (keyword == "BG") {
            p.background = ToInt(v);
        } else if (keyword == "WAV") {
            p.beatWave = platform::GbkToUtf8(v);
        } else if (picture >= 0) {
            p.names[picture] = platform::GbkToUtf8(v);
            // An empty name leaves the picture's earlier state as it was.
            if (!v.empty()) p.states[picture] = kPictureNamed;
        }
    };

    for (unsigned char c : text) {
        if (c == ':') {
            keyword = token.Take();
            component = 0;
        } else if (c == ',' || c == ';') {
            if (c == ',' || !token.Empty()) value(token.Take());
        } else {
            token.Add(c);
        }
    }
}

}  // namespace

// The tables are emptied before parsing, so a script without blocks leaves them empty.
void ParseShowScript(std::string_view gbk, ShowTables& tables) {
    tables.Empty();
    gbk = gbk.substr(0, std::min(gbk.size(), kScriptReadLimit));
    // Script texts end at a NUL, as the file was read into a terminated buffer.
    gbk = gbk.substr(0, std::min(gbk.size(), gbk.find('\0')));

    // Outside a block, only '[', '(' and '<' matter and every other byte is skipped. Inside, the
    // other openers are plain text, so a '[' block can hold ')' step ends. A block still open at
    // the end is dropped.
    char open = 0, close = 0;
    std::string block;
    for (unsigned char c : gbk) {
        if (!open) {
            if (c == '[') open = '[', close = ']';
            else if (c == '(') open = '(', close = ')';
            else if (c == '<') open = '<', close = '>';
            block.clear();
            continue;
        }
        // Control bytes below 25, such as line breaks, never reach the block text.
        if (c < 25) continue;
        if (c == static_cast<unsigned char>(close)) {
            if (open == '[') ParseSceneBlock(block, tables);
            else if (open == '(') ParseKeyBlock(block, tables);
            else ParsePictureBlock(block, tables);
            open = 0;
            continue;
        }
        // The first 600 characters are kept; later ones all land on the 601st place.
        if (block.size() < kBlockTextLimit) block.push_back(static_cast<char>(c));
        else if (block.size() == kBlockTextLimit) block.push_back(static_cast<char>(c));
        else block.back() = static_cast<char>(c);
    }
}

// The folder and file names are built as u8string, so they are taken as UTF-8 on every platform.
std::filesystem::path ShowScriptPath(const std::filesystem::path& base) {
    return base / std::filesystem::path(std::u8string(kShowFolder.begin(), kShowFolder.end())) /
           std::filesystem::path(std::u8string(kShowScriptName.begin(), kShowScriptName.end()));
}

std::filesystem::path ShowFilePath(const std::filesystem::path& base, const std::string& name, const char* ext) {
    const std::string file = name + ext;
    return base / std::filesystem::path(std::u8string(kShowFolder.begin(), kShowFolder.end())) /
           std::filesystem::path(std::u8string(file.begin(), file.end()));
}

// Returns false only when the file cannot be opened. The text is cut to the bytes actually read
// (gcount), so a short file gives a short text.
bool LoadShowScript(const std::filesystem::path& base, ShowTables& tables) {
    std::ifstream in(ShowScriptPath(base), std::ios::binary);
    if (!in) return false;
    std::string text(kScriptReadLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    ParseShowScript(text, tables);
    return true;
}

ShowTables& ShowStageTables() {
    // The tables are allocated once and never deleted, so no destructor runs at exit and
    // references stay usable.
    static auto* tables = new ShowTables();
    return *tables;
}

void ResetShowStageTables() { ShowStageTables().Empty(); }

}  // namespace fitting_room
