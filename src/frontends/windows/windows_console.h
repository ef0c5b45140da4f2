// The Windows console front end: console modes, code page, title, cursor and
// colours taken over and handed back through the hand-back stack, frames
// drawn as cells with WriteConsoleOutputW in a screen buffer of its own,
// keys read with ReadConsoleInputW and pushed into the session whole, and
// the wait that uses no CPU.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "display/display.h"
#include "display/size_notice.h"
#include "frontends/common/run_session.h"
#include "screen/text_screen.h"

namespace cascadix {

// The console attribute byte of a cell: the PC colour numbers are the
// console's own (blue 1, green 2, red 4, bright 8), background in the high
// four bits.
constexpr WORD consoleAttribute(CellAttribute a) {
    return static_cast<WORD>((a.foreground & 0x0F) | ((a.background & 0x0F) << 4));
}

// The UTF-16 character a display shows for a cell's code.
wchar_t consoleCharacter(std::uint8_t code);

// Cursor size, in percent of the cell, of the underline cursor.
inline constexpr DWORD UnderlineCursorSize = 25;

// After the hand-back, in a window of the program's own: says that the
// program has ended and waits for a key, so that the window does not vanish
// before it is read.
void waitBeforeClosing();

// The control handler the console calls, on a thread of its own, for each
// control event while the program runs: Ctrl+C is relayed as a key, and
// TRUE; Ctrl+Break is nothing, and TRUE; closing the window, log-off and
// shutdown hand the console back at once, and FALSE, so that the default
// handler ends the process.
BOOL WINAPI consoleControlHandler(DWORD event);

class WindowsConsole {
  public:
    // Why the program cannot run here, as lines for stderr (the first says
    // why, any after it what to do), or nothing when standard input and
    // output are both the console.
    static std::optional<std::string_view> unusableReason();

    // Takes the console over, each step pushing its undo onto the hand-back:
    // the control handler, the input mode (keys typed before are dropped),
    // the output code page, the screen (colours, cursor), the window title,
    // and a screen buffer of the window's size to draw in.  Throws
    // std::system_error when it cannot.
    WindowsConsole();
    // Hands the console back: the buffer found shown again, modes, code page
    // and title as found, its visible window cleared in the colours found,
    // the cursor visible at its top left in the shape found.
    ~WindowsConsole();
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    // True when this program is alone on a console window of its own: started
    // from Explorer, the window closes as soon as the program ends.
    bool ownsWindow() const { return ownsWindow_; }

    // Runs the session until it ends (status 0, pending beeps sounded) or
    // the console fails (DisplayGoneStatus).
    int run(Session& session) { return runSession(*this, session); }

    // The display's part of the run (see runSession): paints the display's
    // update for `screen` as cells, and sounds `beeps`.
    void show(const TextScreen& screen, int beeps);
    bool showingNotice() const { return display_.showingNotice(); }
    // Blocks until input or a relayed Ctrl+C arrives and pushes the keys in.
    void deliver(Session& session);
    void soundBeeps(int beeps);

  private:
    void readWindow();
    void enlargeWindow();
    void clearWindow(WORD attribute);
    void drawNotice(std::span<const NoticeLine> notice);
    void drawRuns(std::span<const ChangedRun> runs);
    void placeCursor(const FrameUpdate& update);

    HANDLE input_;
    HANDLE output_;
    COORD origin_{};  // the visible window's top left in the buffer
    TerminalSize size_{};
    Display display_;
    bool ownsWindow_ = false;
    std::vector<CHAR_INFO> cells_;
    std::vector<INPUT_RECORD> records_;
};

}  // namespace cascadix
