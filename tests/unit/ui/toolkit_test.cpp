// The toolkit layer on the headless backend: refused clicks and typing, the edit box's
// length limit, one OnClose per window, the open dialog's answers and its can-close
// event, form creation, the fatal error (the decoder's trace written before it ends the
// program), and the JPEG picture decoded with libjpeg.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/vcl_headless.h"
#include "ui/banner.h"

namespace {

struct ToolkitTest : ::testing::Test {
  void SetUp() override { HeadlessReset(); }
  void TearDown() override { Application->DestroyForms(); }
};

// A small form with one control of each kind it needs for the case at hand.
struct TestForm : TForm {
  TestForm() : TForm("TestForm", 10, 20, 300, 200) {
    button = new TButton(this, "Button1", 1, 2, 30, 40);
    edit = new TEdit(this, "Edit1", 5, 6, 70, 80);
    dialog = new TOpenDialog(this, "OpenDialog1");
    button->OnClick = TNotifyEvent::Of<&TestForm::Clicked>(this);
    edit->OnChange = TNotifyEvent::Of<&TestForm::Changed>(this);
    OnCreate = TNotifyEvent::Of<&TestForm::Created>(this);
    OnClose = TCloseEvent::Of<&TestForm::Closing>(this);
  }
  void Clicked(TObject*) { ++clicks; }
  void Changed(TObject*) { ++changes; }
  void Created(TObject*) { ++creates; }
  void Closing(TObject*, TCloseAction&) { ++closes; }
  TButton* button;
  TEdit* edit;
  TOpenDialog* dialog;
  int clicks = 0, changes = 0, creates = 0, closes = 0;
};

// The dialog's two events: the names offered to OnCanClose, which refuses the first
// one; how often OnClose ran.
struct DialogWatcher {
  explicit DialogWatcher(TOpenDialog* watched) : dialog(watched) {
    dialog->OnCanClose = TCloseQueryEvent::Of<&DialogWatcher::CanClose>(this);
    dialog->OnClose = TNotifyEvent::Of<&DialogWatcher::Closed>(this);
  }
  void CanClose(TObject* sender, bool& canClose) {
    EXPECT_EQ(sender, dialog);
    seen.push_back(dialog->FileName());
    canClose = allow;
    allow = true;   // the second try is let through
  }
  void Closed(TObject*) { ++closed; }
  TOpenDialog* dialog;
  std::vector<std::string> seen;
  bool allow = false;
  int closed = 0;
};

TEST_F(ToolkitTest, ClickRunsOnlyOnAVisibleEnabledButton) {
  struct Case {
    bool visible, enabled, runs;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    TestForm form;
    form.button->SetVisible(c.visible);
    form.button->SetEnabled(c.enabled);
    EXPECT_EQ(HeadlessClick(form.button), c.runs) << c.visible << c.enabled;
    EXPECT_EQ(form.clicks, c.runs ? 1 : 0);
  }
}

TEST_F(ToolkitTest, TypingIsCutToTheLimitAndRefusedWhenReadOnlyOrHidden) {
  TestForm form;
  form.edit->SetMaxLength(5);
  EXPECT_TRUE(HeadlessType(form.edit, "abcdefgh"));
  EXPECT_EQ(form.edit->Text(), "abcde");
  EXPECT_EQ(form.changes, 1);

  form.edit->SetReadOnly(true);
  EXPECT_FALSE(HeadlessType(form.edit, "xy"));
  form.edit->SetReadOnly(false);
  form.edit->SetVisible(false);
  EXPECT_FALSE(HeadlessType(form.edit, "xy"));
  EXPECT_EQ(form.edit->Text(), "abcde");
  EXPECT_EQ(form.changes, 1);

  // The program's own text is not limited, as in the real box.
  form.edit->SetText("0123456789");
  EXPECT_EQ(form.edit->Text(), "0123456789");
}

TEST_F(ToolkitTest, CloseRunsOnCloseOnceAndReachesTheBackendOnce) {
  TestForm form;
  form.Close();
  form.Close();
  EXPECT_EQ(form.closes, 1);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(HeadlessCloseRequests(), 1);
}

TEST_F(ToolkitTest, DialogAnswersRunCanCloseWithTheAcceptedName) {
  TestForm form;
  DialogWatcher watcher(form.dialog);
  std::vector<std::string>& seen = watcher.seen;
  const int& closed = watcher.closed;
  form.dialog->SetInitialDir("/start");
  form.dialog->SetFileName("preset");

  HeadlessAnswerOpenDialog("/a/first");
  HeadlessAnswerOpenDialog("/a/second");
  EXPECT_TRUE(form.dialog->Execute());
  EXPECT_EQ(seen, (std::vector<std::string>{"/a/first", "/a/second"}));
  EXPECT_EQ(form.dialog->FileName(), "/a/second");

  HeadlessCancelOpenDialog();
  EXPECT_FALSE(form.dialog->Execute());
  EXPECT_FALSE(form.dialog->Execute());   // nothing queued: the user cancels
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(closed, 3);
  ASSERT_EQ(HeadlessDialogsShown().size(), 3u);
  EXPECT_EQ(HeadlessDialogsShown()[0].model.initialDir, "/start");
  EXPECT_EQ(HeadlessDialogsShown()[0].model.fileName, "preset");
}

TEST_F(ToolkitTest, CreateFormRunsOnCreateOnceAndTheFirstFormIsMain) {
  TestForm* first = nullptr;
  TestForm* second = nullptr;
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(first->creates, 1);
  EXPECT_EQ(second->creates, 1);
  EXPECT_EQ(Application->MainForm(), first);
  EXPECT_EQ(first->FindControl("Edit1"), first->edit);
  EXPECT_EQ(first->FindControl("Nothing"), nullptr);
}

// The toolkit's fatal error ends the program with status 0 after showing its message,
// and what the program had written to a stdio file (a diagnostic file) reaches the disk.
TEST_F(ToolkitTest, FatalErrorShowsItsMessageFlushesFilesAndExitsWithZero) {
  const std::string path = ::testing::TempDir() + "vq3k_fatal_error_flush.txt";
  std::remove(path.c_str());
  EXPECT_EXIT(
      {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) std::abort();
        std::fputs("buffered line", file);
        VclFatalError("The window could not be created");
      },
      ::testing::ExitedWithCode(0), "The window could not be created");
  FILE* written = std::fopen(path.c_str(), "rb");
  ASSERT_NE(written, nullptr) << path << " was not created";
  char text[32] = {};
  const size_t length = std::fread(text, 1, sizeof text - 1, written);
  std::fclose(written);
  std::remove(path.c_str());
  EXPECT_EQ(std::string(text, length), "buffered line");
}

// A fatal error in the middle of a decode (an allocation that fails while the trace
// file is open) leaves the trace texts gathered so far in the file, as a FatalStop does.
TEST_F(ToolkitTest, FatalErrorDuringADecodeWritesTheTraceGatheredSoFar) {
  const std::string path = ::testing::TempDir() + "vq3k_fatal_error_trace.txt";
  std::remove(path.c_str());
  EXPECT_EXIT(
      {
        FILE* trace = std::fopen(path.c_str(), "ab");
        if (!trace) std::abort();
        static Decoder decoder;
        SetDecoderTraceSink(decoder, trace);
        TraceText(decoder, [](char* t) { return PutText(t, " * START DEKODING\n"); });
        VclFatalError("Out of memory");
      },
      ::testing::ExitedWithCode(0), "Out of memory");
  FILE* written = std::fopen(path.c_str(), "rb");
  ASSERT_NE(written, nullptr) << path << " was not created";
  char text[64] = {};
  const size_t length = std::fread(text, 1, sizeof text - 1, written);
  std::fclose(written);
  std::remove(path.c_str());
  EXPECT_EQ(std::string(text, length), " * START DEKODING\n");
}

TEST_F(ToolkitTest, BannerDecodesToAColourPictureOfItsDesignSize) {
  TJPEGImage jpeg;
  ASSERT_TRUE(jpeg.LoadFromMemory(kBannerJpeg, kBannerJpegSize));
  const TPictureModel& picture = jpeg.Picture();
  EXPECT_EQ(picture.width, 733);
  EXPECT_EQ(picture.height, 189);
  ASSERT_EQ(picture.rgb.size(), 733u * 189 * 3);
  int coloured = 0;
  for (size_t i = 0; i < picture.rgb.size(); i += 3)
    if (picture.rgb[i] != picture.rgb[i + 1] || picture.rgb[i + 1] != picture.rgb[i + 2]) ++coloured;
  EXPECT_GT(coloured, 733 * 189 / 2);
}

TEST_F(ToolkitTest, DamagedJpegLeavesThePictureEmpty) {
  std::vector<uint8_t> cut(kBannerJpeg, kBannerJpeg + 200);
  std::vector<uint8_t> junk(400, 0x55);
  std::vector<uint8_t> badHeader(kBannerJpeg, kBannerJpeg + kBannerJpegSize);
  badHeader[3] ^= 0xFF;   // the first marker after SOI no longer reads as one
  for (const std::vector<uint8_t>* data : {&junk, &badHeader}) {
    TJPEGImage jpeg;
    EXPECT_FALSE(jpeg.LoadFromMemory(data->data(), data->size()));
    EXPECT_EQ(jpeg.Picture().width, 0);
    EXPECT_TRUE(jpeg.Picture().rgb.empty());
  }
  TJPEGImage empty;
  EXPECT_FALSE(empty.LoadFromMemory(nullptr, 0));
  // A picture cut off after its header: libjpeg only warns and pads, or fails cleanly;
  // either way nothing crashes and a decoded picture has its full size.
  TJPEGImage partial;
  if (partial.LoadFromMemory(cut.data(), cut.size())) {
    EXPECT_EQ(partial.Picture().rgb.size(), 733u * 189 * 3);
  }
}

}  // namespace
