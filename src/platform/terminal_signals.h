#pragma once
// Giving the terminal back on every way out of the process. Until curses is ended again,
// Shutdown, exit() and a fatal or crash signal each restore the terminal modes from before
// curses and write the bytes that leave the alternate screen and undo the cursor and
// attribute changes. What the handlers need is set up before they can run and never freed.
namespace terminal_signals {

// Keeps the modes of standard input and output as they are before curses starts.
void SaveModes();
// The handlers of the signals that end the process by default, on a stack of their own.
void Install();
void Remove();
// Takes the reset bytes from terminfo, while it is safe to ask (curses is set up).
void PrepareReset();
// Armed: curses is on, so there is something to give back. exit() then ends curses too.
void Arm();
void Disarm();

// Whether a terminfo string capability is there.
bool HasCapability(const char* s);

}  // namespace terminal_signals
