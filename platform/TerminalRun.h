#pragma once
// What the program does with its window when the window runs in a terminal: when a run
// begins, what Enter and an interrupt do, and when the window may end. The program provides
// it; the terminal host only runs the window until it is finished.
#include <string>

namespace platform {

class TerminalConsole {
public:
    virtual ~TerminalConsole() = default;
    // One line of the program's own, shown as it stands apart from control characters.
    virtual void PrintLine(const std::string& text) = 0;
    // The same on the error output, for what went wrong beside the run.
    virtual void PrintError(const std::string& text) = 0;
    // True when a user can answer at the keyboard; false for scripts and pipes.
    virtual bool InputIsTerminal() const = 0;
    // True when the terminal shows UTF-8; else only ASCII reads as itself.
    virtual bool ShowsUtf8() const = 0;
};

class TerminalRun {
public:
    virtual ~TerminalRun() = default;
    // The window is open and its lines and ports are printed; false ends it at once.
    virtual bool Start(TerminalConsole& console) = 0;
    // Enter was pressed.
    virtual void OnEnter(TerminalConsole& console) = 0;
    // Ctrl+C, SIGTERM or SIGHUP arrived, in the terminal or at a window; during a long handler
    // this comes between its steps.
    virtual void OnInterrupt(TerminalConsole& console) = 0;
    // The run is over and recorded; only the box that tells its end may still be up, which an
    // interrupt closes so that the window can end.
    virtual bool OnlyEndMessageLeft() const { return false; }
    // The window may end.
    virtual bool Finished() const = 0;
    // The window is about to end: the last word.
    virtual void Finish(TerminalConsole& /*console*/) {}
    // Shown after the progress line on a terminal, where a user watches it.
    virtual std::string ProgressAddition() const { return std::string(); }
    // The progress in brief, addition included, for a terminal too narrow for the whole line.
    virtual std::string BriefProgress() const { return std::string(); }
};

// The run of this program; set by the program before its window opens, nullptr for none.
void SetTerminalRun(TerminalRun* run);
TerminalRun* CurrentTerminalRun();

}  // namespace platform
