// The JPEG end check on marker sequences written byte by byte: where the
// walk ends, and that a file cut anywhere before its end marker is cut
// short, whatever end markers its thumbnails, coded data or segments hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "image_editor/jpeg_check.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// A segment: marker, then the length (counting itself) and the payload.
Bytes Segment(std::uint8_t code, const Bytes& payload) {
    const std::size_t n = payload.size() + 2;
    Bytes out{0xFF, code, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
const Bytes kSoi{0xFF, 0xD8}, kEoi{0xFF, 0xD9};
const Bytes kTables = Segment(0xDB, Bytes(65, 0x10));
const Bytes kFrame = Segment(0xC0, {8, 0, 16, 0, 16, 1, 1, 0x11, 0});
const Bytes kScanHeader = Segment(0xDA, {1, 1, 0, 0, 63, 0});
// Coded data with a stuffed 0xFF, a restart marker and fill bytes.
const Bytes kCoded{0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xFF, 0xD1, 0x78};

}  // namespace

TEST(JpegCheck, TheWalkEndsAtTheImagesOwnEndMarker) {
    // An end marker inside a segment (a thumbnail in APP1) or a comment ends nothing.
    const Bytes thumbnail = Segment(0xE1, Cat({{'E', 'x', 'i', 'f', 0, 0}, kSoi, {1, 2, 3}, kEoi}));
    const Bytes comment = Segment(0xFE, {0xFF, 0xD9, 0xFF, 0xD9});
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t whole;  // 0: cut short or no JPEG
        bool cutShort;
    };
    const Bytes baseline = Cat({kSoi, kTables, kFrame, kScanHeader, kCoded, kEoi});
    const Bytes progressive =
        Cat({kSoi, thumbnail, kTables, kFrame, kScanHeader, kCoded, Segment(0xC4, {0, 1, 0xFF, 0xD9}),
             kScanHeader, kCoded, {0xFF, 0xFF}, kEoi});
    const Bytes stray = Cat({kSoi, {7, 7}, kTables, kFrame, kScanHeader, kCoded, kEoi});
    const Case cases[] = {
        {"baseline", baseline, baseline.size(), false},
        {"scans with tables between, thumbnail and fill bytes", progressive, progressive.size(), false},
        {"bytes after the end marker", Cat({baseline, {0, 0, 0xFF}}), baseline.size(), false},
        {"stray bytes before a marker", stray, stray.size(), false},
        {"cut in the coded data", Cat({kSoi, thumbnail, comment, kTables, kFrame, kScanHeader, kCoded}), 0, true},
        {"cut between 0xFF and the end code", Cat({kSoi, kTables, kFrame, kScanHeader, kCoded, {0xFF}}), 0, true},
        {"cut inside a segment", Cat({kSoi, Bytes(kTables.begin(), kTables.begin() + 20)}), 0, true},
        {"cut in a segment's length", Cat({kSoi, {0xFF, 0xDB, 0x00}}), 0, true},
        {"a length shorter than its own two bytes", Cat({kSoi, {0xFF, 0xDB, 0x00, 0x01}, kEoi}), 0, true},
        {"the start marker alone", kSoi, 0, true},
        {"no JPEG", Bytes{0x89, 'P', 'N', 'G', 0xFF, 0xD9}, 0, false},
        {"empty", Bytes{}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(image_editor::JpegWholeLength(c.bytes), c.whole);
        EXPECT_EQ(image_editor::JpegCutShort(c.bytes), c.cutShort);
    }
    // Every cut before the end marker is cut short; the whole file and
    // anything longer are not.
    for (const Bytes* b : {&baseline, &progressive})
        for (std::size_t k = 2; k <= b->size(); ++k) {
            const std::span<const std::uint8_t> prefix(b->data(), k);
            EXPECT_EQ(image_editor::JpegCutShort(prefix), k < b->size()) << k;
        }
}
