// The console front end on a real console: the cells and colours it draws,
// the keys it reads, Ctrl+C as a key, and the console handed back exactly as
// it was found.
#include "windows_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cp437.h"
#include "screen_dump.h"

namespace cascadix {
namespace {

// The user at the console, on a thread of its own through the Windows API:
// the program is built with the win32 thread model, which has no std::thread.
class UserThread {
  public:
    explicit UserThread(std::function<void()> body)
        : body_(std::move(body)), handle_(CreateThread(nullptr, 0, &start, this, 0, nullptr)) {}
    ~UserThread() { join(); }
    UserThread(const UserThread&) = delete;
    UserThread& operator=(const UserThread&) = delete;
    void join() {
        if (handle_ != nullptr) {
            WaitForSingleObject(handle_, INFINITE);
            CloseHandle(handle_);
            handle_ = nullptr;
        }
    }

  private:
    static DWORD WINAPI start(void* self) {
        static_cast<UserThread*>(self)->body_();
        return 0;
    }
    std::function<void()> body_;
    HANDLE handle_;
};

// What the program must hand back.
struct ConsoleState {
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    UINT codePage = 0;
    DWORD cursorSize = 0;
    BOOL cursorVisible = FALSE;
    WORD attributes = 0;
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
    return s;
}

INPUT_RECORD key(WORD virtualKey, wchar_t typed, BOOL down = TRUE) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    r.Event.KeyEvent.uChar.UnicodeChar = typed;
    return r;
}

// The test's console, with standard input and output on it, found in
// a state unlike the program's: line input with echo, quick edit, code page
// 850, a half-height cursor, yellow on blue.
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
        DWORD written = 0;
        ASSERT_TRUE(
            WriteConsoleInputW(in_, records.data(), static_cast<DWORD>(records.size()), &written));
        ASSERT_EQ(written, records.size());
    }

    // The 80x25 cells at the window's top left, as a screen model.
    TextScreen shown() {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(out_, &info);
        std::vector<CHAR_INFO> cells(TextScreen::CellCount);
        SMALL_RECT region{info.srWindow.Left, info.srWindow.Top,
                          static_cast<SHORT>(info.srWindow.Left + TextScreen::Columns - 1),
                          static_cast<SHORT>(info.srWindow.Top + TextScreen::Rows - 1)};
        ReadConsoleOutputW(out_, cells.data(), {TextScreen::Columns, TextScreen::Rows}, {0, 0},
                           &region);
        TextScreen screen;
        for (int r = 1; r <= TextScreen::Rows; ++r) {
            for (int c = 1; c <= TextScreen::Columns; ++c) {
                const CHAR_INFO& cell = cells[TextScreen::cellIndex(r, c)];
                const auto code = cp437Code(static_cast<char32_t>(cell.Char.UnicodeChar));
                const std::uint8_t character = code.value_or('?');
                screen.setPosition(r, c, false);
                screen.setAttribute(cell.Attributes & 0x0F, (cell.Attributes >> 4) & 0x0F);
                screen.writeText(std::span<const std::uint8_t>(&character, 1));
            }
        }
        CONSOLE_CURSOR_INFO cursor{};
        GetConsoleCursorInfo(out_, &cursor);
        screen.setAttribute(Normal);
        screen.setPosition(info.dwCursorPosition.Y - info.srWindow.Top + 1,
                           info.dwCursorPosition.X - info.srWindow.Left + 1, cursor.bVisible);
        return screen;
    }

    // Polls `ready` for up to five seconds, for a program running on
    // another thread.
    template <class Ready>
    static bool waitUntil(const Ready& ready) {
        for (int i = 0; i < 500 && !ready(); ++i) {
            Sleep(10);
        }
        return ready();
    }

    // The event a console sends when its window changes size.
    static constexpr INPUT_RECORD resized{WINDOW_BUFFER_SIZE_EVENT, {}};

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
        EXPECT_FALSE(console.ownsWindow());
    }
    EXPECT_EQ(stateOf(in_, out_), found_);
}

// Keys typed into the console's input: Space, a key release, Esc back to the
// title, and Esc to leave.  The last frame is the title screen, drawn at the
// window's top left exactly as the golden screen; after the hand-back the
// window is blank in the colours found and the cursor at its top left.
TEST_F(OnConsole, DrawsTheScreensOfTheKeysTypedAndLeavesABlankWindow) {
    type({key(VK_SPACE, L' '), key(VK_SPACE, L' ', FALSE), key(VK_ESCAPE, 0), key(VK_ESCAPE, 0)});
    {
        WindowsConsole console;
        Session session;
        EXPECT_EQ(console.run(session), 0);
        EXPECT_TRUE(session.ended());
        EXPECT_EQ(session.screen().beepCount(), 0);
        const auto title = screen_dump::readGoldenScreen("title_screen.txt");
        ASSERT_TRUE(title.has_value());
        EXPECT_EQ(screen_dump::describeDifferences(screen_dump::dumpScreen(*title),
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
// each time with the buffer size event a console sends: the notice, then the
// whole picture again.  The window is changed from a thread of the test's
// own while the program runs.
TEST_F(OnConsole, AResizeShowsTheNoticeThenTheWholePictureAgain) {
    const auto title = screen_dump::readGoldenScreen("title_screen.txt");
    ASSERT_TRUE(title.has_value());
    const std::string titleDump = screen_dump::dumpScreen(*title);

    WindowsConsole console;
    bool titleFirst = false;
    bool notice = false;
    bool titleAgain = false;
    UserThread user([&] {
        titleFirst = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
        const SMALL_RECT small{0, 0, 59, 19};
        SetConsoleWindowInfo(out_, TRUE, &small);
        type({resized});
        notice = waitUntil([&] {
            const TextScreen now = shown();
            return textAt(now, 10, 22, 39) == "Terminal too small" &&
                   textAt(now, 11, 20, 41) == "need 80x25, have 60x20";
        });
        const SMALL_RECT whole{0, 0, TextScreen::Columns - 1, TextScreen::Rows - 1};
        SetConsoleWindowInfo(out_, TRUE, &whole);
        type({resized});
        titleAgain = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
        type({key(VK_ESCAPE, 0)});
    });
    Session session;
    EXPECT_EQ(console.run(session), 0);
    user.join();
    EXPECT_TRUE(titleFirst);
    EXPECT_TRUE(notice);
    EXPECT_TRUE(titleAgain);
}

// Keys typed while the notice hides the screen act on nothing: Spaces and a
// refused key at the notice leave the title as it was once the window is
// large enough again; at the notice once more, Esc after another key leaves
// the program, as on a terminal.
TEST_F(OnConsole, KeysAtTheNoticeAreDroppedButEscLeaves) {
    const auto title = screen_dump::readGoldenScreen("title_screen.txt");
    ASSERT_TRUE(title.has_value());
    const std::string titleDump = screen_dump::dumpScreen(*title);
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
        SetConsoleWindowInfo(out_, TRUE, &whole);
        type({resized});
        titleAgain = waitUntil([&] { return screen_dump::dumpScreen(shown()) == titleDump; });
        SetConsoleWindowInfo(out_, TRUE, &small);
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
// it again exactly where the glyph gave way to another character, and keep
// the '#' where nothing needed it written.
TEST_F(OnConsole, TheCellsBesideALineOrBlockThatGivesWayArePaintedAgain) {
    struct Case {
        const char* what = "";
        int column = 1;           // of the glyph, on row 6
        const char* before = "";  // at the glyph's column
        const char* now = "";     // what the cell shows then
        CellAttribute attribute;  // of the cell then
        bool leftAgain = false;   // the cell at column - 1 is painted again
        bool rightAgain = false;  // and the one at column + 1
    };
    const Case cases[] = {
        {"a line gives way to a letter", 10, "─", "x", Normal, true, true},
        {"a block gives way to a blank", 40, "█", " ", Normal, true, true},
        {"a line gives way to another line", 20, "─", "│", Normal, true, true},
        {"a block in the last column", 80, "█", "x", Normal, true, false},
        {"the same line in other colours", 30, "─", "─", Reverse, false, false},
        {"a letter gives way to a letter", 50, "a", "b", Normal, false, false},
    };
    WindowsConsole console;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextScreen screen;
        screen.setAttribute(Normal);
        screen.clearScreen();
        screen.setPosition(6, c.column - 1, false);
        screen.writeText("a");
        screen.setPosition(6, c.column, false);
        screen.writeText(c.before);
        if (c.column < TextScreen::Columns) {
            screen.writeText("b");
        }
        console.show(screen, 0);

        // The marks: written straight to the console, not to the model.
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(out_, &info);
        for (const int column : {c.column - 1, c.column + 1}) {
            if (column <= TextScreen::Columns) {
                DWORD written = 0;
                const COORD at{static_cast<SHORT>(info.srWindow.Left + column - 1),
                               static_cast<SHORT>(info.srWindow.Top + 6 - 1)};
                WriteConsoleOutputCharacterW(out_, L"#", 1, at, &written);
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
