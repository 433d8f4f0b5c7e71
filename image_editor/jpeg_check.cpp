// The marker walk. Outside a scan a marker is 0xFF (any number of them, fill
// bytes), then its code; stray bytes before it are skipped as the decoder
// skips them. Codes without a segment: the restart markers D0..D7, the
// temporary 01 and the start marker D8 itself. Every other code carries a
// two-byte big-endian length that counts itself. After a start-of-scan
// segment the coded data runs until a marker that is neither a stuffed 0x00
// nor a restart marker; that marker is then read as above.
#include "image_editor/jpeg_check.h"

namespace image_editor {

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;

bool Restart(std::uint8_t code) { return code >= 0xD0 && code <= 0xD7; }
bool Standalone(std::uint8_t code) { return Restart(code) || code == 0x01 || code == kStartOfImage || code == 0x00; }

}  // namespace

std::size_t JpegWholeLength(std::span<const std::uint8_t> b) {
    const std::size_t n = b.size();
    if (n < 2 || b[0] != kMarker || b[1] != kStartOfImage) return 0;
    std::size_t at = 2;
    bool inScan = false;
    while (at < n) {
        if (inScan) {
            // Coded data: a 0xFF followed by 0x00, a restart marker or
            // another 0xFF belongs to it.
            if (b[at] != kMarker) {
                ++at;
                continue;
            }
            if (at + 1 >= n) return 0;
            const std::uint8_t next = b[at + 1];
            if (next == 0x00 || Restart(next)) {
                at += 2;
                continue;
            }
            if (next == kMarker) {
                ++at;
                continue;
            }
            inScan = false;  // a marker ends the scan; read it below
        }
        while (at < n && b[at] != kMarker) ++at;  // stray bytes
        while (at < n && b[at] == kMarker) ++at;  // fill bytes
        if (at >= n) return 0;
        const std::uint8_t code = b[at++];
        if (code == kEndOfImage) return at;
        if (Standalone(code)) continue;
        if (n - at < 2) return 0;
        const std::size_t length = (static_cast<std::size_t>(b[at]) << 8) | b[at + 1];
        if (length < 2 || n - at < length) return 0;
        at += length;
        if (code == kStartOfScan) inScan = true;
    }
    return 0;
}

bool JpegCutShort(std::span<const std::uint8_t> b) {
    const bool jpeg = b.size() >= 2 && b[0] == kMarker && b[1] == kStartOfImage;
    return jpeg && JpegWholeLength(b) == 0;
}

}  // namespace image_editor
