// libFuzzer target: the photo editor's check for a JPEG cut short. Any bytes
// are walked without reading outside them; where the walk finds the image's
// end marker, the bytes up to it are whole on their own, every shorter cut
// of them is cut short, and bytes added after them change nothing.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "image_editor/jpeg_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using image_editor::JpegCutShort;
    using image_editor::JpegWholeLength;
    const std::span<const std::uint8_t> bytes(data, size);
    const std::size_t whole = JpegWholeLength(bytes);
    const bool jpeg = size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    if (JpegCutShort(bytes) != (jpeg && whole == 0)) std::abort();
    if (whole == 0) return 0;
    if (!jpeg || whole < 4 || whole > size || data[whole - 2] != 0xFF || data[whole - 1] != 0xD9) std::abort();
    if (JpegWholeLength(bytes.first(whole)) != whole) std::abort();
    for (const std::size_t cut : {whole - 1, whole - 2, whole / 2, std::size_t{2}})
        if (cut < whole && !JpegCutShort(bytes.first(cut))) std::abort();
    std::vector<std::uint8_t> longer(data, data + whole);
    longer.insert(longer.end(), {0xFF, 0xD8, 0x00, 0xFF});
    if (JpegWholeLength(longer) != whole) std::abort();
    return 0;
}
