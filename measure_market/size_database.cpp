// The body records and the size chart of CSizeDatabase: files, records and
// the text pool. Matching lives in size_matching.cpp.
//
// Every table keeps the bytes of its file format; counts live in the file
// headers. Reads are bounded by the tables whatever a file announces, and a
// save goes through a temporary file, so a failed write leaves the old file
// and is reported instead of taken for stored.
#include "measure_market/size_database.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "measure_market/measure_data.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/record.h"
#include "platform/text.h"

namespace measure {

namespace {

// The largest chart file the tables can hold, used as the read bound in LoadSizes: 28 + 200 × 48 +
// 1800 × 12 + 38000 = 69228 bytes.
constexpr std::size_t kSizeFileMax =
    kSizeHeaderBytes + kMaxSizeRows * kSizeRecordBytes + kMaxSlots * kSlotBytes + kPoolBytes;

// Slot positions of the text fields 1-5, 8 and 9 in a row.
constexpr int kFieldOfSlot[7] = {1, 2, 3, 4, 5, 8, 9};

// Keeps a byte only when it is nonzero ASCII, so 'M' stays 'M' while a zero byte or any byte from
// 0x80 up (such as half of a GBK character) reads as a space.
char AsciiOrBlank(char c) { return static_cast<unsigned char>(c) < 0x80 && c != 0 ? c : ' '; }

// Whether anything stands at a path: a file, a folder, a link (broken or
// not), or something that cannot even be looked at.
bool SomethingAt(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a broken link still counts as something that stands
    // at the path.
    const auto st = std::filesystem::symlink_status(p, ec);
    if (st.type() == std::filesystem::file_type::not_found) return false;
    // On an error the type is none, so the error_code makes the path count as present. Only a
    // clean not_found answer lets the loaders create a new file there.
    return ec || st.type() != std::filesystem::file_type::none;
}

}  // namespace

// A linear search of kFieldOfSlot. For example, field 8 gives slot position 5, while field 6 or 7
// (the sex and digit columns) gives -1 because those fields have no text.
int FieldSlotIndex(int field) {
    for (int i = 0; i < 7; ++i)
        if (kFieldOfSlot[i] == field) return i;
    return -1;
}

CSizeDatabase& SizeDatabase() {
    // A function-local static, built on first use and destroyed at exit, when its destructor may
    // write the chart.
    static CSizeDatabase db;
    return db;
}

CSizeDatabase::CSizeDatabase() { Reset(); }

CSizeDatabase::~CSizeDatabase() {
    // Only when a base directory has been set. SaveSizes itself writes nothing while the chart is
    // unchanged or its file is kept.
    if (!m_base.empty()) SaveSizes();
}

void CSizeDatabase::Reset() {
    m_base.clear();  // nothing is written until a directory is set again
    m_lastError.clear();
    // Header bytes start as spaces; bytes 26–27, the count at 28–31 and bytes 32–51 are then
    // zeroed, so an empty body file is these 52 bytes.
    m_bodyHeader.fill(' ');
    platform::RecordWriter h(m_bodyHeader);
    h.Fill(26, 2, 0);
    h.I32(kBodyCountOffset, 0);
    h.Fill(32, 20, 0);
    // All 40 records are reset, not only the counted ones, so BodyValue on an uncounted index
    // reads -1.
    m_bodies.assign(kMaxBodies, NewBody());
    m_selectedBody = -1;
    m_bodiesKept = m_bodiesUnreadable = false;
    ResetSizes();
    m_chartKept = m_chartUnreadable = false;
}

void CSizeDatabase::ResetSizes() {
    m_sizeHeader.fill(0);
    // Only bytes 0–3 are spaces; the zeros leave the row, slot and pool counts at 0.
    m_sizeHeader[0] = m_sizeHeader[1] = m_sizeHeader[2] = m_sizeHeader[3] = ' ';
    m_rows.assign(kMaxSizeRows, NewRow());
    m_slots.assign(static_cast<std::size_t>(kMaxSlots) * kSlotBytes, 0);
    // Each slot starts with offset -1, which StoreText, ReadText and MarkSlotFree all treat as
    // never used.
    for (int i = 0; i < kMaxSlots; ++i) SetSlot(i, Slot{});
    m_pool.assign(kPoolBytes, ' ');
    m_ranges.assign(kMaxSizeRows, SizeRangeRecord{});
    m_paramFlag = ' ';
    // Clean, so SaveSizes writes nothing until an edit sets 'Y'.
    m_dirty = ' ';
    ResetFilter(0);
}

// A fresh record has a blank sex byte, spaces at bytes 44–49, a zeroed name and all 46 values at
// -1, meaning not given.
CSizeDatabase::BodyBytes CSizeDatabase::NewBody() {
    BodyBytes b{};
    platform::RecordWriter w(b);
    w.Char(0, ' ');
    w.Fill(44, 6, ' ');
    for (int i = 0; i < kBodyValues; ++i) w.I32(kBodyValuesOffset + 4 * i, -1);
    return b;
}

// A fresh row has kind ' ', sex 'M', digit '1' and mark ' '. Its ten int32 values at bytes 8–47
// are all -1; the first seven are the text slots, so the row has no texts.
CSizeDatabase::RowBytes CSizeDatabase::NewRow() {
    RowBytes r{};
    platform::RecordWriter w(r);
    w.Char(0, ' ');
    w.Char(1, 'M');
    w.Char(2, '1');
    w.Char(3, ' ');
    w.Fill(4, 2, ' ');
    for (int i = 0; i < 10; ++i) w.I32(8 + 4 * i, -1);
    return r;
}

// Stores the path exactly as given.
void CSizeDatabase::CopyTrimmedName(const std::filesystem::path& base) { m_base = base; }

std::filesystem::path CSizeDatabase::BodyFile() const { return DataFile(m_base, kBodyFileName); }
std::filesystem::path CSizeDatabase::SizeFile() const { return DataFile(m_base, kSizeFileName); }

bool CSizeDatabase::Save(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A failure to create the folder is not reported here; the atomic save that follows fails and
    // reports it instead.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!platform::SaveFileAtomic(file, bytes, &error)) {
        // Falls back to a generic message naming the file when the platform gives no reason.
        m_lastError = error.empty() ? "无法写入 " + platform::UserPath(file) : error;
        return false;
    }
    m_lastError.clear();
    return true;
}

// ---- body records -------------------------------------------------------------

int CSizeDatabase::GetBodyCount() const { return platform::RecordReader(m_bodyHeader).I32(kBodyCountOffset); }

// The count lives in header bytes 28–31.
void CSizeDatabase::SetBodyCount(int count) { platform::RecordWriter(m_bodyHeader).I32(kBodyCountOffset, count); }

// Only the counted records are written; for example, 3 bodies give 52 + 3 × 236 = 760 bytes.
std::vector<std::uint8_t> CSizeDatabase::BodyFileBytes() const {
    std::vector<std::uint8_t> out(m_bodyHeader.begin(), m_bodyHeader.end());
    for (int i = 0; i < GetBodyCount(); ++i) out.insert(out.end(), m_bodies[i].begin(), m_bodies[i].end());
    return out;
}

LoadResult CSizeDatabase::LoadBodies() {
    const std::filesystem::path file = BodyFile();
    // The table is emptied before the read, so a rejected file leaves an empty table.
    m_bodies.assign(kMaxBodies, NewBody());
    m_bodiesKept = false;
    const auto bytes = platform::ReadWholeFile(file, kBodyHeaderBytes + kMaxBodies * kBodyRecordBytes);
    m_bodiesUnreadable = false;
    // With no bytes read, what stands at the path decides the result: something there is kept and
    // marked unreadable, while nothing there gets a new empty file.
    if (!bytes) {
        SetBodyCount(0);
        if (SomethingAt(file)) {
            m_bodiesKept = m_bodiesUnreadable = true;
            return LoadResult::Missing;
        }
        return SaveBodies() ? LoadResult::Created : LoadResult::Missing;
    }
    // Counts whole records after the header. For example, a 1000-byte file holds (1000 − 52) / 236
    // = 4, so an announced count of 5 is rejected. A file shorter than its header gives -1.
    const std::int64_t present =
        bytes->size() < kBodyHeaderBytes ? -1 : static_cast<std::int64_t>((bytes->size() - kBodyHeaderBytes) / kBodyRecordBytes);
    const std::int32_t announced = present < 0 ? -1 : platform::RecordReader(*bytes).I32(kBodyCountOffset);
    if (present < 0 || announced < 0 || announced > kMaxBodies || announced > present) {
        SetBodyCount(0);
        m_bodiesKept = true;
        return LoadResult::Rejected;
    }
    // The header is copied only after every check has passed, so a rejected file never sets the
    // count.
    std::copy_n(bytes->begin(), kBodyHeaderBytes, m_bodyHeader.begin());
    const int count = announced;
    for (int i = 0; i < count; ++i)
        std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(kBodyHeaderBytes + i * kBodyRecordBytes),
                    kBodyRecordBytes, m_bodies[i].begin());
    return LoadResult::Loaded;
}

const char* CSizeDatabase::bodyKeptText() const {
    if (!m_bodiesKept) return "";
    return m_bodiesUnreadable ? kTextBodiesUnreadable : kTextBodiesKept;
}

const char* CSizeDatabase::chartKeptText() const {
    if (!m_chartKept) return "";
    return m_chartUnreadable ? kTextChartUnreadable : kTextChartKept;
}

bool CSizeDatabase::SaveBodies() {
    // While the file is kept, the user is told why, and nothing is written.
    if (m_bodiesKept) {
        m_lastError = bodyKeptText();
        return false;
    }
    return Save(BodyFile(), BodyFileBytes());
}

// Writes nothing itself; the next SaveBodies writes over the kept file.
void CSizeDatabase::StartNewBodies() {
    m_bodies.assign(kMaxBodies, NewBody());
    SetBodyCount(0);
    m_selectedBody = -1;
    m_bodiesKept = m_bodiesUnreadable = false;
}

namespace {

// The GBK bytes a save stores for a name: cut to the field on a character;
// nullopt when the name holds characters GBK has not.
std::optional<std::string> StoredName(const std::string& utf8) {
    auto gbk = platform::Utf8ToGbk(utf8);
    // The limit of 25 bytes leaves the field's last byte zero.
    if (gbk) gbk->resize(platform::GbkCutLength(*gbk, kBodyNameField - 1));
    return gbk;
}

}  // namespace

bool CSizeDatabase::WriteBody(BodyBytes& record, const std::string texts[2], const std::int32_t* values, int n,
                              bool keepName) const {
    std::optional<std::string> name;
    // The name is converted before any byte is written, so a refusal leaves the record untouched.
    // keepName skips the conversion.
    if (!keepName && !(name = StoredName(texts[0]))) return false;
    platform::RecordWriter w(record);
    // The sex is the first byte of texts[1], blanked unless it is ASCII.
    w.Char(0, texts[1].empty() ? ' ' : AsciiOrBlank(texts[1][0]));
    if (name) {
        // The whole field is zeroed first, so a shorter name leaves no tail of the old one.
        w.Fill(kBodyNameOffset, kBodyNameField, 0);
        w.Bytes(kBodyNameOffset, std::span(reinterpret_cast<const std::uint8_t*>(name->data()), name->size()));
    }
    // Only the first n values (at most 46) are written; the rest keep what the record held.
    n = std::clamp(n, 0, kBodyValues);
    for (int i = 0; i < n; ++i) w.I32(kBodyValuesOffset + 4 * i, values[i]);
    return true;
}

StoreResult CSizeDatabase::AddBody(const std::string texts[2], const std::int32_t* values, int n) {
    if (m_bodiesKept) return StoreResult::FileKept;
    const int count = GetBodyCount();
    // Refuses when 40 records are already counted.
    if (count > kMaxBodies - 1) return StoreResult::TableFull;
    // A copy of the record slot being filled, put back if the write fails.
    const BodyBytes before = m_bodies[count];
    if (!WriteBody(m_bodies[count], texts, values, n)) return StoreResult::Unstorable;
    // The count is raised before the save because BodyFileBytes writes only counted records.
    SetBodyCount(count + 1);
    if (!SaveBodies()) {
        SetBodyCount(count);
        m_bodies[count] = before;
        return StoreResult::WriteFailed;
    }
    return StoreResult::Stored;
}

StoreResult CSizeDatabase::UpdateBody(int index, const std::string texts[2], const std::int32_t* values, int n) {
    if (m_bodiesKept) return StoreResult::FileKept;
    if (index < 0 || index >= GetBodyCount()) return StoreResult::BadIndex;
    const BodyBytes before = m_bodies[index];
    // A name equal to the one GetBodyName shows keeps the stored bytes, even though converting
    // that shown text back might fail or differ.
    const bool keepName = texts[0] == GetBodyName(index);
    if (!WriteBody(m_bodies[index], texts, values, n, keepName)) {
        m_bodies[index] = before;
        return StoreResult::Unstorable;
    }
    if (!SaveBodies()) {
        m_bodies[index] = before;
        return StoreResult::WriteFailed;
    }
    return StoreResult::Stored;
}

bool CSizeDatabase::BodyNameIs(int index, const std::string& name) const {
    if (index < 0 || index >= GetBodyCount()) return false;
    // A match on the shown name, or else on the stored bytes. For example, a name longer than 25
    // bytes matches a record holding its cut form.
    if (name == GetBodyName(index)) return true;
    const auto stored = StoredName(name);
    return stored && *stored == platform::ReadFieldBytes(m_bodies[index], kBodyNameOffset, kBodyNameField);
}

int CSizeDatabase::GetBody(int index, std::string texts[2], std::int32_t* values, int n) {
    if (index < 0 || index >= GetBodyCount()) return 0;
    texts[0] = GetBodyName(index);
    texts[1] = std::string(1, BodySex(index));
    n = std::clamp(n, 0, kBodyValues);
    for (int i = 0; i < n; ++i) values[i] = BodyValue(index, i);
    // Selection happens only after the index check, so a bad index leaves the previous selection.
    m_selectedBody = index;
    return 1;
}

std::string CSizeDatabase::GetBodyName(int index) const {
    if (index < 0 || index >= GetBodyCount()) return {};
    std::string gbk = platform::ReadFieldBytes(m_bodies[index], kBodyNameOffset, kBodyNameField);
    // Cut on a character before conversion, so a split GBK byte pair is not decoded.
    gbk.resize(platform::GbkCutLength(gbk, kBodyNameField - 1));
    return platform::GbkToUtf8(gbk);
}

std::int32_t CSizeDatabase::BodyValue(int index, int value) const {
    // Bounded by the 40-record table rather than the count.
    if (index < 0 || index >= kMaxBodies || value < 0 || value >= kBodyValues) return -1;
    return platform::RecordReader(m_bodies[index]).I32(kBodyValuesOffset + 4 * value);
}

char CSizeDatabase::BodySex(int index) const {
    if (index < 0 || index >= kMaxBodies) return ' ';
    return AsciiOrBlank(static_cast<char>(m_bodies[index][0]));
}

// ---- size chart -----------------------------------------------------------------

int CSizeDatabase::GetStoredRowCount() const { return platform::RecordReader(m_sizeHeader).I32(4); }
// The header holds int32 counts at 4 (rows), 8 (slots) and 12 (pool bytes used).
int CSizeDatabase::slotCount() const { return platform::RecordReader(m_sizeHeader).I32(8); }
int CSizeDatabase::poolUsed() const { return platform::RecordReader(m_sizeHeader).I32(12); }

void CSizeDatabase::SetSizeCounts(int rows, int slots, int pool) {
    platform::RecordWriter w(m_sizeHeader);
    w.I32(4, rows);
    w.I32(8, slots);
    w.I32(12, pool);
}

void CSizeDatabase::SetRowCount(int rows) { platform::RecordWriter(m_sizeHeader).I32(4, rows); }

CSizeDatabase::Slot CSizeDatabase::GetSlot(int slot) const {
    // An out-of-range slot reads as unused (offset -1).
    if (slot < 0 || slot >= kMaxSlots) return {};
    // Each slot is 12 bytes, offset, length and capacity, so slot 3 occupies bytes 36–47 of
    // m_slots.
    platform::RecordReader r(std::span<const std::uint8_t>(m_slots).subspan(static_cast<std::size_t>(slot) * kSlotBytes, kSlotBytes));
    return {r.I32(0), r.I32(4), r.I32(8)};
}

void CSizeDatabase::SetSlot(int slot, const Slot& s) {
    // Every caller in this file passes a slot in 0..1799.
    platform::RecordWriter w(std::span<std::uint8_t>(m_slots).subspan(static_cast<std::size_t>(slot) * kSlotBytes, kSlotBytes));
    w.I32(0, s.offset);
    w.I32(4, s.length);
    w.I32(8, s.capacity);
}

std::int32_t CSizeDatabase::RowSlot(int row, int field) const {
    const int i = FieldSlotIndex(field);
    if (i < 0 || row < 0 || row >= kMaxSizeRows) return -1;
    // Slot position i is at 8 + 4i; for example, field 8 (position 5) is at bytes 28–31.
    return platform::RecordReader(m_rows[row]).I32(8 + 4 * i);
}

void CSizeDatabase::SetRowSlot(int row, int field, std::int32_t slot) {
    const int i = FieldSlotIndex(field);
    if (i < 0) return;
    platform::RecordWriter(m_rows[row]).I32(8 + 4 * i, slot);
}

std::string CSizeDatabase::RowText(int row, int field) const {
    std::string gbk;
    // A row slot of -1 gives an empty text.
    ReadText(RowSlot(row, field), kMaxFieldText, gbk);
    return gbk;
}

bool CSizeDatabase::IsValidSizeFile(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kSizeHeaderBytes) return false;
    platform::RecordReader h(std::span<const std::uint8_t>(bytes).first(kSizeHeaderBytes));
    // Read into 64-bit values so the size sum below cannot overflow on hostile counts.
    const std::int64_t rows = h.I32(4), slots = h.I32(8), pool = h.I32(12);
    // The pool must stay below 38000 bytes, the same bound StoreText keeps when it appends.
    if (rows < 0 || rows > kMaxSizeRows || slots < 0 || slots > kMaxSlots || pool < 0 || pool >= kPoolBytes)
        return false;
    // For example, 2 rows, 5 slots and 100 pool bytes need 28 + 96 + 60 + 100 = 284 bytes.
    const std::uint64_t need = kSizeHeaderBytes + static_cast<std::uint64_t>(rows) * kSizeRecordBytes +
                               static_cast<std::uint64_t>(slots) * kSlotBytes + static_cast<std::uint64_t>(pool);
    return bytes.size() >= need;  // what follows the pool is not the chart's
}

// The layout IsValidSizeFile checks: header, counted rows, counted slots, then the used pool
// bytes.
std::vector<std::uint8_t> CSizeDatabase::SizeFileBytes() const {
    std::vector<std::uint8_t> out(m_sizeHeader.begin(), m_sizeHeader.end());
    for (int i = 0; i < GetStoredRowCount(); ++i) out.insert(out.end(), m_rows[i].begin(), m_rows[i].end());
    out.insert(out.end(), m_slots.begin(), m_slots.begin() + static_cast<std::ptrdiff_t>(slotCount() * kSlotBytes));
    out.insert(out.end(), m_pool.begin(), m_pool.begin() + poolUsed());
    return out;
}

LoadResult CSizeDatabase::LoadSizes() {
    const std::filesystem::path file = SizeFile();
    // Resetting first means rows, slots and pool bytes past the file's counts are fresh, and a
    // rejected file leaves an empty chart.
    ResetSizes();
    m_chartKept = false;
    const auto bytes = platform::ReadWholeFile(file, kSizeFileMax);
    m_chartUnreadable = false;
    if (!bytes) {
        if (SomethingAt(file)) {
            m_chartKept = m_chartUnreadable = true;
            return LoadResult::Missing;
        }
        // The new file is the 28-byte header with zero counts.
        return Save(file, SizeFileBytes()) ? LoadResult::Created : LoadResult::Missing;
    }
    if (!IsValidSizeFile(*bytes)) {
        m_chartKept = true;
        return LoadResult::Rejected;
    }
    std::copy_n(bytes->begin(), kSizeHeaderBytes, m_sizeHeader.begin());
    auto at = bytes->begin() + kSizeHeaderBytes;
    for (int i = 0; i < GetStoredRowCount(); ++i, at += kSizeRecordBytes) std::copy_n(at, kSizeRecordBytes, m_rows[i].begin());
    const std::size_t slotBytes = static_cast<std::size_t>(slotCount()) * kSlotBytes;
    std::copy_n(at, slotBytes, m_slots.begin());
    at += static_cast<std::ptrdiff_t>(slotBytes);
    std::copy_n(at, poolUsed(), m_pool.begin());
    // Shows every row in stored order, then parses each row's parameter text into m_ranges.
    ResetFilter(0);
    ParseAllSizes();
    return LoadResult::Loaded;
}

bool CSizeDatabase::SaveSizes() {
    // The kept check comes first, so a kept file reports failure even when nothing changed.
    if (m_chartKept) {
        m_lastError = chartKeptText();
        return false;
    }
    if (m_dirty != 'Y') return true;
    if (!Save(SizeFile(), SizeFileBytes())) return false;
    // Cleared only after a good write, so a failed save is tried again at the next SaveSizes.
    m_dirty = ' ';
    return true;
}

// The chart is left clean, so the kept file is first replaced by the SaveSizes after the first
// edit.
void CSizeDatabase::StartNewChart() {
    ResetSizes();
    m_chartKept = m_chartUnreadable = false;
}

int CSizeDatabase::StoredRowOf(int displayRow) const {
    if (displayRow < 0 || displayRow >= kMaxSizeRows) return -1;
    if (displayRow < m_displayCount) return m_order[displayRow];
    // Past the shown rows: a filtered display reaches nothing; otherwise the
    // row of that number (beyond the count: a new row).
    if (m_displayCount != GetStoredRowCount()) return -1;
    // A display that shows every row but in another order also reaches nothing past its rows. For
    // example, 5 rows unfiltered: display row 7 gives 7, a new row; 2 of 5 shown: display row 3
    // gives -1.
    for (int k = 0; k < m_displayCount; ++k)
        if (m_order[k] != k) return -1;
    return displayRow;
}

int CSizeDatabase::DisplayRowOf(int storedRow) const {
    if (storedRow < 0 || storedRow >= kMaxSizeRows) return -1;
    for (int k = 0; k < m_displayCount; ++k)
        if (m_order[k] == storedRow) return k;
    // An unshown row is reachable only on an unfiltered display, where its number is also its
    // display row.
    return StoredRowOf(storedRow) == storedRow ? storedRow : -1;
}

std::string CSizeDatabase::GetSizeField(int displayRow, int field) const {
    const int r = StoredRowOf(displayRow);
    // Rows past the count and columns without a text (such as 6 and 7) read empty.
    if (r < 0 || r >= GetStoredRowCount() || FieldSlotIndex(field) < 0) return {};
    return platform::GbkToUtf8(RowText(r, field));
}

int CSizeDatabase::SetSizeField(int displayRow, int field, const std::string& text) {
    if (m_chartKept) return kFieldNoRoom;
    // An empty text outside the table counts as stored, since there is nothing to store.
    if (displayRow < 0 || displayRow >= kMaxSizeRows) return text.empty() ? kFieldStored : kFieldChartFull;
    // Conversion comes before any change, so unconvertible text touches nothing.
    const auto converted = platform::Utf8ToGbk(text);
    if (!converted) return kFieldUnstorable;
    const std::string& gbk = *converted;
    const int count = GetStoredRowCount();
    int r = StoredRowOf(displayRow);
    // Past the rows a filter shows: the row after the last.
    if (r < 0) r = count;
    if (r >= count) {
        if (gbk.empty()) return kFieldStored;
        // Only a parameter text makes a new row.
        if (field != 8) return kFieldNoNewRow;
        if (r >= kMaxSizeRows) return kFieldChartFull;
        // The text is stored before rows are made, so a full pool leaves the row count as it was.
        const int slot = StoreText(gbk, kMaxFieldText);
        if (slot < 0) return kFieldNoRoom;
        // For example, with 3 rows, display row 6 makes rows 3–6 fresh, sets the count to 7 and
        // puts the text in row 6 only.
        for (int i = count; i <= r; ++i) m_rows[i] = NewRow();
        SetRowCount(r + 1);
        SetRowSlot(r, 8, slot);
        m_dirty = 'Y';
        // The new row is shown with all others; any filter is dropped.
        ResetFilter(0);
        return kFieldAppended;
    }
    if (FieldSlotIndex(field) < 0) {
        // A column without a text slot stores nothing but still marks the chart changed and
        // returns kFieldStored.
        m_dirty = 'Y';
        return 0;
    }
    const int old = RowSlot(r, field);
    const Slot oldSlot = GetSlot(old);
    // The old slot is freed before StoreText, so a text that fits its capacity can go back into
    // its own slot.
    MarkSlotFree(old);
    int slot = -1;
    // An empty text leaves the field with slot -1.
    if (!gbk.empty()) {
        slot = StoreText(gbk, kMaxFieldText);
        if (slot < 0) {
            if (old >= 0 && old < kMaxSlots) SetSlot(old, oldSlot);  // keep the old text
            return kFieldNoRoom;
        }
    }
    SetRowSlot(r, field, slot);
    m_dirty = 'Y';
    return kFieldStored;
}

int CSizeDatabase::EditSizeRow(int op, int displayRow) {
    // Only a shown row can be edited. r is its stored row through the display order.
    if (m_chartKept || displayRow < 0 || displayRow >= kMaxSizeRows || displayRow >= m_displayCount) return -1;
    const int r = m_order[displayRow];
    const int count = GetStoredRowCount();
    if (r < 0 || r >= count) return -1;
    switch (op) {
    case kRowInsert: {
        if (count >= kMaxSizeRows) return -1;
        // Rows r..count-1 move down one. For example, with 4 rows an insert at 1 moves rows 1–3 to
        // 2–4.
        for (int i = count; i > r; --i) m_rows[i] = m_rows[i - 1];
        SetRowCount(count + 1);
        platform::RecordWriter w(m_rows[r]);
        // Only the seven text slots and the kind byte are cleared; sex, digit, mark and the last
        // three ints stay copies of the row that moved down.
        for (int i = 0; i < 7; ++i) w.I32(8 + 4 * i, -1);
        w.Char(0, ' ');
        ResetFilter(0);
        break;
    }
    case kRowDelete: {
        // The row's texts are freed for reuse before the row is overwritten.
        for (int i = 0; i < 7; ++i) MarkSlotFree(RowSlot(r, kFieldOfSlot[i]));
        for (int i = r; i < count - 1; ++i) m_rows[i] = m_rows[i + 1];
        // The vacated last row is made fresh, as rows past the count are.
        m_rows[count - 1] = NewRow();
        SetRowCount(count - 1);
        ResetFilter(0);
        break;
    }
    case kRowTitle:
        // Marking a title leaves the display order as it is.
        m_rows[r][0] = 'T';
        break;
    default:
        return -1;
    }
    m_dirty = 'Y';
    return kRowOpDone;
}

char CSizeDatabase::ToggleSizeFlag(int displayRow, int which) {
    const int r = StoredRowOf(displayRow);
    if (m_chartKept || r < 0 || r >= GetStoredRowCount()) return ' ';
    // Byte 1 holds the sex and byte 2 the size digit; any other selector changes nothing and
    // returns ' '.
    char& c = reinterpret_cast<char&>(m_rows[r][which == kCharSex ? 1 : 2]);
    if (which == kCharSex) {
        // 'M' becomes 'W'; anything else, 'W' included, becomes 'M'.
        c = c == 'M' ? 'W' : 'M';
    } else if (which == kCharDigit) {
        // The digit cycles 1 → 2 → 3 → 4 → 5 → 1, and any byte outside '1'..'4' becomes '1'.
        c = (c <= '0' || c >= '5') ? '1' : static_cast<char>(c + 1);
    } else {
        return ' ';
    }
    m_dirty = 'Y';
    return c;
}

char CSizeDatabase::GetSizeChar(int displayRow, int which) const {
    const int r = StoredRowOf(displayRow);
    // On an unfiltered display a row past the count is still read from its bytes in the 200-row
    // table.
    if (r < 0) return ' ';
    switch (which) {
    case kCharKind: return static_cast<char>(m_rows[r][0]);
    case kCharMark: return static_cast<char>(m_rows[r][3]);
    case kCharSex: return static_cast<char>(m_rows[r][1]);
    case kCharDigit: return static_cast<char>(m_rows[r][2]);
    default: return ' ';
    }
}

void CSizeDatabase::ResetFilter(int op) {
    if (op == kRowTitle)
        for (auto& row : m_rows) row[3] = ' ';
    // Every op then shows every stored row in stored order.
    m_displayCount = GetStoredRowCount();
    for (int k = 0; k < kMaxSizeRows; ++k) m_order[k] = k;
}

// ---- text pool ------------------------------------------------------------------

int CSizeDatabase::StoreText(const std::string& gbk, int maxLength) {
    // The text is cut on a character to maxLength bytes; a negative maxLength counts as 0.
    const int length = static_cast<int>(platform::GbkCutLength(gbk, static_cast<std::size_t>(std::max(maxLength, 0))));
    const int slots = slotCount();
    // An empty text, or a slot table already at 1800, is refused even when a freed slot could take
    // the text.
    if (length == 0 || slots >= kMaxSlots) return -1;
    int chosen = -1;
    // Reuse starts at slot 1, so slot 0 is only ever made by appending.
    for (int i = 1; i < slots; ++i) {
        const Slot s = GetSlot(i);
        // A candidate is a freed slot (length 0 with an offset) with room for the text and a
        // capacity below 256. The smallest fits best: freed capacities of 10 and 30 and an 8-byte
        // text pick 10.
        if (s.offset < 0 || s.length > 0 || s.capacity < length || s.capacity >= 256) continue;
        if (s.offset > kPoolBytes - s.capacity) continue;  // would reach past the pool
        if (chosen < 0 || s.capacity < GetSlot(chosen).capacity) chosen = i;
    }
    Slot s;
    if (chosen >= 0) {
        s = GetSlot(chosen);
    } else {
        const int used = poolUsed();
        // Appending needs used + length below 38000. The new slot's capacity is exactly the text's
        // length, taken from the end of the pool.
        if (used + length >= kPoolBytes) return -1;
        chosen = slots;
        s = Slot{used, 0, length};
        SetSizeCounts(GetStoredRowCount(), slots + 1, used + length);
    }
    s.length = length;
    SetSlot(chosen, s);
    std::copy_n(gbk.begin(), length, m_pool.begin() + s.offset);
    return chosen;
}

int CSizeDatabase::ReadText(int slot, int maxLength, std::string& gbk) const {
    gbk.clear();
    if (slot < 0 || slot >= kMaxSlots) return 0;
    const Slot s = GetSlot(slot);
    if (s.offset < 0 || s.offset >= kPoolBytes) return 0;
    // Bounded by the slot length, maxLength, 250 and the pool end. For example, offset 37990 with
    // length 20 reads 10 bytes.
    const int n = std::min({s.length, maxLength, kMaxFieldText, kPoolBytes - s.offset});
    if (n <= 0) return 0;
    gbk.assign(reinterpret_cast<const char*>(m_pool.data()) + s.offset, static_cast<std::size_t>(n));
    return n;
}

void CSizeDatabase::MarkSlotFree(int slot) {
    if (slot < 0 || slot >= kMaxSlots) return;
    Slot s = GetSlot(slot);
    if (s.offset < 0) return;
    // Freeing keeps the offset and capacity, so StoreText can reuse that space; the pool itself
    // never shrinks.
    s.length = 0;
    SetSlot(slot, s);
}

}  // namespace measure
