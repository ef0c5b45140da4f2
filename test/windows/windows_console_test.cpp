// The console front end on a real console: the cells and colours it draws in
// a screen buffer of its own, the keys it reads (and those typed before it
// started, which it drops, and those at the notice), Ctrl+C as a key, the
// cells beside a glyph painted again, and the console handed back exactly as
// it was found.
#include "frontends/windows/windows_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/screen_dump.h"
#include "windows/console_reading.h"

namespace cascadix {
namespace {

using namespace console_reading;

// What the program must hand back.
struct ConsoleState {
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    UINT codePage = 0;
    DWORD cursorSize = 0;
    BOOL cursorVisible = FALSE;
    WORD attributes = 0;
    std::wstring title;
    bool operator==(const ConsoleState&) const = default;
};

ConsoleState stateOf(HANDLE in, HANDLE out) {
    ConsoleState s;
    GetConsoleMode(in, &s.inputMode);
    GetConsoleMode(out, &s.outputMode);
    s.codePage = GetConsoleOutputCP();
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(out, &cursor);
    s.cursorSize = cursor.dwSize;
    s.cursorVisible = cursor.bVisible;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out, &info);
    s.attributes = info.wAttributes;
    wchar_t title[256] = {};
    GetConsoleTitleW(title, 256);
    s.title = title;
    return s;
}

// The test's console, with standard input and output on it, found in
// a state unlike the program's: line input with echo, quick edit, code page
// 850, a half-height cursor, yellow on blue, a title of its own.
class OnConsole : public ::testing::Test {
  protected:
    void SetUp() override {
        AllocConsole();  // fails, harmlessly, when the test has a console already
        in_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        out_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(in_, INVALID_HANDLE_VALUE);
        ASSERT_NE(out_, INVALID_HANDLE_VALUE);
        SetStdHandle(STD_INPUT_HANDLE, in_);
        SetStdHandle(STD_OUTPUT_HANDLE, out_);
        SetConsoleMode(in_, ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS);
        SetConsoleMode(out_, ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
        SetConsoleOutputCP(850);
        const CONSOLE_CURSOR_INFO cursor{50, TRUE};
        SetConsoleCursorInfo(out_, &cursor);
        SetConsoleTextAttribute(out_, FOREGROUND_RED | FOREGROUND_GREEN | BACKGROUND_BLUE);
        SetConsoleTitleW(L"Command Prompt");
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(out_, &info);
        const COORD size{TextScreen::Columns, TextScreen::Rows};
        SetConsoleScreenBufferSize(
            out_, {std::max(info.dwSize.X, size.X), std::max(info.dwSize.Y, size.Y)});
        const SMALL_RECT window{0, 0, TextScreen::Columns - 1, TextScreen::Rows - 1};
        SetConsoleWindowInfo(out_, TRUE, &window);
        found_ = stateOf(in_, out_);
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &program_,
                        THREAD_SUSPEND_RESUME, FALSE, 0);
    }
    void TearDown() override {
        CloseHandle(in_);
        CloseHandle(out_);
        CloseHandle(program_);
    }

    void type(const std::vector<INPUT_RECORD>& records) {
        ASSERT_TRUE(console_reading::type(in_, records));
    }

    static TextScreen shown() { return console_reading::shownWindow(); }

    // The window over the buffer shown set to `window`, the buffer grown
    // first when it is too small for it.  A user's resize is one step; here
    // it takes two calls, a larger buffer and then the window, and the
    // program, woken by the buffer's change, would fit the buffer back to
    // the old window in between (on a busy machine, every time).  So the
    // program's thread, the test's own main thread, is held for the two
    // calls, which make no allocation that could wait on it.
    void resizeShownWindow(const SMALL_RECT& window) const {
        const ActiveBuffer screen;
        const COORD size = screen.info().dwSize;
        ASSERT_NE(SuspendThread(program_), static_cast<DWORD>(-1));
        SetConsoleScreenBufferSize(
            screen.handle(), {std::max<SHORT>(size.X, static_cast<SHORT>(window.Right + 1)),
                              std::max<SHORT>(size.Y, static_cast<SHORT>(window.Bottom + 1))});
        const BOOL set = SetConsoleWindowInfo(screen.handle(), TRUE, &window);
        ResumeThread(program_);
        EXPECT_TRUE(set) << "the window set";
    }

    // The event a console sends when its window changes size.
    static constexpr INPUT_RECORD resized{WINDOW_BUFFER_SIZE_EVENT, {}};

    HANDLE in_ = INVALID_HANDLE_VALUE;
    HANDLE out_ = INVALID_HANDLE_VALUE;
    HANDLE program_ = nullptr;  // the thread the program runs on
    ConsoleState found_;
};

TEST_F(OnConsole, TakesTheConsoleOverAndHandsItBackAsFound) {
    {
        WindowsConsole console;
        const ConsoleState taken = stateOf(in_, out_);
        EXPECT_EQ(
            taken.inputMode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                               ENABLE_QUICK_EDIT_MODE | ENABLE_MOUSE_INPUT),
            0u);
        EXPECT_NE(taken.inputMode & ENABLE_WINDOW_INPUT, 0u);
        EXPECT_EQ(taken.codePage, 437u);
        EXPECT_EQ(taken.title, L"CASCADIX");
        EXPECT_FALSE(console.ownsWindow());
    }
    EXPECT_EQ(stateOf(in_, out_), found_);
}

// Keys typed while the program was starting (as "cascadix", Enter, Space,
// q typed ahead at a prompt) are dropped: they would have gone on to the
// counter and beeped there.
TEST_F(OnConsole, DropsTheKeysTypedBeforeItStarted) {
    type({key(VK_SPACE, L' '), key('Q', L'q')});
    WindowsConsole console;
    type({key(VK_ESCAPE, 0), key(VK_ESCAPE, 0)});
    Session session;
    EXPECT_EQ(console.run(session), 0);
    EXPECT_EQ(session.screen().beepCount(), 0);
    FlushConsoleInputBuffer(in_);
}

// Keys typed into the console's input: Space, a key release, Esc back to the
// title, and Esc to leave.  The last frame is the title screen, drawn at the
// window's top left exactly as the golden screen; after the hand-back the
// window is blank in the colours found and the cursor at its top left.
TEST_F(OnConsole, DrawsTheScreensOfTheKeysTypedAndLeavesABlankWindow) {
    {
        WindowsConsole console;
        type({key(VK_SPACE, L' '), key(VK_SPACE, L' ', FALSE), key(VK_ESCAPE, 0),
              key(VK_ESCAPE, 0)});
        Session session;
        EXPECT_EQ(console.run(session), 0);
        EXPECT_TRUE(session.ended());
        EXPECT_EQ(session.screen().beepCount(), 0);
        EXPECT_EQ(screen_dump::describeDifferences(goldenAsShown("title_screen.txt"),
                                                   screen_dump::dumpScreen(shown())),
                  "");
    }
    EXPECT_EQ(stateOf(in_, out_), found_);
    const TextScreen left = shown();
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            ASSERT_EQ(left.cell(r, c).character, ' ') << r << "," << c;
        }
    }
    EXPECT_EQ(left.cursorPosition(), (ScreenPosition{1, 1}));
}

// Ctrl+C, relayed by the control handler, is a key like any other: at the
// title it goes on to the main screen, where the next key is refused with a
// beep.  And the process is still there to count it.
TEST_F(OnConsole, CtrlCIsAKey) {
    WindowsConsole console;
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    Sleep(200);  // the handler runs on a thread of its own
    type({key('Q', L'q'), key(VK_ESCAPE, 0), key(VK_ESCAPE, 0)});
    Session session;
    EXPECT_EQ(console.run(session), 0);
    EXPECT_EQ(session.screen().beepCount(), 1);
}

// Each control event as Windows delivers it, which wine does not for
// Ctrl+Break (it sends a key, and cannot generate the event): the console
// calls the program's handler on a thread of its own while the program
// runs.  Ctrl+C is relayed as a key (at the title it goes on, and q is then
// refused with a beep); Ctrl+Break is answered and nothing more, the
// program going on as before; closing the window, log-off and shutdown
// hand the console back at once and leave the end to the default handler.
TEST_F(OnConsole, TheControlHandlerAnswersEachEventAsWindowsSendsIt) {
    struct Case {
        const char* name;
        DWORD event;
        BOOL answer;      // TRUE: handled here; FALSE: the default handler ends the process
        bool handedBack;  // the console as found when the handler returns
        int beeps;        // of q, Esc, Esc typed after it, when the program goes on
    };
    const Case cases[] = {
        {"Ctrl+C", CTRL_C_EVENT, TRUE, false, 1},
        {"Ctrl+Break", CTRL_BREAK_EVENT, TRUE, false, 0},
        {"close", CTRL_CLOSE_EVENT, FALSE, true, 0},
        {"logoff", CTRL_LOGOFF_EVENT, FALSE, true, 0},
        {"shutdown", CTRL_SHUTDOWN_EVENT, FALSE, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowsConsole console;
        BOOL answer = -1;
        UserThread windows([&] { answer = consoleControlHandler(c.event); });
        windows.join();
        EXPECT_EQ(answer, c.answer);
        if (c.handedBack) {
            EXPECT_EQ(stateOf(in_, out_), found_);
            continue;
        }
        EXPECT_EQ(stateOf(in_, out_).title, L"CASCADIX") << "the console was handed back";
        type({key('Q', L'q'), key(VK_ESCAPE, 0), key(VK_ESCAPE, 0)});
        Session session;
        EXPECT_EQ(console.run(session), 0);
        EXPECT_EQ(session.screen().beepCount(), c.beeps);
    }
    EXPECT_EQ(stateOf(in_, out_), found_);
}

// Characters `first` to `last` of a row of a screen model.
std::string textAt(const TextScreen& screen, int row, int first, int last) {
    std::string text;
    for (int c = first; c <= last; ++c) {
        text += static_cast<char>(screen.readCharacter(row, c));
    }
    return text;
}

// The window shrinks below 80x25 and grows back while the program waits,
// each time with the buffer size event a console sends: the notice, in a
// buffer cut down to the window's new size, then the whole picture again.
// The window is changed from a thread of the test's own while the program
// runs.
TEST_F(OnConsole, AResizeShowsTheNoticeThenTheWholePictureAgain) {
    const std::string titleDump = goldenAsShown("title_screen.txt");

    WindowsConsole console;
    bool titleFirst = false;
    bool notice = false;
    COORD noticeBuffer{};
    bool titleAgain = false;
    UserThread user([&] {
        titleFirst = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
        resizeShownWindow({0, 0, 59, 19});
        type({resized});
        notice = waitUntil([&] {
            const TextScreen now = shown();
            return textAt(now, 10, 22, 39) == "Terminal too small" &&
                   textAt(now, 11, 20, 41) == "need 80x25, have 60x20";
        });
        noticeBuffer = ActiveBuffer().info().dwSize;
        resizeShownWindow({0, 0, TextScreen::Columns - 1, TextScreen::Rows - 1});
        type({resized});
        titleAgain = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
        type({key(VK_ESCAPE, 0)});
    });
    Session session;
    EXPECT_EQ(console.run(session), 0);
    user.join();
    EXPECT_TRUE(titleFirst);
    EXPECT_TRUE(notice);
    EXPECT_EQ(noticeBuffer.X, 60);
    EXPECT_EQ(noticeBuffer.Y, 20);
    EXPECT_TRUE(titleAgain);
}

// The normal layout on Windows: a buffer of many lines, its window scrolled
// down after the output of earlier commands.  The program draws in the
// window the user sees; when it ends, that window is blank with the cursor at
// its top left, and the lines above it are as they were.
TEST_F(OnConsole, DrawsInAWindowScrolledDownATallerBufferAndKeepsTheLinesAbove) {
    constexpr SHORT BufferRows = 300;
    constexpr SHORT Top = 200;
    ASSERT_TRUE(SetConsoleScreenBufferSize(out_, {TextScreen::Columns, BufferRows}));
    const auto line = [](int row) { return L"line " + std::to_wstring(row); };
    for (SHORT row = 0; row < BufferRows; ++row) {
        DWORD written = 0;
        WriteConsoleOutputCharacterW(out_, line(row).c_str(), static_cast<DWORD>(line(row).size()),
                                     {0, row}, &written);
    }
    const SMALL_RECT window{0, Top, TextScreen::Columns - 1, Top + TextScreen::Rows - 1};
    ASSERT_TRUE(SetConsoleWindowInfo(out_, TRUE, &window));

    const std::string titleDump = goldenAsShown("title_screen.txt");
    {
        WindowsConsole console;
        bool title = false;
        UserThread user([&] {
            title = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
            type({key(VK_ESCAPE, 0)});
        });
        Session session;
        EXPECT_EQ(console.run(session), 0);
        user.join();
        EXPECT_TRUE(title);
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(out_, &info);
    EXPECT_EQ(info.srWindow.Top, Top);
    EXPECT_EQ(info.dwSize.Y, BufferRows);
    EXPECT_EQ(info.dwCursorPosition.X, 0);
    EXPECT_EQ(info.dwCursorPosition.Y, Top);
    for (SHORT row = 0; row < BufferRows; ++row) {
        const std::wstring expected = row >= Top && row < Top + TextScreen::Rows ? L"" : line(row);
        ASSERT_EQ(rowText(out_, row), expected) << "row " << row;
    }
}

// While the program runs, the console shows a buffer of exactly the
// window's size (nothing to scroll to), with processed output only (the
// bell, and no escape sequences, no wrapping), under the title "CASCADIX";
// a beep leaves no glyph on the screen.
TEST_F(OnConsole, WhileItRunsTheConsoleShowsThePictureAlone) {
    const std::string step1 = goldenAsShown("main_screen_step1.txt");
    WindowsConsole console;
    CONSOLE_SCREEN_BUFFER_INFO running{};
    DWORD mode = 0;
    std::wstring title;
    bool beepedAndStepped = false;
    std::string differences;
    UserThread user([&] {
        type({key(VK_SPACE, L' '), key('Q', L'q'), key(VK_SPACE, L' ')});
        beepedAndStepped = waitUntil([&] { return screen_dump::dumpScreen(shown()) == step1; });
        differences = screen_dump::describeDifferences(step1, screen_dump::dumpScreen(shown()));
        const ActiveBuffer screen;
        running = screen.info();
        GetConsoleMode(screen.handle(), &mode);
        title = stateOf(in_, screen.handle()).title;
        type({key(VK_ESCAPE, 0), key(VK_ESCAPE, 0)});
    });
    Session session;
    EXPECT_EQ(console.run(session), 0);
    user.join();
    EXPECT_EQ(session.screen().beepCount(), 1);
    EXPECT_TRUE(beepedAndStepped) << differences;
    EXPECT_EQ(running.dwSize.X, TextScreen::Columns);
    EXPECT_EQ(running.dwSize.Y, TextScreen::Rows);
    EXPECT_EQ(running.srWindow.Left, 0);
    EXPECT_EQ(running.srWindow.Top, 0);
    EXPECT_EQ(mode, static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT));
    EXPECT_EQ(title, L"CASCADIX");
}

// Keys typed while the notice hides the screen act on nothing: Spaces and a
// refused key at the notice leave the title as it was once the window is
// large enough again; at the notice once more, Esc after another key leaves
// the program, as on a terminal.
TEST_F(OnConsole, KeysAtTheNoticeAreDroppedButEscLeaves) {
    const std::string titleDump = goldenAsShown("title_screen.txt");
    const SMALL_RECT small{0, 0, 59, 19};
    const SMALL_RECT whole{0, 0, TextScreen::Columns - 1, TextScreen::Rows - 1};
    const auto showsNotice = [&] { return textAt(shown(), 10, 22, 39) == "Terminal too small"; };
    const auto allRead = [&] {
        DWORD waiting = 1;
        return GetNumberOfConsoleInputEvents(in_, &waiting) && waiting == 0;
    };

    SetConsoleWindowInfo(out_, TRUE, &small);
    WindowsConsole console;
    bool notice = false;
    bool titleAgain = false;
    bool noticeAgain = false;
    bool leftAtOnce = false;
    std::atomic<bool> returned{false};
    UserThread user([&] {
        notice = waitUntil(showsNotice);
        type({key(VK_SPACE, L' '), key(VK_SPACE, L' '), key(VK_SPACE, L' '), key('Q', L'q')});
        waitUntil(allRead);
        resizeShownWindow(whole);
        type({resized});
        titleAgain = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
        resizeShownWindow(small);
        type({resized});
        noticeAgain = waitUntil(showsNotice);
        type({key('X', L'x'), key(VK_ESCAPE, 0)});
        leftAtOnce = waitUntil([&] { return returned.load(); });
        if (!leftAtOnce) {
            type({key(VK_ESCAPE, 0), key(VK_ESCAPE, 0)});  // so that the test ends
        }
    });
    Session session;
    EXPECT_EQ(console.run(session), 0);
    returned = true;
    user.join();
    EXPECT_TRUE(notice);
    EXPECT_TRUE(titleAgain) << "the title as it was";
    EXPECT_TRUE(noticeAgain);
    EXPECT_TRUE(leftAtOnce) << "Esc at the notice left the program";
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.screen().beepCount(), 0);
    EXPECT_EQ(
        screen_dump::describeDifferences(titleDump, screen_dump::dumpScreen(session.screen())), "")
        << "no key acted";
    SetConsoleWindowInfo(out_, TRUE, &whole);
}

// A line or block glyph's anti-aliased edge may lie on the cells beside it,
// and the console repaints only the cells it is given.  Between two frames
// the cells beside the glyph are overwritten behind the program's back with
// '#', standing for such marks; then a frame changes the glyph's cell.  The
// console, read back cell by cell, must show each neighbour as the model has
// it again wherever the glyph's cell changed (to another character, or to
// other colours: the console draws glyphs unclipped, on a neighbour of any
// colours), and keep the '#' where nothing needed it written.
TEST_F(OnConsole, TheCellsBesideALineOrBlockThatChangesArePaintedAgain) {
    struct Case {
        const char* what = "";
        int column = 1;                 // of the glyph, on row 6
        const char* before = "";        // at the glyph's column
        const char* now = "";           // what the cell shows then
        CellAttribute attribute;        // of the cell then
        bool leftAgain = false;         // the cell at column - 1 is painted again
        bool rightAgain = false;        // and the one at column + 1
        CellAttribute beside = Normal;  // of the cells beside it
    };
    const Case cases[] = {
        {"a line gives way to a letter", 10, "─", "x", Normal, true, true},
        {"a block gives way to a blank", 40, "█", " ", Normal, true, true},
        {"a line gives way to another line", 20, "─", "│", Normal, true, true},
        {"a block in the last column", 80, "█", "x", Normal, true, false},
        {"the same line in other colours", 30, "─", "─", Reverse, true, true},
        {"a line beside letters in other colours", 60, "─", "x", Normal, true, true, Reverse},
        {"a letter gives way to a letter", 50, "a", "b", Normal, false, false},
    };
    WindowsConsole console;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextScreen screen;
        screen.setAttribute(Normal);
        screen.clearScreen();
        screen.setPosition(6, c.column - 1, false);
        screen.setAttribute(c.beside);
        screen.writeText("a");
        screen.setAttribute(Normal);
        screen.writeText(c.before);
        if (c.column < TextScreen::Columns) {
            screen.setAttribute(c.beside);
            screen.writeText("b");
            screen.setAttribute(Normal);
        }
        console.show(screen, 0);

        // The marks: written straight to the console, not to the model.
        const ActiveBuffer shownBuffer;
        const CONSOLE_SCREEN_BUFFER_INFO info = shownBuffer.info();
        for (const int column : {c.column - 1, c.column + 1}) {
            if (column <= TextScreen::Columns) {
                DWORD written = 0;
                const COORD at{static_cast<SHORT>(info.srWindow.Left + column - 1),
                               static_cast<SHORT>(info.srWindow.Top + 6 - 1)};
                WriteConsoleOutputCharacterW(shownBuffer.handle(), L"#", 1, at, &written);
                ASSERT_EQ(written, 1u);
            }
        }

        screen.setPosition(6, c.column, false);
        screen.setAttribute(c.attribute);
        screen.writeText(c.now);
        console.show(screen, 0);

        const TextScreen now = shown();
        const std::string expected = std::string(c.leftAgain ? "a" : "#") + "?" +
                                     (c.column == TextScreen::Columns ? ""
                                      : c.rightAgain                  ? "b"
                                                                      : "#");
        std::string seen = textAt(now, 6, c.column - 1, std::min(c.column + 1, 80));
        seen[1] = '?';  // the glyph's own cell, checked below
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(now.cell(6, c.column).character, screen.cell(6, c.column).character);
        EXPECT_EQ(now.cell(6, c.column).attribute, c.attribute);
        // Every other cell is as the model has it.
        for (int r = 1; r <= TextScreen::Rows; ++r) {
            for (int col = 1; col <= TextScreen::Columns; ++col) {
                if (r == 6 && col >= c.column - 1 && col <= c.column + 1) {
                    continue;
                }
                ASSERT_EQ(now.cell(r, col), screen.cell(r, col)) << r << "," << col;
            }
        }
    }
}

}  // namespace
}  // namespace cascadix
