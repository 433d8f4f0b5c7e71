#pragma once
// The page templates of the web page dialog, each a folder under
// "KZV网页项目模板": the two fitting rooms (numbers 0 and 1), three more
// fitting-room layouts (2 to 4) and the video page (number 10, the number
// that builds the video page). The dialog offers only the templates that are
// installed: a folder with the page the build starts from.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace web_publish {

inline constexpr std::string_view kTemplateRootName = "KZV网页项目模板";
inline constexpr std::string_view kTemplateThumbnailName = "模板缩略图.jpg";
inline constexpr std::string_view kBasicPicturesName = "基本图片";
inline constexpr int kVideoTemplateIndex = 10;
// The dialog mode in which only the fitting-room templates are offered.
inline constexpr int kFittingRoomOnlyMode = 9;
// The page sources, in the template's folder: the fitting room's (stored
// scrambled) and the video page's (plain, in "jsFile").
inline constexpr std::string_view kFittingRoomPageSource = "kzv_FittoraWeb.htm";
inline constexpr std::string_view kVideoPageSource = "jsFile/kzvVideoPlayer.htm";

struct WebTemplate {
    int index;              // the template index kept in the settings
    std::string_view name;  // its folder under "KZV网页项目模板"
};

// "网页试衣间[下标]模板" (0), "网页试衣间[上标]模板" (1), "体验模式A类" (2),
// "家居搭配模板A" (3), "说明书模式" (4), "视频播放模板" (10), in this order.
const std::vector<WebTemplate>& ShippedTemplates();
// The page source of a template, relative to its folder.
std::filesystem::path TemplatePageSource(int templateIndex);
// Whether the template's folder under the base directory holds its page.
bool IsTemplateInstalled(const std::filesystem::path& base, const WebTemplate& t);
// The templates offered in a mode, in the shipped order: mode 9 the first
// two, any other mode all; of them only those installed in `base`.
std::vector<WebTemplate> OfferedTemplates(int mode, const std::filesystem::path& base);

// The mode the stage editor opens the dialog in: 9 (fitting rooms only)
// unless the project has videos to publish, that is, files in the
// "videodb" folder of its project folder.
int WebDialogModeFor(const std::filesystem::path& projectFolder);

}  // namespace web_publish
