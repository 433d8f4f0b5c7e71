/*
 * Builds a web site from the project and an installed template. Build picks the video page or the
 * fitting room, and both first run Prepare, which checks the count of publishable parts, the
 * names, the output folder and the template before anything is written. Each then makes its
 * folders with MakeFolder, writes the page and the data script (a failure there stops the build
 * with an outcome and a message in the report), and then copies optional files, counting only the
 * successes. The notice about unplayable voices or videos is worked out last, from the same
 * publish list.
 */
#include "web_publish/web_site_build.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <system_error>

#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/text.h"
#include "web_publish/template_scramble.h"
#include "web_publish/web_templates.h"

namespace fs = std::filesystem;
using project_editor::IsUsableProjectName;
using project_editor::PartRecord;
using project_editor::ProjectFile;

namespace web_publish {

namespace {

// The page sources of the two kinds of template, in their folders.
const fs::path kFittingRoomPage = TemplatePageSource(0);
const fs::path kVideoPage = TemplatePageSource(kVideoTemplateIndex);

// False when the source is absent; otherwise the copy's result. Callers add the bool as 0 or 1 to
// their counts.
bool CopyReplacing(const fs::path& from, const fs::path& to) {
    return platform::FileExists(from) && platform::SaveCopyOfFile(from, to);
}

fs::path Join(const fs::path& dir, std::string_view name) { return dir / fs::path(std::string(name)); }

// Uses at(), so an index past the parts throws std::out_of_range instead of reading past the end.
const PartRecord& PartAt(const ProjectFile& p, int i) { return p.parts.at(static_cast<std::size_t>(i)); }

}  // namespace

std::vector<std::pair<std::string, std::string>> ShowPicturePairs(const ProjectFile& project) {
    std::vector<std::pair<std::string, std::string>> pairs;
    auto add = [&](std::string source, std::string target) {
        // Only pairs added through this lambda count against kMaxListedPairs (361). The ten fixed
        // names are appended past the cap, so the result can hold up to 371 pairs.
        if (pairs.size() >= static_cast<std::size_t>(kMaxListedPairs)) return;
        if (IsUsableProjectName(source) && IsUsableProjectName(target)) pairs.emplace_back(std::move(source), std::move(target));
    };
    for (int i = 0; i < project.PartCount(); ++i) {
        const PartRecord& part = PartAt(project, i);
        const auto& face = project.faces.at(static_cast<std::size_t>(i));
        // Skips rows of type 'T' and faces whose count letter is '0' or below, compared as
        // characters.
        if (part.RowType() == 'T' || face.FaceCountLetter() <= '0') continue;
        const int count = face.FaceCount();
        const std::string picture = platform::CutToGbkBytes(part.PictureName(), 65);
        if (picture.empty()) continue;
        // The face kind picks the extension: 'P' gives png, 'G' gives gif, anything else jpg.
        const std::string ext = face.FaceKind() == 'P' ? "png" : face.FaceKind() == 'G' ? "gif" : "jpg";
        // Several faces: each kind-1 face string becomes the picture name plus the face index.
        // With picture "coat", jpg and strings "a" and "b", the pairs are a.jpg→coat0.jpg and
        // b.jpg→coat1.jpg.
        if (count > 1) {
            for (int f = 0; f < count; ++f) {
                const std::string s = project.FaceString(i, 1, f);
                if (!s.empty()) add(s + "." + ext, picture + std::to_string(f) + "." + ext);
            }
            // Animation pictures come for every face when the control letter is '1', else only for
            // the first. Targets for "coat": f=0 gives gif_coat.gif, f=1 gives gifA_coat.gif, f=2
            // gives gifB_coat.gif.
            const int gifs = face.PictureControlLetter() == '1' ? count : 1;
            for (int f = 0; f < gifs; ++f) {
                const std::string s = project.FaceString(i, 2, f);
                if (s.empty()) continue;
                add(s + ".gif", f == 0 ? "gif_" + picture + ".gif"
                                       : std::string("gif") + static_cast<char>('A' + f - 1) + "_" + picture + ".gif");
            }
        } else {
            // A single face keeps its own name with "0" before the extension, e.g. a.jpg→a0.jpg.
            const std::string s = project.FaceString(i, 1, 0);
            if (!s.empty()) add(s + "." + ext, s + "0." + ext);
        }
    }
    for (const char* fixed : {"ctrlFacepic_0.jpg", "ctrlFacepic_1.jpg", "ctrlFacepic_2.jpg", "ctrlFacepic_3.jpg",
                              "onLineHelp.jpg", "stageBkg001.jpg", "stageBkg002.jpg", "stageBkg003.jpg",
                              "stageBkg004.jpg", "stageBkg005.jpg"})
        pairs.emplace_back(fixed, fixed);
    return pairs;
}

std::vector<std::string> SoundNames(const ProjectFile& project, const fs::path& soundFolder) {
    std::vector<std::string> names;
    // The folder is listed once, up front, and reused by every title lookup that falls through to
    // the stem match.
    const std::vector<fs::path> files = platform::ListFiles(soundFolder, "*");
    // Lookup order for title "hello" with ext "mp3": a file named "hello", then "hello.mp3", then
    // the first listed file whose stem is "hello". Empty when none matches.
    auto byTitle = [&](const std::string& title, const std::string& ext) -> std::string {
        if (platform::FileExists(Join(soundFolder, title))) return title;
        if (!ext.empty() && platform::FileExists(Join(soundFolder, title + "." + ext))) return title + "." + ext;
        for (const fs::path& f : files)
            if (f.stem().string() == title) return f.filename().string();
        return {};
    };
    auto add = [&](const std::string& name) {
        if (names.size() < static_cast<std::size_t>(kMaxListedPairs) && IsUsableProjectName(name)) names.push_back(name);
    };
    for (int i = 0; i < project.PartCount(); ++i) {
        const PartRecord& part = PartAt(project, i);
        if (part.RowType() == 'T') continue;
        // The voice text is added as it stands, without checking that it exists in the folder.
        // Only the cap and the name check apply.
        const std::string voice = part.VoiceText();
        if (!voice.empty()) add(voice);
        const auto& face = project.faces.at(static_cast<std::size_t>(i));
        const int count = face.FaceCount();
        if (count <= 0) continue;
        const std::size_t dot = voice.find('.');
        // The extension is taken after the first '.' of the voice text: "intro.mp3" gives "mp3".
        // With no dot, only exact and stem matches are tried.
        const std::string ext = dot == std::string::npos ? std::string() : voice.substr(dot + 1);
        std::vector<int> kinds = {3};
        // Kind 3 face sounds are always looked up. Kind 4 is added when the sound control letter
        // is '1' or '3'.
        if (face.SoundControlLetter() == '1' || face.SoundControlLetter() == '3') kinds.push_back(4);
        for (int kind : kinds) {
            for (int f = 0; f < count; ++f) {
                const std::string title = project.FaceString(i, kind, f);
                if (title.empty() || !IsUsableProjectName(title)) continue;
                if (std::string found = byTitle(title, ext); !found.empty()) add(found);
            }
        }
    }
    // The four fixed names are appended after the cap and without the name check, as in
    // ShowPicturePairs.
    for (const char* fixed : {"background_music.mid", "onLineHelpSound.mp3", "onLineHelp.wma", "Gif_InitSound.MID"})
        names.emplace_back(fixed);
    return names;
}

namespace {

// The extension after the last '.', in lower case; empty when there is none.
std::string LowerExtension(std::string_view name) {
    // Uses the last dot and lowers only ASCII letters: "Talk.MP3" gives "mp3", and a name with no
    // dot gives an empty string that matches no list.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

bool OneOf(const std::string& ext, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), ext) != list.end();
}

// How an entry is named to the user: the part's name, else its picture's.
std::string EntryName(const PartRecord& part) {
    const std::string name = part.Name();
    return name.empty() ? part.PictureName() : name;
}

}  // namespace

bool BrowserPlaysVoice(std::string_view fileName) {
    return OneOf(LowerExtension(fileName), {"mp3", "wav", "ogg", "oga", "opus", "m4a", "aac", "flac"});
}

bool PagePlaysVideo(std::string_view fileName) {
    return OneOf(LowerExtension(fileName), {"mp4", "webm", "ogv", "ogg", "m4v"});
}

// The reason is phrased for read access, since this text is used only for template files that
// cannot be read.
std::string WebSiteBuild::FailureText(std::string_view what, const fs::path& p, int err) const {
    return std::string(what) + " " + platform::UserPath(p, m_base) + ": " +
           platform::ErrorReason(err, platform::FileAccess::Read);
}

std::string WebSiteBuild::VoiceNotice(const PublishList& list, const fs::path& soundFolder) const {
    // Entries are visited in publish-list order. Identical lines, meaning the same name and voice,
    // are kept once.
    std::vector<std::string> lines;
    for (int e = 0; e < list.count; ++e) {
        const PartRecord& part = PartAt(m_project, list.at(e).part);
        const std::string voice = part.VoiceText();
        if (voice.empty()) continue;
        std::string line = "  " + EntryName(part) + ": " + voice;
        // The format is checked before presence. An unplayable voice is reported for its format
        // even when its file exists, and a playable one only when it is missing.
        if (!BrowserPlaysVoice(voice))
            line += " (浏览器不能播放这种格式)";
        else if (soundFolder.empty() || !IsUsableProjectName(voice) || !platform::FileExists(Join(soundFolder, voice)))
            line += " (项目的“音乐及语音”里没有这个文件)";
        else
            continue;
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    if (lines.empty()) return {};
    std::string text = "网页已经建立, 但以下语音在浏览器里不能播放 (网页上的“听介绍”会说“语音不能播放”):";
    for (const std::string& l : lines) text += "\n" + l;
    return text + "\n浏览器能播放 mp3、ogg 和 wav 格式的语音: 请把语音换成这些格式, "
                  "放进项目的“音乐及语音”, 再在“试衣图片参数”的“语音文件”里选它。";
}

// The part's voice text is used as its video. Unlike VoiceNotice, the lines are not deduplicated.
std::string WebSiteBuild::VideoNotice(const PublishList& list, const std::vector<std::string>& copied) const {
    std::vector<std::string> lines;
    for (int e = 0; e < list.count; ++e) {
        const PartRecord& part = PartAt(m_project, list.at(e).part);
        const std::string video = part.VoiceText();
        std::string line = "  " + EntryName(part) + ": ";
        // The order of checks decides the reason: no video, then not copied from videodb, then a
        // format the page cannot play. Only an entry passing all three is left out.
        if (video.empty())
            line += "没有指定视频";
        else if (std::find(copied.begin(), copied.end(), video) == copied.end())
            line += video + " (项目的 videodb 目录里没有这个文件)";
        else if (!PagePlaysVideo(video))
            line += video + " (网页不能播放这种格式)";
        else
            continue;
        lines.push_back(line);
    }
    if (lines.empty()) return {};
    std::string text = "网页已经建立, 但以下条目没有可以播放的视频, 网页上只显示它们的图片:";
    for (const std::string& l : lines) text += "\n" + l;
    return text + "\n条目的视频是部件的“语音文件”: 在“试衣图片参数”的“语音文件”里选项目 videodb 目录里的视频 "
                  "(网页能播放 mp4、webm 和 ogv 格式)。";
}

// Holds references to the project and the picture work, so both must outlive the builder.
WebSiteBuild::WebSiteBuild(fs::path base, const ProjectFile& project, PictureWork& pictures)
    : m_base(std::move(base)), m_project(project), m_pictures(pictures) {}

fs::path WebSiteBuild::PictureFolder() const {
    return project_editor::StoredFolderPath(m_project.header.PictureFolder(), m_base);
}

fs::path WebSiteBuild::ProjectFolder() const { return ProjectFolderOf(m_project, m_base); }

fs::path ProjectFolderOf(const ProjectFile& project, const fs::path& base) {
    // An empty result from StoredFolderPath, which the header ties to a picture folder of another
    // machine, gives an empty project folder. Callers then skip every project-folder copy.
    const fs::path pictures = project_editor::StoredFolderPath(project.header.PictureFolder(), base);
    if (pictures.empty()) return {};
    fs::path p = pictures;
    while (!p.empty() && p.filename().empty()) p = p.parent_path();  // a trailing separator
    return p.parent_path();
}

BuildReport WebSiteBuild::Build(const WebPageSettings& settings) {
    // Only kVideoTemplateIndex selects the video page; every other index builds the fitting room.
    return settings.templateIndex == kVideoTemplateIndex ? BuildVideoPage(settings) : BuildFittingRoom(settings);
}

bool WebSiteBuild::MakeFolder(const fs::path& folder, BuildReport& report) {
    std::error_code ec;
    // create_directories succeeds on a folder that already exists. The is_directory check catches
    // a file sitting at that path, reported as ENOTDIR.
    fs::create_directories(folder, ec);
    if (!ec && fs::is_directory(folder, ec)) return true;
    const int err = ec ? ec.value() : ENOTDIR;
    char text[64];
    std::snprintf(text, sizeof text, ",%d>目录错! ", err);
    report.outcome = BuildOutcome::FolderFailed;
    // The message reads "创建<folder,errno>目录错! reason", with the folder shown relative to the base
    // by UserPath.
    report.message = "创建<" + platform::UserPath(folder, m_base) + text + platform::ErrorReason(err);
    return false;
}

bool WebSiteBuild::Prepare(const WebPageSettings& s, BuildReport& report, PublishList& list, const fs::path& page,
                           fs::path& tpl) {
    // The list and count rule are applied first. On TooFew nothing else is checked, and the dialog
    // gets kTooFewMessage.
    list = CollectPublishList(m_project);
    const CountRule rule = ApplyCountRule(list);
    if (rule == CountRule::TooFew) {
        report.outcome = BuildOutcome::TooFewPictures;
        report.message = std::string(kTooFewMessage);
        return false;
    }
    // cut and published are set before the later checks, so a report that fails on a name or
    // template still carries them.
    report.cut = rule == CountRule::Cut;
    report.published = list.count;
    if (!IsUsableProjectName(s.pageFolder) || !IsUsableProjectName(s.pageName) || !IsUsableProjectName(s.templateName)) {
        report.outcome = BuildOutcome::BadName;
        report.message = "网页目录名、网页名称和模板名只能是一个名字 (不能为空, 不能含有 / 或 \\) !";
        return false;
    }
    bool foreign = false;
    fs::path output = platform::NormaliseStoredPath(s.outputFolder, &foreign);
    // A path from another machine, or an empty setting, is refused before the template is looked
    // at.
    if (foreign || s.outputFolder.empty()) {
        report.outcome = BuildOutcome::FolderFailed;
        report.message = "输出目录<" + s.outputFolder + ">不在这台电脑上, 请改变输出目录!";
        return false;
    }
    const fs::path root = Join(m_base, kTemplateRootName);
    tpl = Join(root, s.templateName);
    std::error_code ec;
    if (!fs::is_directory(tpl, ec)) {
        const fs::file_status st = fs::status(tpl, ec);
        // The errno comes from the status call when it failed. Otherwise it is ENOTDIR if
        // something that is not a folder exists there, and ENOENT if nothing does.
        const int err = ec ? ec.value() : fs::exists(st) ? ENOTDIR : ENOENT;
        report.outcome = BuildOutcome::MissingTemplate;
        report.message = "网页模板<" + s.templateName + ">没有安装, 网页没有建立!\n" +
                         FailureText("找不到模板目录", tpl, err);
        return false;
    }
    if (!platform::FileExists(tpl / page)) {
        std::error_code pe;
        // Something at the page path that FileExists does not accept is reported as EISDIR; a
        // missing path as ENOENT.
        const int err = fs::exists(tpl / page, pe) ? EISDIR : ENOENT;
        report.outcome = BuildOutcome::MissingTemplate;
        report.message = "网页模板<" + s.templateName + ">不全, 网页没有建立!\n" +
                         FailureText("找不到模板的网页", tpl / page, err);
        return false;
    }
    // The relative-path rule is applied only after all checks. Output "默认001" with page folder
    // "男装女装童装" gives the site base/默认001/男装女装童装.
    if (output.is_relative()) output = m_base / output;
    report.siteFolder = Join(output, s.pageFolder);
    return true;
}

int WebSiteBuild::CopyBasicPictures(const fs::path& templateDir, const fs::path& to) {
    std::vector<fs::path> files = platform::ListFiles(Join(templateDir, kBasicPicturesName), "*");
    // At most kMaxListedFiles (386) files are tried. The return value counts only the copies that
    // succeeded.
    if (files.size() > static_cast<std::size_t>(kMaxListedFiles)) files.resize(kMaxListedFiles);
    int n = 0;
    for (const fs::path& f : files) n += CopyReplacing(f, to / f.filename());
    return n;
}

BuildReport WebSiteBuild::BuildFittingRoom(const WebPageSettings& s) {
    BuildReport report;
    PublishList list;
    fs::path tpl;
    if (!Prepare(s, report, list, kFittingRoomPage, tpl)) return report;
    const fs::path site = report.siteFolder;
    const fs::path pictures = site / "java1img", scripts = site / "java1jsfile", sounds = site / "sound",
                   faces = site / "mulFaceImg";
    // The folders are made in this order, and the first failure returns MakeFolder's report.
    // Folders made before it stay on disk.
    for (const fs::path& f : {site, pictures, scripts, sounds, faces})
        if (!MakeFolder(f, report)) return report;

    const fs::path js = tpl / "jsFile";
    report.pagePath = Join(site, s.pageName + ".htm");
    // The page is decoded from the template first. If it fails, the build stops before any data or
    // picture is written.
    if (UnscrambleTemplateFile(tpl / kFittingRoomPage, report.pagePath) != UnscrambleResult::Written) {
        report.outcome = BuildOutcome::WriteFailed;
        report.message = "网页模板<" + platform::UserPath(tpl / kFittingRoomPage, m_base) + ">读不到或网页写不进, 网页没有建立!";
        return report;
    }
    // Each script loses its "kzv_" prefix. The results are ignored, so a missing optional script
    // is skipped without failing the build.
    for (auto [from, to] : {std::pair{"kzv_Const.js", "Const.js"}, std::pair{"kzv_mootools.v1.1.js", "mootools.v1.1.js"},
                            std::pair{"kzv_Space_1.0_kzv.js", "Space_1.0_kzv.js"}, std::pair{"kzv_styles.css", "styles.css"}})
        UnscrambleTemplateFile(js / from, scripts / to);

    // The third field is false here and true in the video page. s.texts is passed through to the
    // data script.
    ClothDataOptions options{PictureFolder(), pictures, false, s.texts};
    const ClothData data = BuildClothData(m_project, list, options, m_pictures);
    report.pictures = data.copied;
    report.thumbnails = data.thumbnails;
    std::string error;
    if (!WriteClothData(js / "kzv_Cloth_part1.js", js / "kzv_Cloth_part2.js", data.text, scripts / "Cloths_1.0_kzv.js",
                        &error)) {
        report.outcome = BuildOutcome::WriteFailed;
        report.message = "数据文件写不进: " + error;
        return report;
    }
    // In the fitting room, basic pictures are copied only after the data script is written. The
    // video page copies them before it.
    report.basicPictures = CopyBasicPictures(tpl, pictures);
    const fs::path projectFolder = ProjectFolder();
    // Show pictures and sounds come only from a known project folder. Without one, the voice
    // notice still runs with an empty sound folder.
    if (!projectFolder.empty()) {
        const fs::path showFolder = projectFolder / "展示及说明图片";
        for (const auto& [from, to] : ShowPicturePairs(m_project))
            report.showPictures += CopyReplacing(Join(showFolder, from), Join(faces, to));
        const fs::path soundFolder = projectFolder / "音乐及语音";
        for (const std::string& name : SoundNames(m_project, soundFolder))
            report.sounds += CopyReplacing(Join(soundFolder, name), Join(sounds, name));
        report.notice = VoiceNotice(list, soundFolder);
    } else {
        report.notice = VoiceNotice(list, fs::path());
    }
    return report;
}

// Differs from the fitting room in three ways: the page is copied plainly instead of decoded,
// there are no show pictures or sounds, and videos come from the project's videodb folder.
BuildReport WebSiteBuild::BuildVideoPage(const WebPageSettings& s) {
    BuildReport report;
    PublishList list;
    fs::path tpl;
    if (!Prepare(s, report, list, kVideoPage, tpl)) return report;
    const fs::path site = report.siteFolder;
    const fs::path pictures = site / "java1img", scripts = site / "java1jsfile", videos = site / "videodb";
    for (const fs::path& f : {site, pictures, scripts, videos})
        if (!MakeFolder(f, report)) return report;
    const fs::path js = tpl / "jsFile";
    UnscrambleTemplateFile(js / "kzv_Const.js", scripts / "Const.js");
    UnscrambleTemplateFile(js / "kzv_mootools.v1.1.js", scripts / "mootools.v1.1.js");
    // The five player files are plain copies whose results are ignored; a missing one is skipped.
    for (const char* name : {"common2.js", "kzvPlayer2.0.js", "kzvplayer.css", "kzvplayer_block.css", "Player2.0.js"})
        CopyReplacing(js / name, scripts / name);
    report.pagePath = Join(site, s.pageName + ".htm");
    if (!CopyReplacing(tpl / kVideoPage, report.pagePath)) {
        report.outcome = BuildOutcome::WriteFailed;
        report.message = "网页模板<" + platform::UserPath(tpl / kVideoPage, m_base) + ">读不到或网页写不进, 网页没有建立!";
        return report;
    }
    report.basicPictures = CopyBasicPictures(tpl, pictures);
    ClothDataOptions options{PictureFolder(), pictures, true, s.texts};
    const ClothData data = BuildClothData(m_project, list, options, m_pictures);
    report.pictures = data.copied;
    report.thumbnails = data.thumbnails;
    std::string error;
    if (!WriteClothData(js / "kzv_videoDaLst_part1.js", js / "kzv_videoDaLst_part2.js", data.text,
                        scripts / "videoDaLst_kzv.js", &error)) {
        report.outcome = BuildOutcome::WriteFailed;
        report.message = "数据文件写不进: " + error;
        return report;
    }
    const fs::path projectFolder = ProjectFolder();
    std::vector<std::string> copied;
    if (!projectFolder.empty()) {
        // Up to 386 videodb files are copied. Only the names copied successfully reach
        // VideoNotice, so with no project folder every entry that names a video is reported as
        // missing.
        std::vector<fs::path> files = platform::ListFiles(projectFolder / "videodb", "*");
        if (files.size() > static_cast<std::size_t>(kMaxListedFiles)) files.resize(kMaxListedFiles);
        for (const fs::path& f : files) {
            if (!CopyReplacing(f, videos / f.filename())) continue;
            ++report.videos;
            copied.push_back(f.filename().string());
        }
    }
    report.notice = VideoNotice(list, copied);
    return report;
}

}  // namespace web_publish
