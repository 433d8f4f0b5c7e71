// libFuzzer target: the description reader of the demo projects. Whatever
// the text holds, it is refused with std::runtime_error or read into a
// project whose every item follows a category, stands on a slot 1 to 99 and
// has at most one of a voice (a plain ".wav" name with its text) and a video
// (a plain ".webm" name).
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>

#include "demo/project_builder/project_description.h"

namespace {

bool PlainEnding(const std::string& name, const std::string& tail) {
    return name.size() > tail.size() && name.find_first_of("/\\") == std::string::npos &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    demo::DemoProject p;
    try {
        p = demo::ReadDemoProject(in);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (p.name.empty() || !(p.scale > 0)) std::abort();
    for (const demo::DemoItem& item : p.items) {
        if (item.category < 0 || item.category >= static_cast<int>(p.categories.size())) std::abort();
        if (item.depth < 1 || item.depth > 99) std::abort();
        if (!item.voice.empty() && !item.video.empty()) std::abort();
        if (!item.voice.empty() && (!PlainEnding(item.voice, ".wav") || item.voiceText.empty())) std::abort();
        if (!item.video.empty() && !PlainEnding(item.video, ".webm")) std::abort();
    }
    return 0;
}
