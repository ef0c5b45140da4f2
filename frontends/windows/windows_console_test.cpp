// The console front end on a real console: the cells and colours it draws in
// a screen buffer of its own, the keys it reads (and those typed before it
// started, which it drops), Ctrl+C as a key, and the console handed back
// exactly as it was found.
#include "windows_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console_reading.h"
#include "screen_dump.h"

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
    }
    void TearDown() override {
        CloseHandle(in_);
        CloseHandle(out_);
    }

    void type(const std::vector<INPUT_RECORD>& records) {
        ASSERT_TRUE(console_reading::type(in_, records));
    }

    static TextScreen shown() { return console_reading::shownWindow(); }

    HANDLE in_ = INVALID_HANDLE_VALUE;
    HANDLE out_ = INVALID_HANDLE_VALUE;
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
    INPUT_RECORD resized{};
    resized.EventType = WINDOW_BUFFER_SIZE_EVENT;

    WindowsConsole console;
    bool titleFirst = false;
    bool notice = false;
    COORD noticeBuffer{};
    bool titleAgain = false;
    UserThread user([&] {
        titleFirst = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
        const SMALL_RECT small{0, 0, 59, 19};
        SetConsoleWindowInfo(ActiveBuffer().handle(), TRUE, &small);
        type({resized});
        notice = waitUntil([&] {
            const TextScreen now = shown();
            return textAt(now, 10, 22, 39) == "Terminal too small" &&
                   textAt(now, 11, 20, 41) == "need 80x25, have 60x20";
        });
        const ActiveBuffer screen;
        noticeBuffer = screen.info().dwSize;
        SetConsoleScreenBufferSize(screen.handle(), {TextScreen::Columns, TextScreen::Rows});
        const SMALL_RECT whole{0, 0, TextScreen::Columns - 1, TextScreen::Rows - 1};
        SetConsoleWindowInfo(screen.handle(), TRUE, &whole);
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

}  // namespace
}  // namespace cascadix
