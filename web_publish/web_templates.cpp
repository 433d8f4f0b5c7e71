/*
 * Lists the shipped page templates and keeps those whose folder under a base directory holds the
 * page source for their index. The dialog mode limits which entries are checked, and a project's
 * videodb folder decides that mode.
 */
#include "web_publish/web_templates.h"

#include "platform/files.h"

namespace fs = std::filesystem;

namespace web_publish {

const std::vector<WebTemplate>& ShippedTemplates() {
    // Built once on first call and returned by reference, so its order stays fixed for every
    // caller.
    static const std::vector<WebTemplate> list = {
        {0, "网页试衣间[下标]模板"}, {1, "网页试衣间[上标]模板"}, {2, "体验模式A类"},
        {3, "家居搭配模板A"},        {4, "说明书模式"},           {kVideoTemplateIndex, "视频播放模板"}};
    return list;
}

fs::path TemplatePageSource(int templateIndex) {
    // Only index 10 picks the video page; any other index, unknown ones included, gets the
    // fitting-room page.
    return fs::path(std::string(templateIndex == kVideoTemplateIndex ? kVideoPageSource : kFittingRoomPageSource));
}

bool IsTemplateInstalled(const fs::path& base, const WebTemplate& t) {
    const fs::path folder = base / fs::path(std::string(kTemplateRootName)) / fs::path(std::string(t.name));
    return platform::FileExists(folder / TemplatePageSource(t.index));
}

std::vector<WebTemplate> OfferedTemplates(int mode, const fs::path& base) {
    const std::vector<WebTemplate>& all = ShippedTemplates();
    // In mode 9 only the first two entries (indices 0 and 1) are checked, which relies on the
    // list's order.
    const std::size_t considered = mode == kFittingRoomOnlyMode ? 2 : all.size();
    std::vector<WebTemplate> offered;
    for (std::size_t i = 0; i < considered; ++i)
        if (IsTemplateInstalled(base, all[i])) offered.push_back(all[i]);
    return offered;
}

int WebDialogModeFor(const fs::path& projectFolder) {
    // An empty path or an empty videodb listing both give mode 9; any file at all gives mode 0.
    if (!projectFolder.empty() && !platform::ListFiles(projectFolder / "videodb", "*").empty()) return 0;
    return kFittingRoomOnlyMode;
}

}  // namespace web_publish
