// Build-time tool of the demo base directory for Pavanel: writes the builder
// settings record with its defaults (no path of this machine) and the sound
// files of "KZVSYSPIC" that every new project copies: two short MIDI tunes
// and the help voice. (The series project's voices are spoken from its
// description, as every demo project's.)
//
//   pavanel_demo BASE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "project_editor/sys_set_info.h"

namespace fs = std::filesystem;
namespace pe = project_editor;

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "pavanel_demo: %s\n", why.c_str());
    std::exit(1);
}

// A format-0 MIDI file of one track playing `notes` (quarter notes, piano).
std::vector<std::uint8_t> Midi(const std::vector<int>& notes) {
    std::vector<std::uint8_t> track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 120 beats a minute
                                       0x00, 0xC0, 0x00};                         // piano
    for (int n : notes) {
        const auto key = static_cast<std::uint8_t>(n);
        track.insert(track.end(), {0x00, 0x90, key, 0x50, 0x60, 0x80, key, 0x00});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60, 'M', 'T', 'r', 'k'};
    const auto len = static_cast<std::uint32_t>(track.size());
    b.insert(b.end(), {static_cast<std::uint8_t>(len >> 24), static_cast<std::uint8_t>(len >> 16),
                       static_cast<std::uint8_t>(len >> 8), static_cast<std::uint8_t>(len)});
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pavanel_demo BASE\n");
        return 2;
    }
    const fs::path base = fs::path(argv[1]);

    // The settings with their defaults, the output folder as the relative
    // "KZV输出的网页": the builder takes it under the base directory it runs
    // in, so a copied or moved demo base publishes into itself.
    const pe::CSysSetInfo settings;
    std::string why;
    if (!platform::SaveFileAtomic(base / std::string(pe::kSysSetInfoFileName), settings.Bytes(), &why))
        Fail("cannot write the settings: " + why);

    // The help voice keeps the name every project's copy has; it is the
    // header of a Windows Media file, which nothing here plays.
    const std::vector<std::uint8_t> wma = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    const fs::path sys = base / "KZVSYSPIC";
    fs::create_directories(sys);
    if (!platform::SaveFileAtomic(sys / "background_music.mid", Midi({60, 64, 67, 72, 67, 64, 60}), &why) ||
        !platform::SaveFileAtomic(sys / "Gif_InitSound.MID", Midi({72, 79, 84}), &why) ||
        !platform::SaveFileAtomic(sys / "onLineHelp_dress.wma", wma, &why))
        Fail("cannot write the system sounds: " + why);
    return 0;
}
