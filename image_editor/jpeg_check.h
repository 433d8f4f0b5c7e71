#pragma once
// Whether a JPEG file holds its whole picture. The toolkit's JPEG reader
// shows a file that was cut short (a copy or download that stopped) as far
// as its data goes and fills the rest grey, without a word; the editor
// refuses such a file as damaged instead of editing a half-grey photo.
//
// The check walks the file's segments by their lengths (so an end marker
// inside a thumbnail or other embedded data does not count) and each scan's
// coded data up to the next marker, until the end-of-image marker. Bytes
// that do not start with the start-of-image marker are not JPEG and not
// judged here. Any thread; reads nothing outside the bytes given.
#include <cstddef>
#include <cstdint>
#include <span>

namespace image_editor {

// The length of the JPEG up to and including its end-of-image marker, or 0
// when the walk runs off the end of the bytes first (or they are no JPEG).
std::size_t JpegWholeLength(std::span<const std::uint8_t> bytes);

// JPEG bytes whose end-of-image marker never comes: the file was cut short.
bool JpegCutShort(std::span<const std::uint8_t> bytes);

}  // namespace image_editor
