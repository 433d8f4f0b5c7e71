#pragma once
// How each of the suite's programs (and the window tests' main) starts its
// locale: the process locale of platform/process_locale.h (UTF-8 file names,
// '.' in numbers, the toolkit's texts in Chinese whatever the desktop's
// language), and the toolkit's own Chinese catalogues, loaded as soon as the
// toolkit is up. Called in main right after the quit-signal watch, before the
// toolkit starts; the modules run inside their host and take its locale.
namespace platform::ui {

void StartProgramLocale();

}  // namespace platform::ui
