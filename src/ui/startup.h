// The start-up and shutdown orders of a run, written against the eight operations they
// need of the main window, so that they run with any window (the real one or a test's).
#pragma once

struct StartupWindow {
  void* context;
  int (*outerWidth)(void* context);
  int (*outerHeight)(void* context);
  int (*screenWidth)(void* context);
  int (*screenHeight)(void* context);
  void (*setPosition)(void* context, int left, int top);
  void (*requestClose)(void* context);
  void (*setCaption)(void* context, const char* caption);
  void (*showMainScreen)(void* context);
};

// The window that SendCloseRequest asks to close; the start-up sets it and makes
// SendCloseRequest the arena's exhaustion handler.
void SetMainWindow(const StartupWindow* window);
void SendCloseRequest();

// The start-up order (the main window's creation handler).
void RunStartup(const StartupWindow* window);

// The shutdown order (the main window's close handler): saves the installation list.
void RunShutdown();
