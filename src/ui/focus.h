// The keyboard on the wizard's screens, as Windows users know it: each screen has a main
// button, which is the default button (Enter presses it from the field) and takes the
// focus whenever the screen changes. On a question that deletes the user's files the
// main button is the safe answer. A button that goes away while it holds the focus hands
// it to its partner (the other arrow) or to the main button, so the focus never moves
// to Exit by itself and holding Enter down never ends the installer.
#pragma once
#include <cstdint>

class TButton;

// The main button of the screen shown now (wizardState and the buttons' state), or null
// when none of its buttons can take the focus.
TButton* MainButtonOfScreen();

// After a click or key was handled, with the screen it started on: the main button
// becomes the default button, and takes the focus when the screen changed or the
// focused button went away.
void FollowScreenWithFocus(int32_t stateBefore);
