#pragma once
// Every pick of a choice control, as a Windows drop-down list reports it
// (CBN_SELENDOK): a new entry chosen by mouse or keys, and also the entry it
// shows already chosen again from its drop-down, which the toolkit does not
// report because nothing changed. Main thread only.
#include <functional>

class wxChoice;

namespace platform::ui {

// Calls `onPick` with the chosen entry on every pick of `choice` (it binds the
// control's own choice event too: bind nothing else for picks). A pick of the
// entry shown comes after the drop-down has closed.
void BindEveryPick(wxChoice* choice, std::function<void(int)> onPick);

}  // namespace platform::ui
