#include "platform/ui/program_locale.h"

#include <wx/module.h>
#include <wx/translation.h>

#include "platform/process_locale.h"

namespace platform::ui {
namespace {

bool g_started = false;

// The toolkit's catalogues need the application object (their search paths
// come from it), so they are loaded by a module of the toolkit's start-up,
// after the application exists and before its OnInit.
class ToolkitCataloguesModule : public wxModule {
public:
    bool OnInit() override {
        if (!g_started) return true;
        auto* translations = new wxTranslations;
        translations->SetLanguage(kSuiteLanguage);
        translations->AddStdCatalog();  // its own texts: buttons, the font dialog's title
        wxTranslations::Set(translations);
        return true;
    }
    void OnExit() override {}

private:
    wxDECLARE_DYNAMIC_CLASS(ToolkitCataloguesModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(ToolkitCataloguesModule, wxModule);

}  // namespace

void StartProgramLocale() {
    platform::UseSuiteLocale();
    g_started = true;
}

}  // namespace platform::ui
