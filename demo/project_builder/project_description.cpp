/*
 * Parses the line-based description of a demo project into a DemoProject and holds the arithmetic
 * that places pictures on the stage. ReadDemoProject dispatches each line on its first word. Items
 * join the category read last, and voices and videos join the last item with the named picture.
 * Every line is then rejected if fields are left over, and the project and figure lines are
 * checked only after the whole input is read. StoredCorner and PictureCorner undo each other for
 * the square box the fitting model centres a picture in.
 */
#include "demo/project_builder/project_description.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace demo {

DemoProject ReadDemoProject(std::istream& in) {
    DemoProject project;
    std::string line;
    int number = 0;
    bool figure = false;
    while (std::getline(in, line)) {
        ++number;
        // Strips the carriage return of Windows line ends so it does not end up in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string key;
        // Blank lines and lines whose first word starts with '#' are skipped; key is non-empty
        // whenever the read succeeds, so key[0] exists.
        if (!(fields >> key) || key[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + why + ": " + line);
        };
        std::string extra;
        if (key == "project") {
            std::string kind;
            if (!(fields >> project.name >> kind) || (kind != "basic" && kind != "web")) fail("give a name and basic or web");
            project.web = kind == "web";
        } else if (key == "figure") {
            if (!(fields >> project.figureX >> project.figureY >> project.scale) || !(project.scale > 0))
                fail("give x, y and a scale above 0");
            figure = true;
        } else if (key == "category") {
            std::string name;
            if (!(fields >> name)) fail("give the category name");
            project.categories.push_back(name);
        } else if (key == "item") {
            DemoItem item;
            if (!(fields >> item.picture >> item.drawing >> item.depth >> item.name >> item.goodsCode >> item.price))
                fail("an item needs picture, drawing, depth, name, goods code and price");
            // The link is optional: when it is absent this read fails, the extra-field check below
            // then reads nothing, and the line passes.
            fields >> item.link;
            if (project.categories.empty()) fail("an item before the first category");
            if (item.depth < 1 || item.depth > 99) fail("the depth must be a slot from 1 to 99");
            // The item belongs to the category read most recently, so its index is the current
            // count minus one.
            item.category = static_cast<int>(project.categories.size()) - 1;
            project.items.push_back(item);
        } else if (key == "voice") {
            std::string picture, file, text;
            if (!(fields >> picture >> file)) fail("a voice needs picture, file and text");
            // The text is the rest of the line after leading blanks, which also leaves nothing for
            // the extra-field check.
            std::getline(fields >> std::ws, text);
            if (text.empty()) fail("a voice needs the text it speaks");
            // The name must contain no slash or backslash and be longer than the extension itself:
            // "a.wav" passes, ".wav" fails.
            const bool plain = file.find_first_of("/\\") == std::string::npos && file.size() > 4 &&
                               file.compare(file.size() - 4, 4, ".wav") == 0;
            if (!plain) fail("the voice file must be a plain name ending in .wav");
            DemoItem* owner = nullptr;
            for (DemoItem& item : project.items)
                if (item.picture == picture) owner = &item;
            if (!owner) fail("a voice for no item");
            // Voice and video exclude each other on one item, in either order of the lines.
            if (!owner->video.empty()) fail("the item has a video in its voice text");
            owner->voice = file;
            owner->voiceText = text;
        } else if (key == "video") {
            std::string picture, file;
            if (!(fields >> picture >> file)) fail("a video needs picture and file");
            const bool plain = file.find_first_of("/\\") == std::string::npos && file.size() > 5 &&
                               file.compare(file.size() - 5, 5, ".webm") == 0;
            if (!plain) fail("the video file must be a plain name ending in .webm");
            DemoItem* owner = nullptr;
            for (DemoItem& item : project.items)
                if (item.picture == picture) owner = &item;
            if (!owner) fail("a video for no item");
            if (!owner->voice.empty()) fail("the item has a voice in its voice text");
            owner->video = file;
        } else {
            fail("unknown line");
        }
        if (fields >> extra) fail("more fields than expected");
    }
    // A missing project line leaves the name empty; these checks run only after every line has
    // been read.
    if (project.name.empty()) throw std::runtime_error("no project line");
    if (!figure) throw std::runtime_error("no figure line");
    return project;
}

Corner StoredCorner(int left, int top, int w, int h) {
    // A 40 x 100 picture whose left edge should be at 200 is stored at x 170: the 100-wide box
    // centres it 30 pixels in.
    if (w < h) return {left - (h - w) / 2, top};
    if (h < w) return {left, top - (w - h) / 2};
    return {left, top};
}

// Inverse of StoredCorner: stored x 170 for a 40 x 100 picture gives the picture's left edge, 200.
Corner PictureCorner(int x, int y, int w, int h) {
    if (w < h) return {x + (h - w) / 2, y};
    if (h < w) return {x, y + (w - h) / 2};
    return {x, y};
}

int StageCoordinate(int figure, int origin, float scale) {
    // Figure 100, origin 37, scale 0.5: 37 x 0.5 is 18.5, lround takes it away from zero to 19,
    // giving 119.
    return figure + static_cast<int>(std::lround(origin * static_cast<double>(scale)));
}

}  // namespace demo
