// The main window as created: its controls at their design places with their fonts and
// tab order (the reading order), the banner in Image1, the dialog's settings, the disabled timer, and the
// start-up that centres the window, sets its caption and shows the main screen.
#include <gtest/gtest.h>

#include "support/reset_state.h"
#include "ui/wizard_fixture.h"

namespace {

using WindowLayoutTest = WizardTest;

TEST_F(WindowLayoutTest, ControlsStandAtTheirDesignPlaces) {
  StartWindow();
  struct Expected {
    const char* name;
    TControlKind kind;
    int left, top, width, height;
    const char* face;
    int pixels;
    bool bold;
    TColor fontColor;
    int tabOrder;
  } table[] = {
      {"Image1", TControlKind::Image, 0, 0, 733, 189, "", 0, false, clWindowText, -1},
      {"Label1", TControlKind::Label, 32, 208, 51, 19, "Arial", 16, true, clWindowText, -1},
      {"Edit1", TControlKind::Edit, 32, 248, 469, 26, "Arial", 16, false, clWindowText, 0},
      {"Button1", TControlKind::Button, 36, 308, 105, 57, "MS Sans Serif", 16, true, clBlack, 3},
      {"Button2", TControlKind::Button, 232, 308, 105, 57, "MS Sans Serif", 16, true, clWindowText, 4},
      {"Button3", TControlKind::Button, 376, 308, 105, 57, "MS Sans Serif", 16, true, clWindowText, 5},
      {"Button4", TControlKind::Button, 556, 308, 105, 57, "MS Sans Serif", 16, true, clWindowText, 6},
      {"Button5", TControlKind::Button, 516, 240, 89, 41, "MS Sans Serif", 16, true, clWindowText, 1},
      {"Button6", TControlKind::Button, 612, 240, 89, 41, "MS Sans Serif", 16, true, clWindowText, 2},
  };
  ASSERT_EQ(Form1->Controls().size(), std::size(table));
  for (const Expected& e : table) {
    SCOPED_TRACE(e.name);
    const TControl* control = Form1->FindControl(e.name);
    ASSERT_NE(control, nullptr);
    const TControlModel& m = control->Model();
    EXPECT_EQ(m.kind, e.kind);
    EXPECT_EQ(m.left, e.left);
    EXPECT_EQ(m.top, e.top);
    EXPECT_EQ(m.width, e.width);
    EXPECT_EQ(m.height, e.height);
    EXPECT_STREQ(m.font.face, e.face);
    EXPECT_EQ(m.font.pixelHeight, e.pixels);
    EXPECT_EQ(m.font.bold, e.bold);
    EXPECT_EQ(m.font.color, e.fontColor);
    EXPECT_EQ(m.tabOrder, e.tabOrder);
  }
  EXPECT_TRUE(Form1->Label1->Model().autoSize);
  EXPECT_EQ(Form1->Edit1->Model().maxLength, 249);

  // The window's own layout: outer size, colour and font.
  EXPECT_EQ(Form1->Width(), 741);
  EXPECT_EQ(Form1->Height(), 434);
  EXPECT_EQ(Form1->Color(), clBtnFace);
  EXPECT_STREQ(Form1->Model().font.face, "MS Sans Serif");
  EXPECT_EQ(Form1->Model().font.pixelHeight, 11);
}

TEST_F(WindowLayoutTest, BannerFillsImage1AndDialogAndTimerKeepTheirSettings) {
  StartWindow();
  const TPictureModel& banner = Form1->Image1->Model().picture;
  EXPECT_EQ(banner.width, 733);
  EXPECT_EQ(banner.height, 189);
  EXPECT_EQ(banner.rgb.size(), 733u * 189 * 3);

  const TOpenDialogModel& dialog = Form1->OpenDialog1->Model();
  EXPECT_EQ(dialog.title, "Enter Folder Name");
  EXPECT_EQ(dialog.options, ofHideReadOnly | ofNoChangeDir | ofEnableSizing);
  EXPECT_FALSE(Form1->Timer1->Enabled());
}

TEST_F(WindowLayoutTest, StartUpCentresTheOuterWindowOnTheScreen) {
  struct Case {
    int screenWidth, screenHeight, left, top;
  } cases[] = {
      {1024, 768, 141, 167},
      {1920, 1080, 589, 323},
      {742, 435, 0, 0},     // one pixel to spare: the half rounds down
      {640, 480, -50, 23},  // narrower than the window: a negative left
      {600, 400, -70, -17}, // smaller both ways: truncated toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight);
    HeadlessSetScreenSize(c.screenWidth, c.screenHeight);
    StartWindow();
    EXPECT_EQ(Form1->Model().left, c.left);
    EXPECT_EQ(Form1->Model().top, c.top);
    Application->DestroyForms();
    ResetInstallerState();
  }
}

TEST_F(WindowLayoutTest, StartUpSetsTheCaptionAndShowsTheMainScreen) {
  StartWindow();
  EXPECT_EQ(Form1->Caption(), "VQ3K Installation");
  EXPECT_EQ(State(), MainScreen);
  EXPECT_EQ(Buttons(), "Help|Inspect(off)|Install|Exit|-|-");
  EXPECT_EQ(LabelText(), "VQ3K LITE 1.6B");
  EXPECT_EQ(EditText(), "Select 'Install' to enter installation preferences");
  EXPECT_TRUE(EditLooksReadOnly());
  EXPECT_FALSE(Form1->Closed());
}

TEST_F(WindowLayoutTest, ExitAndTheCloseBoxRunTheShutdownOnce) {
  StartWindow();
  Click(Form1->Button4);
  EXPECT_TRUE(Form1->Closed());
  EXPECT_EQ(HeadlessCloseRequests(), 1);
  Form1->Close();   // the frame's close box after Exit: nothing more happens
  EXPECT_EQ(HeadlessCloseRequests(), 1);
}

}  // namespace
