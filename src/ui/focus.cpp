// The main button of each screen and where the focus goes after each action (focus.h).
#include "ui/focus.h"

#include <initializer_list>

#include "ui/installer_state.h"
#include "ui/basis.h"

namespace {

// The first of the buttons that can take the focus.
TButton* FirstUsable(std::initializer_list<TButton*> buttons) {
  for (TButton* button : buttons)
    if (button && button->CanFocus()) return button;
  return nullptr;
}

// The other arrow of a pair that steps through pages, records or files: while stepping
// by keys, the focus stays on the arrows when one of them reaches its end.
TButton* PartnerOf(const TControl* control) {
  TForm1& f = *Form1;
  switch (installerState.wizardState) {
    case HelpMode:
      if (control == f.Button2) return f.Button3;
      if (control == f.Button3) return f.Button2;
      return nullptr;
    case InspectScreen:
    case DetailsScreen:
      if (control == f.Button5) return f.Button6;
      if (control == f.Button6) return f.Button5;
      return nullptr;
    default: return nullptr;
  }
}

}  // namespace

TButton* MainButtonOfScreen() {
  TForm1& f = *Form1;
  switch (installerState.wizardState) {
    // Help: >> through the pages, then << back; never Exit Help by itself, which would
    // hand Enter to the screen behind help.
    case HelpMode: return FirstUsable({f.Button3, f.Button2, f.Button1});
    // The safe answers: Back after a failure, Back on the question whether the modified
    // files of the folder may go, No on the one whether the uninstall may delete them.
    case InstallFailed:
    case AskRemoveModified:
    case AskUninstallModified: return FirstUsable({f.Button2});
    case DetailsScreen: return FirstUsable({f.Button6, f.Button5, f.Button2});
    // Install, Next, Finish, Yes, OK, Uninstall; Back where it is disabled.
    default: return FirstUsable({f.Button3, f.Button2});
  }
}

void FollowScreenWithFocus(int32_t stateBefore) {
  TForm1& f = *Form1;
  if (f.Closed()) return;
  TButton* main = MainButtonOfScreen();
  for (TButton* button : {f.Button1, f.Button2, f.Button3, f.Button4, f.Button5, f.Button6})
    if (button->Default() != (button == main)) button->SetDefault(button == main);
  if (installerState.wizardState != stateBefore) {
    if (main) f.SetActiveControl(main);
    return;
  }
  const TControl* focus = f.ActiveControl();
  if (focus && focus->CanFocus()) return;
  TButton* partner = PartnerOf(focus);
  if (partner && partner->CanFocus())
    f.SetActiveControl(partner);
  else if (main)
    f.SetActiveControl(main);
}
