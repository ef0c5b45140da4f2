// The program in console windows of its own, as Windows users meet it: started
// as a double-click starts it (a new console, the program alone on it) in a
// window of 70x20, and started from a prompt whose window is scrolled down a
// taller buffer.  Each console is attached to and read back cell by cell.
// Needs an X display for the windows (tools/on-display).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "support/screen_dump.h"
#include "windows/console_reading.h"

namespace cascadix {
namespace {

using namespace console_reading;

constexpr wchar_t EndingMessage[] = L"CASCADIX has ended. Press any key to close this window.";

std::wstring programPath() {
    return console_reading::windowsPath(CASCADIX_EXE);
}

bool isVisibleWindowTitled(HWND window, const wchar_t* title) {
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return IsWindowVisible(window) && std::wstring(text) == title;
}

// A console window that the program has titled "CASCADIX" is shown.
bool programWindowShown() {
    bool found = false;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            if (isVisibleWindowTitled(window, L"CASCADIX")) {
                *reinterpret_cast<bool*>(found) = true;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A process started in a new console under `title`, as Explorer starts a
// console program, in a window of `columns` x `rows` (as the console's
// settings for that title, which the test writes, say) or else of the
// console's usual size over a taller buffer; this test attaches to that
// console once the program runs in it, and leaves it at the end, ending the
// process if it is still there.
class InANewConsole {
  public:
    // A window of `columns` x `rows` over a buffer of `bufferRows` (as tall
    // as the window where 0); the console's own default size where no
    // columns are given.
    InANewConsole(std::wstring commandLine, std::wstring title, SHORT columns = 0, SHORT rows = 0,
                  SHORT bufferRows = 0)
        : title_(std::move(title)) {
        if (columns > 0) {
            const std::wstring key = L"Console\\" + title_;
            const auto size = [columns](SHORT height) {
                return static_cast<DWORD>(height) << 16 | static_cast<DWORD>(columns);
            };
            const DWORD sizes[] = {size(rows), size(bufferRows > 0 ? bufferRows : rows)};
            const wchar_t* const names[] = {L"WindowSize", L"ScreenBufferSize"};
            HKEY settings = nullptr;
            if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                &settings, nullptr) == ERROR_SUCCESS) {
                for (int i = 0; i < 2; ++i) {
                    RegSetValueExW(settings, names[i], 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&sizes[i]), sizeof sizes[i]);
                }
                RegCloseKey(settings);
                settingsWritten_ = true;
            }
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.lpTitle = title_.data();
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                  CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process_);
    }
    ~InANewConsole() {
        if (settingsWritten_) {
            RegDeleteKeyW(HKEY_CURRENT_USER, (L"Console\\" + title_).c_str());
        }
        if (attached_) {
            FreeConsole();
        }
        if (started_) {
            TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    InANewConsole(const InANewConsole&) = delete;
    InANewConsole& operator=(const InANewConsole&) = delete;

    // Waits for the program's window, then attaches to its console: only
    // then, so that the program found itself alone on it.
    bool attach() {
        if (!started_ || !waitUntil(programWindowShown, 20000)) {
            return false;
        }
        FreeConsole();
        attached_ = AttachConsole(process_.dwProcessId) != FALSE;
        input_ =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        return attached_ && input_ != INVALID_HANDLE_VALUE;
    }

    bool type(const std::vector<INPUT_RECORD>& records) const {
        return console_reading::type(input_, records);
    }

    // True once the process has ended within `milliseconds`.
    bool ended(DWORD milliseconds) const {
        return WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_OBJECT_0;
    }
    DWORD exitCode() const {
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    static std::wstring title() {
        wchar_t text[256] = {};
        GetConsoleTitleW(text, 256);
        return text;
    }
    std::wstring startTitle() const { return title_; }

  private:
    std::wstring title_;
    bool settingsWritten_ = false;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    bool attached_ = false;
    HANDLE input_ = INVALID_HANDLE_VALUE;
};

std::string shownDump() {
    return screen_dump::dumpScreen(shownWindow());
}

// What differs from the golden dump, with the geometry of the buffer shown.
std::string differences(const std::string& golden) {
    const CONSOLE_SCREEN_BUFFER_INFO info = ActiveBuffer().info();
    return "buffer " + std::to_string(info.dwSize.X) + "x" + std::to_string(info.dwSize.Y) +
           ", window " + std::to_string(info.srWindow.Left) + "," +
           std::to_string(info.srWindow.Top) + " to " + std::to_string(info.srWindow.Right) + "," +
           std::to_string(info.srWindow.Bottom) + "\n" +
           screen_dump::describeDifferences(golden, shownDump());
}

// Double-clicked, in a window of 70x20: the window is enlarged to 80x25 and
// the title screen drawn in a buffer of exactly that size; Esc there ends the
// program, whose window then says so and waits.  A lone Shift does not close
// it; a key does, and the program's status is 0.
// cmd's prompt is on show again: a row of the shown window that ends in ">".
bool promptShown() {
    const ActiveBuffer buffer;
    const SMALL_RECT window = buffer.info().srWindow;
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        const std::wstring text = rowText(buffer.handle(), row);
        if (!text.empty() && text.back() == L'>') {
            return true;
        }
    }
    return false;
}

TEST(ConsoleWindow, DoubleClickedItEnlargesTheWindowAndWaitsForAKeyAtTheEnd) {
    InANewConsole console(L"\"" + programPath() + L"\"", L"Double-clicked", 70, 20);
    ASSERT_TRUE(console.attach());
    const std::string title = goldenAsShown("title_screen.txt");
    EXPECT_TRUE(waitUntil([&] { return shownDump() == title; })) << differences(title);
    {
        const ActiveBuffer screen;
        const CONSOLE_SCREEN_BUFFER_INFO info = screen.info();
        EXPECT_EQ(info.dwSize.X, 80);
        EXPECT_EQ(info.dwSize.Y, 25);
        EXPECT_EQ(info.srWindow.Left, 0);
        EXPECT_EQ(info.srWindow.Top, 0);
        EXPECT_EQ(info.srWindow.Right, 79);
        EXPECT_EQ(info.srWindow.Bottom, 24);
        EXPECT_EQ(screen.mode(), static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT));
    }
    EXPECT_EQ(InANewConsole::title(), L"CASCADIX");

    ASSERT_TRUE(console.type({key(VK_ESCAPE, 0)}));
    const auto messageShown = [] {
        const ActiveBuffer buffer;
        return rowText(buffer.handle(), buffer.info().srWindow.Top) == EndingMessage;
    };
    ASSERT_TRUE(waitUntil(messageShown)) << "the ending message";
    EXPECT_EQ(InANewConsole::title(), console.startTitle());
    Sleep(300);  // the wait has begun
    ASSERT_TRUE(console.type({key(VK_SHIFT, 0), key(VK_SHIFT, 0, FALSE)}));
    EXPECT_FALSE(console.ended(500)) << "a lone Shift closed the window";
    ASSERT_TRUE(console.type({key('X', L'x'), key('X', L'x', FALSE)}));
    ASSERT_TRUE(console.ended(5000)) << "a key did not close the window";
    EXPECT_EQ(console.exitCode(), 0u);
}

// From a prompt in a window of 70x20, which is the user's to resize (the
// program enlarges only a window of its own): the notice, centred in the
// window, names the window, not a terminal, and Esc leaves.
TEST(ConsoleWindow, InASmallWindowTheNoticeNamesTheWindow) {
    InANewConsole console(L"cmd.exe /k \"" + programPath() + L"\"", L"Small prompt", 70, 20);
    ASSERT_TRUE(console.attach());
    const std::wstring notice[] = {
        std::wstring(27, L' ') + L"Window too small",
        std::wstring(24, L' ') + L"need 80x25, have 70x20",
        std::wstring(16, L' ') + L"Enlarge the window to at least 80x25."};
    std::wstring seen;
    const auto noticeShown = [&] {
        const ActiveBuffer screen;
        const SHORT top = screen.info().srWindow.Top;
        seen.clear();
        bool shown = true;
        for (SHORT i = 0; i < 3; ++i) {
            const std::wstring row = rowText(screen.handle(), static_cast<SHORT>(top + 9 + i));
            seen += row + L"\n";
            shown = shown && row == notice[i];
        }
        return shown;
    };
    EXPECT_TRUE(waitUntil(noticeShown)) << std::string(seen.begin(), seen.end());
    ASSERT_TRUE(console.type({key(VK_ESCAPE, 0)}));
    EXPECT_TRUE(waitUntil(promptShown)) << "the prompt after the program";
}

// From a prompt whose window has scrolled down a taller buffer, the normal
// layout on Windows: the program draws in the window, in a buffer of the
// window's size, so that a scroll (as with the mouse wheel) has nowhere to
// go and the next keys draw in place, a beep (for q) leaving no glyph.  At
// the end the prompt is back in a blank window, with no wait, and a long
// line echoed there wraps.  (Wine's graphical console gives the buffer
// found the size of each buffer shown, which drops the lines above the
// window; the test on a terminal's console checks that they are kept.)
TEST(ConsoleWindow, FromAPromptScrolledDownItDrawsInTheWindowWithNowhereToScroll) {
    constexpr int Lines = 60;
    InANewConsole console(L"cmd.exe /k \"(for /l %i in (1,1," + std::to_wstring(Lines) +
                              L") do @echo line %i) & \"" + programPath() + L"\"\"",
                          L"Command Prompt", TextScreen::Columns, TextScreen::Rows, 300);
    ASSERT_TRUE(console.attach());
    const std::string title = goldenAsShown("title_screen.txt");
    EXPECT_TRUE(waitUntil([&] { return shownDump() == title; })) << differences(title);
    {
        const ActiveBuffer screen;
        const SMALL_RECT up{0, -3, 0, -3};
        SetConsoleWindowInfo(screen.handle(), FALSE, &up);
    }
    ASSERT_TRUE(console.type({key(VK_SPACE, L' '), key('Q', L'q'), key(VK_SPACE, L' ')}));
    const std::string step1 = goldenAsShown("main_screen_step1.txt");
    EXPECT_TRUE(waitUntil([&] { return shownDump() == step1; })) << differences(step1);
    // The buffer is the window, whatever size the console gave the window:
    // wine's console may take the room of the scroll bars that went with the
    // taller buffer as more columns (82) and widen the buffer with it.
    const CONSOLE_SCREEN_BUFFER_INFO running = ActiveBuffer().info();
    const std::string geometry = differences(step1);
    EXPECT_EQ(running.srWindow.Left, 0) << geometry;
    EXPECT_EQ(running.srWindow.Top, 0) << geometry;
    EXPECT_EQ(running.dwSize.X, running.srWindow.Right + 1) << geometry;
    EXPECT_EQ(running.dwSize.Y, running.srWindow.Bottom + 1) << geometry;
    EXPECT_GE(running.dwSize.X, TextScreen::Columns) << geometry;
    EXPECT_GE(running.dwSize.Y, TextScreen::Rows) << geometry;

    ASSERT_TRUE(console.type({key(VK_ESCAPE, 0), key(VK_ESCAPE, 0)}));
    ASSERT_TRUE(waitUntil(promptShown)) << "the prompt after the program";
    const ActiveBuffer prompt;
    const SMALL_RECT window = prompt.info().srWindow;
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        const std::wstring text = rowText(prompt.handle(), row);
        EXPECT_TRUE(text.empty() || text.back() == L'>') << "row " << row;
    }
    EXPECT_FALSE(console.ended(0)) << "cmd went on after the program";

    // cmd's output wraps at the end of a line again: its buffer has the
    // output mode a console starts with, and a line longer than the buffer
    // is wide goes on in the next row instead of overwriting its own.
    EXPECT_EQ(prompt.mode(),
              static_cast<DWORD>(ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT));
    const SHORT width = prompt.info().dwSize.X;
    const std::wstring head(static_cast<std::size_t>(width), L'a');
    const std::wstring tail(20, L'b');
    std::vector<INPUT_RECORD> typed;
    for (const wchar_t c : L"echo " + head + tail) {
        typed.push_back(c == L' ' ? key(VK_SPACE, L' ')
                                  : key(static_cast<WORD>(c - L'a' + 'A'), c));
    }
    typed.push_back(key(VK_RETURN, L'\r'));
    ASSERT_TRUE(console.type(typed));
    const auto wrapped = [&] {
        const ActiveBuffer buffer;
        const SHORT rows = buffer.info().dwSize.Y;
        for (SHORT row = 0; row + 1 < rows; ++row) {
            if (rowText(buffer.handle(), row) == head &&
                rowText(buffer.handle(), static_cast<SHORT>(row + 1)) == tail) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(wrapped)) << "the long line did not wrap";
}

}  // namespace
}  // namespace cascadix
