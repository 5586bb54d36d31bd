// Help: one more wizard state (HelpMode). Button1 opens it on the page that fits the
// screen, Button2 and Button3 page back and forward through ten fixed pages, and
// "Exit Help" rebuilds the screen that help was opened from.
#pragma once
#include <cstdint>

constexpr int32_t kFirstHelpPage = 1;
constexpr int32_t kLastHelpPage = 10;

// The text of a page, or nullptr outside 1 to 10.
const char* HelpPageText(int32_t page);

// The page help opens on from a wizard state.
int32_t HelpPageForState(int32_t state);

// Shows page helpPage in Label1 and enables the paging buttons.
void ShowHelpPage();

void OpenHelp();
void LeaveHelp();
void HelpPageBack();
void HelpPageForward();
