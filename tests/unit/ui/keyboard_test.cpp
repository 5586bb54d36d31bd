// The keyboard in the toolkit's model and in the real window: the focus moves on when
// its control is hidden or disabled and comes back when a control can take it again;
// Tab and Shift+Tab walk the tab order past what cannot take the focus; Enter presses
// the focused button or, from an edit box, the default button; Escape the cancel
// button; the default button's look follows the focus. On Form1: the tab order is the
// reading order on each screen, and walks by key alone (help pages, inspect, an
// installation and an uninstall) never leave the focus on nothing.
#include <gtest/gtest.h>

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
  // Help from the main screen; >> through to page 10, where >> is disabled and the
  // focus goes on to Exit; Shift+Tab to <<, back to page 1, where << is disabled and
  // the focus goes on to >>.
  Walk(*this, {{"S", "Button1", nullptr}, {"E", "Button1", "Exit Help|<<(off)|>>|Exit|-|-"},
               {"T", "Button3", nullptr}, {"EEEEEEEE", "Button3", nullptr},
               {"E", "Button4", "Exit Help|<<|>>(off)|Exit|-|-"}, {"S", "Button2", nullptr},
               {"EEEEEEEE", "Button2", nullptr}, {"E", "Button3", "Exit Help|<<(off)|>>|Exit|-|-"},
               {"X", "Button3", "Help|Inspect(off)|Install|Exit|-|-"}});
  EXPECT_EQ(LabelText(), "VQ3K LITE 1.6B");
  EXPECT_EQ(State(), MainScreen);
}

TEST_F(KeyboardTest, InstallAndUninstallWithEnterAndTabOnly) {
  StartWindow();
  const std::string folder = Folder("keyed/VQ3K");
  // Install, then the typed folder, Enter in the field presses Next; Finish; OK.
  Keys("E");
  Type(folder);
  Walk(*this, {{"TT", "Edit1", nullptr}, {"E", "Edit1", "Help|Back|Finish|Exit|-|-"}});
  EXPECT_EQ(State(), ConfirmInstall);
  Keys("E");
  EXPECT_EQ(State(), Completed);
  EXPECT_EQ(Focused(), "Button3") << "OK takes the focus again";
  Keys("E");
  EXPECT_EQ(HeadlessCloseRequests(), 1);

  Restart();
  // Inspect (Shift+Tab to it); Uninstall; Finish; then Uninstall is disabled and the
  // focus goes on to Exit.
  Walk(*this, {{"S", "Button2", nullptr},
               {"E", "Button2", "Details(off)|Back|Uninstall|Exit|<<(off)|>>(off)"},
               {"T", "Button3", nullptr}, {"E", "Button3", "-|Back|Finish|Exit|-|-"},
               {"E", "Button4", "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>(off)"}});
  EXPECT_EQ(LabelText(), "Installation has been removed");
}

}  // namespace
