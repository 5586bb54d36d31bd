// Fixture for the fault and bad-input tests: the real window on the headless toolkit
// (WizardTest) with a small payload of our own in place of the embedded one, the
// runtime layer's fault hook cleared around every test, and helpers that walk an
// installation through the wizard, write and read list files as the installer stores
// them, and list what is on disk.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/dos_date.h"
#include "format/list_container.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl_faults.h"
#include "support/scratch_folder.h"
#include "support/test_payload.h"
#include "ui/wizard_fixture.h"

// 15 June 2026 as a DOS date.
constexpr uint32_t kPayloadDate = MakeDosDate(2026, 6, 15);

class HardeningTest : public WizardTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // For a test that loops over a table of cases: ends the case that ran and sets up a
  // fresh one (TearDown, then SetUp). Call it as ASSERT_NO_FATAL_FAILURE(ResetCase()),
  // so that a step of it that fails stops the test instead of running the next case on
  // a half-made fixture.
  void ResetCase();

  // The files of the test payload, block by block: README.TXT and INSTALL.TXT; STDIO.H,
  // EXAMPLE.C and MATH.H; VQ3K.EXE with its folder marker.
  static std::vector<ArchiveEntry> BlockFiles(int block);
  static std::vector<std::string> PayloadNames();   // all six, in block order
  static size_t PayloadFileCount() { return PayloadNames().size(); }

  // The record line the installer writes for an installation of the payload in folder.
  static std::string RecordLine(const std::string& folder, const std::string& letter = "A");

  // Main screen -> folder screen -> folder typed -> Next; stops on the screen reached.
  void EnterFolder(const std::string& folder);
  // EnterFolder, answers Yes to the questions on an earlier installation, and Finish.
  // Returns Label1 as the installation left it.
  std::string Install(const std::string& folder);
  // Install and OK: the window closes, the list is saved, and a new run starts.
  void InstallAndRestart(const std::string& folder);
  // From the main screen: Inspect, stepping ">>" until the record of folder is shown.
  void InspectRecordOf(const std::string& folder);

  // The list file: path, its plain text ("" when there is none or it does not
  // verify), and writing one.
  std::string ListPath() const { return tempFolder_ + "/" + kListFileName; }
  std::string ListFileText() const;
  void WriteList(const std::string& text) const;

  // Sorted names in a folder ("" entries excluded); empty when it does not exist.
  static std::vector<std::string> Names(const std::string& folder);
  static std::string ReadFile(const std::string& path);
  static void WriteFile(const std::string& path, const std::string& bytes);


  // Faults of the runtime layer, armed for the rest of the test.
  static void FailEvery(RtlOperation op, const char* pathPart, const char* modePart = nullptr);
  static void FailNth(RtlOperation op, uint32_t nth, const char* pathPart = nullptr);
  static void FillDisk(const char* pathPart, uint32_t writableBytes, bool failClose = false);

 private:
  TestPayload testPayload_;
};
