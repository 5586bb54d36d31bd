// The start-up and shutdown orders of a run, on the main window Form1.
#pragma once

// The start-up order (Form1's creation handler): centre the window, take the tables,
// read the environment, load the list, set the caption, show the main screen.
void RunStartup();

// The shutdown order (Form1's close handler): saves the installation list.
void RunShutdown();

// Asks Form1 to close; the start-up makes it the arena's exhaustion handler.
void SendCloseRequest();
