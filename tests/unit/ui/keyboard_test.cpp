// The keyboard in the toolkit's model and in the real window: the focus moves on when
// its control is hidden or disabled and comes back when a control can take it again;
// Tab and Shift+Tab walk the tab order past what cannot take the focus; Enter presses
// the focused button or, from an edit box, the default button; Escape the cancel
// button; the default button's look follows the focus. On Form1: the tab order is the
// reading order on each screen, and walks by key alone (help pages, inspect, an
// installation and an uninstall) never leave the focus on nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/vcl/vcl.h"
#include "platform/vcl/vcl_headless.h"
#include "ui/wizard_fixture.h"

namespace {

// ---- the toolkit's model ----

// Four buttons in a row and an edit box before them in the tab order; button C is the
// default button, button A the cancel button.
struct KeyForm : TForm {
  KeyForm() : TForm("KeyForm", 0, 0, 400, 200) {
    edit = new TEdit(this, "Edit", 0, 0, 100, 20);
    edit->SetTabOrder(0, true);
    for (int i = 0; i < 4; ++i) {
      buttons[i] = new TButton(this, names[i], 10 + 100 * i, 100, 90, 30);
      buttons[i]->SetTabOrder(i + 1, true);
    }
    buttons[0]->OnClick = TNotifyEvent::Of<&KeyForm::ClickA>(this);
    buttons[1]->OnClick = TNotifyEvent::Of<&KeyForm::ClickB>(this);
    buttons[2]->OnClick = TNotifyEvent::Of<&KeyForm::ClickC>(this);
    buttons[3]->OnClick = TNotifyEvent::Of<&KeyForm::ClickD>(this);
    buttons[2]->SetDefault(true);
    buttons[0]->SetCancel(true);
  }
  void ClickA(TObject*) { clicks += "A"; }
  void ClickB(TObject*) { clicks += "B"; }
  void ClickC(TObject*) { clicks += "C"; }
  void ClickD(TObject*) { clicks += "D"; }
  std::string Focused() const { return ActiveControl() ? ActiveControl()->Name() : "none"; }
  const char* names[4] = {"A", "B", "C", "D"};
  TEdit* edit;
  TButton* buttons[4];
  std::string clicks;
};

struct FocusModelTest : ::testing::Test {
  void SetUp() override {
    HeadlessReset();
    Application->CreateForm(form);
  }
  void TearDown() override { Application->DestroyForms(); }
  KeyForm* form = nullptr;
};

TEST_F(FocusModelTest, FocusMovesOnWhenItsControlIsHiddenOrDisabled) {
  struct Case {
    const char* what;
    int focused;        // index of the button that has the focus
    int changed;        // index of the button changed
    bool hide;          // hide it, else disable it
    const char* then;   // the control with the focus afterwards
  } cases[] = {
      {"disabled: the next in the tab order", 1, 1, false, "C"},
      {"hidden: the next in the tab order", 1, 1, true, "C"},
      {"the last: wraps round to the first", 3, 3, false, "Edit"},
      {"another control changed: the focus stays", 1, 2, true, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (TButton* button : form->buttons) {
      button->SetVisible(true);
      button->SetEnabled(true);
    }
    form->SetActiveControl(form->buttons[c.focused]);
    if (c.hide)
      form->buttons[c.changed]->SetVisible(false);
    else
      form->buttons[c.changed]->SetEnabled(false);
    EXPECT_EQ(form->Focused(), c.then);
  }
}

TEST_F(FocusModelTest, WhenNothingCanHoldTheFocusTheFirstControlThatCanTakesIt) {
  form->edit->SetVisible(false);
  form->SetActiveControl(form->buttons[0]);
  for (TButton* button : form->buttons) button->SetVisible(false);
  EXPECT_EQ(form->Focused(), "none");
  EXPECT_FALSE(HeadlessKey(form, TKey::Enter, false)) << "the default button is hidden";
  form->buttons[3]->SetVisible(true);
  EXPECT_EQ(form->Focused(), "D");
  form->buttons[1]->SetVisible(true);
  EXPECT_EQ(form->Focused(), "D") << "a control that has the focus keeps it";
}

TEST_F(FocusModelTest, AnEditBoxLeavingTheTabOrderKeepsTheFocusButTabPassesIt) {
  form->SetActiveControl(form->edit);
  form->edit->SetTabStop(false);
  EXPECT_EQ(form->Focused(), "Edit");
  EXPECT_TRUE(HeadlessKey(form, TKey::Tab, false));
  EXPECT_EQ(form->Focused(), "A");
  EXPECT_TRUE(HeadlessKey(form, TKey::Tab, true));
  EXPECT_EQ(form->Focused(), "D") << "Shift+Tab wraps round past the edit box";
}

TEST_F(FocusModelTest, TabAndShiftTabSkipWhatCannotTakeTheFocus) {
  form->buttons[1]->SetEnabled(false);
  form->buttons[2]->SetVisible(false);
  form->SetActiveControl(form->buttons[0]);
  const struct {
    bool shift;
    const char* then;
  } keys[] = {{false, "D"}, {false, "Edit"}, {false, "A"}, {true, "Edit"}, {true, "D"}, {true, "A"}};
  for (const auto& key : keys) {
    EXPECT_TRUE(HeadlessKey(form, TKey::Tab, key.shift));
    EXPECT_EQ(form->Focused(), key.then);
  }
}

TEST_F(FocusModelTest, EnterPressesTheFocusedButtonOrFromTheEditBoxTheDefaultOne) {
  form->SetActiveControl(form->buttons[1]);
  EXPECT_TRUE(HeadlessKey(form, TKey::Enter, false));
  form->SetActiveControl(form->edit);
  EXPECT_TRUE(HeadlessKey(form, TKey::Enter, false));
  EXPECT_TRUE(HeadlessKey(form, TKey::Escape, false));
  EXPECT_EQ(form->clicks, "BCA");
  form->buttons[2]->SetEnabled(false);
  form->buttons[0]->SetVisible(false);
  EXPECT_FALSE(HeadlessKey(form, TKey::Enter, false)) << "a disabled default button is not pressed";
  EXPECT_FALSE(HeadlessKey(form, TKey::Escape, false)) << "a hidden cancel button is not pressed";
  EXPECT_EQ(form->clicks, "BCA");
}

// Tab and Shift+Tab into an edit box select its whole text, so that keys typed replace
// it; the focus put there by the program selects nothing, and keys go in at the caret.
TEST_F(FocusModelTest, TabIntoAnEditBoxSelectsItsText) {
  struct Case {
    const char* what;
    bool shift;        // reach the box by Shift+Tab from A, else by Tab from D
    bool byTab;        // else the program puts the focus there
    const char* then;  // the text after typing "new"
  } cases[] = {
      {"Tab", false, true, "new"},
      {"Shift+Tab", true, true, "new"},
      {"the program's focus", false, false, "newold text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->edit->SetText("old text");
    form->SetActiveControl(c.shift ? form->buttons[0] : form->buttons[3]);
    if (c.byTab)
      EXPECT_TRUE(HeadlessKey(form, TKey::Tab, c.shift));
    else
      form->SetActiveControl(form->edit);
    ASSERT_EQ(form->Focused(), "Edit");
    EXPECT_TRUE(HeadlessTypeKeys(form->edit, "new"));
    EXPECT_EQ(form->edit->Text(), c.then);
  }
}

TEST_F(FocusModelTest, TheDefaultLookFollowsTheFocusedButton) {
  form->SetActiveControl(form->edit);
  EXPECT_TRUE(form->LooksDefault(form->buttons[2]));
  EXPECT_FALSE(form->LooksDefault(form->buttons[1]));
  HeadlessClick(form->buttons[1]);   // the mouse gives the button the focus
  EXPECT_EQ(form->Focused(), "B");
  EXPECT_TRUE(form->LooksDefault(form->buttons[1]));
  EXPECT_FALSE(form->LooksDefault(form->buttons[2]));
}

// ---- the real window ----

struct KeyboardTest : WizardTest {
  using WizardTest::Buttons;
  std::string Focused() const {
    return Form1->ActiveControl() ? Form1->ActiveControl()->Name() : "none";
  }
  // The focused control can be used: shown, enabled, and one of the window's.
  bool FocusUsable() const {
    return Form1->ActiveControl() && Form1->ActiveControl()->CanFocus();
  }
  // Presses the keys of a sequence: 'T' Tab, 'S' Shift+Tab, 'E' Enter, 'X' Escape.
  void Keys(const std::string& keys) {
    for (char key : keys) {
      SCOPED_TRACE(std::string("key ") + key);
      switch (key) {
        case 'T': HeadlessKey(Form1, TKey::Tab, false); break;
        case 'S': HeadlessKey(Form1, TKey::Tab, true); break;
        case 'E': HeadlessKey(Form1, TKey::Enter, false); break;
        case 'X': HeadlessKey(Form1, TKey::Escape, false); break;
        default: ADD_FAILURE() << "no such key in a sequence";
      }
      EXPECT_TRUE(FocusUsable()) << "focus on " << Focused() << " after " << Buttons();
    }
  }
};

// One step of a walk by key: the keys, then the focused control and the buttons.
struct KeyStep {
  const char* keys;
  const char* focused;
  const char* buttons;
};

void Walk(KeyboardTest& test, const std::vector<KeyStep>& steps) {
  for (const KeyStep& step : steps) {
    SCOPED_TRACE(std::string("keys ") + step.keys);
    test.Keys(step.keys);
    EXPECT_EQ(test.Focused(), step.focused);
    if (step.buttons) {
      EXPECT_EQ(test.Buttons(), step.buttons);
    }
  }
}

TEST_F(KeyboardTest, TabFollowsTheReadingOrderOnEachScreen) {
  StartWindow();
  EXPECT_EQ(Focused(), "Button3") << "Install has the focus first";
  EXPECT_TRUE(Form1->Button3->Default());
  EXPECT_TRUE(Form1->LooksDefault(Form1->Button3));
  // Main screen: Help, (Inspect disabled), Install, Exit.
  Walk(*this, {{"T", "Button4", nullptr}, {"T", "Button1", nullptr}, {"T", "Button3", nullptr},
               {"S", "Button1", nullptr}, {"S", "Button4", nullptr}, {"S", "Button3", nullptr}});
  // Folder screen: the field, Browse, Help, Back, Next, Exit.
  Walk(*this, {{"E", "Button3", "Help|Back|Next|Exit|Browse|-"},
               {"T", "Button4", nullptr}, {"T", "Edit1", nullptr}, {"T", "Button5", nullptr},
               {"T", "Button1", nullptr}, {"T", "Button2", nullptr}, {"T", "Button3", nullptr}});
  EXPECT_FALSE(Form1->LooksDefault(Form1->Edit1));
}

TEST_F(KeyboardTest, HelpPagesForwardAndBackAndEscapeLeavesHelp) {
  StartWindow();
  // Help from the main screen puts the focus on >>; >> through to page 10, where >> is
  // disabled and the focus goes to <<; << back to page 1, where << is disabled and the
  // focus goes to >>; Escape leaves help, with the focus on Install.
  Walk(*this, {{"S", "Button1", nullptr}, {"E", "Button3", "Exit Help|<<(off)|>>|Exit|-|-"},
               {"EEEEEEEE", "Button3", nullptr}, {"E", "Button2", "Exit Help|<<|>>(off)|Exit|-|-"},
               {"EEEEEEEE", "Button2", nullptr}, {"E", "Button3", "Exit Help|<<(off)|>>|Exit|-|-"},
               {"X", "Button3", "Help|Inspect(off)|Install|Exit|-|-"}});
  EXPECT_EQ(LabelText(), "VQ3K LITE 1.6B");
  EXPECT_EQ(State(), MainScreen);
}

// Enter held down on the help pages walks them forwards and back for ever: it never
// leaves help, never reaches Exit, and never ends the installer.
TEST_F(KeyboardTest, EnterHeldDownInHelpNeverEndsTheInstaller) {
  StartWindow();
  Click(Form1->Button1);   // Help
  std::vector<int32_t> pages;
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    Keys("E");
    ASSERT_EQ(State(), HelpMode);
    ASSERT_NE(Focused(), "Button4");
    ASSERT_NE(Focused(), "Button1");
    pages.push_back(installerState.helpPage);
  }
  EXPECT_EQ(HeadlessCloseRequests(), 0);
  EXPECT_EQ(pages[8], 10) << "forwards to the last page";
  EXPECT_EQ(pages[17], 1) << "then back to the first";
}

// On every screen change the focus goes to the new screen's main button, which is also
// the default button; never to the button that happens to stand where the pressed one
// stood.
TEST_F(KeyboardTest, EachNewScreenPutsTheFocusOnItsMainButton) {
  StartWindow();
  const std::string folder = Folder("main-button/VQ3K");
  Click(Form1->Button3);   // Install
  Type(folder);
  Walk(*this, {{"E", "Button3", "Help|Back|Finish|Exit|-|-"}, {"E", "Button3", nullptr}});
  Keys("E");   // OK
  Restart();
  std::filesystem::remove(folder + "/README.TXT");
  // Inspect, with the focus on Uninstall; Details, with the focus on its only arrow
  // (none: a single file, so Back); Back, with the focus on Uninstall again.
  Click(Form1->Button2);
  EXPECT_EQ(Focused(), "Button3");
  EXPECT_TRUE(Form1->Button3->Default());
  Click(Form1->Button1);   // Details
  EXPECT_EQ(Buttons(), "-|Back|-|Exit|<<(off)|>>(off)");
  EXPECT_EQ(Focused(), "Button2");
  EXPECT_TRUE(Form1->Button2->Default());
  EXPECT_FALSE(Form1->Button3->Default());
  Click(Form1->Button2);   // Back
  EXPECT_EQ(Focused(), "Button3");
  Click(Form1->Button2);   // Back to the main screen
  EXPECT_EQ(Focused(), "Button3");
  EXPECT_EQ(Buttons(), "Help|Inspect|Install|Exit|-|-");
}

TEST_F(KeyboardTest, InstallAndUninstallWithEnterAndTabOnly) {
  StartWindow();
  const std::string folder = Folder("keyed/VQ3K");
  // Install, then the typed folder, Enter in the field presses Next; Finish; OK.
  Keys("E");
  Type(folder);
  Walk(*this, {{"TT", "Edit1", nullptr}, {"E", "Button3", "Help|Back|Finish|Exit|-|-"}});
  EXPECT_EQ(State(), ConfirmInstall);
  Keys("E");
  EXPECT_EQ(State(), Completed);
  EXPECT_EQ(Focused(), "Button3") << "OK takes the focus";
  Keys("E");
  EXPECT_EQ(HeadlessCloseRequests(), 1);

  Restart();
  // Inspect (Shift+Tab to it), with the focus on Uninstall; Finish; then Uninstall is
  // disabled and the focus goes to Back, never Exit; Back: no record is left, so
  // Inspect is disabled.
  Walk(*this, {{"S", "Button2", nullptr},
               {"E", "Button3", "Details(off)|Back|Uninstall|Exit|<<(off)|>>(off)"},
               {"E", "Button3", "-|Back|Finish|Exit|-|-"},
               {"E", "Button2", "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>(off)"},
               {"E", "Button3", "Help|Inspect(off)|Install|Exit|-|-"}});
  EXPECT_FALSE(Form1->Closed());
}

// A failed installation hides Finish: the focus goes to Back, never to Exit.
TEST_F(KeyboardTest, AFailedInstallationLeavesTheFocusOnBack) {
  StartWindow();
  const std::string folder = Folder("taken");
  std::ofstream(folder) << "a file where the folder would be";
  Click(Form1->Button3);   // Install
  Type(folder);
  Walk(*this, {{"E", "Button3", "Help|Back|Finish|Exit|-|-"},
               {"E", "Button2", "Help|Back|-|Exit|-|-"}});
  EXPECT_EQ(LabelText(), "Installation failed (system error 4)");
  EXPECT_TRUE(Form1->Button2->Default());
  Keys("E");   // Back
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(HeadlessCloseRequests(), 0);
}

// The questions whether modified files may go: the safe answer is the default and has
// the focus, so Enter, Enter keeps the user's edited files. Uninstalling: No, then
// Finish; overwriting: Back to the folder screen.
TEST_F(KeyboardTest, EnterOnTheModifiedFilesQuestionKeepsTheFiles) {
  StartWindow();
  const std::string folder = Folder("edited/VQ3K");
  Click(Form1->Button3);
  Type(folder);
  Keys("EEE");   // Next, Finish, OK
  Restart();
  const std::string edited = folder + "/README.TXT";
  std::ofstream(edited) << "the user's own text";

  Click(Form1->Button3);   // Install: the earlier folder is suggested
  Walk(*this, {{"E", "Button3", "Help|Back|Yes|Exit|-|-"}});   // the overwrite question
  EXPECT_EQ(State(), AskOverwrite);
  Walk(*this, {{"E", "Button2", "Help|Back|Yes|Exit|-|-"}});   // Yes: the modified files?
  EXPECT_EQ(State(), AskRemoveModified);
  EXPECT_TRUE(Form1->Button2->Default());
  Walk(*this, {{"E", "Button3", "Help|Back|Next|Exit|Browse|-"}});
  EXPECT_EQ(State(), FolderScreen);
  Click(Form1->Button2);   // Back to the main screen

  Click(Form1->Button2);   // Inspect
  Walk(*this, {{"E", "Button2", "-|No|Yes|Exit|-|-"}});   // Uninstall: the modified files?
  EXPECT_EQ(State(), AskUninstallModified);
  EXPECT_TRUE(Form1->Button2->Default());
  EXPECT_FALSE(Form1->Button3->Default());
  Walk(*this, {{"E", "Button3", "-|Back|Finish|Exit|-|-"}, {"E", "Button2", nullptr}});
  std::ifstream in(edited);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "the user's own text");
}

// Tab into the folder field selects its text, so typing replaces the suggestion; a
// click into it does not. On the inspect screen Tab reaches the box with the folder.
TEST_F(KeyboardTest, TabIntoTheFieldSelectsItsTextAndReachesTheInspectBox) {
  StartWindow();
  Click(Form1->Button3);   // Install: the suggested folder in the field
  const std::string suggested = EditText();
  ASSERT_FALSE(suggested.empty());
  Walk(*this, {{"TT", "Edit1", nullptr}});
  EXPECT_EQ(Form1->Edit1->Model().selStart, 0);
  EXPECT_EQ(Form1->Edit1->Model().selLength, static_cast<int>(suggested.size()));
  const std::string folder = Folder("typed");
  ASSERT_TRUE(HeadlessTypeKeys(Form1->Edit1, folder));
  EXPECT_EQ(EditText(), folder) << "typing replaced the selected text";
  Keys("EEE");   // Next, Finish, OK

  Restart();
  Click(Form1->Button2);   // Inspect
  Walk(*this, {{"TT", "Edit1", nullptr}});
  EXPECT_TRUE(Form1->Edit1->ReadOnly());
  EXPECT_EQ(EditText(), "VQ3K LITE 1.6B \"C:\\typed\"");
}

}  // namespace
