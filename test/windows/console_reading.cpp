// Reading a console back for the tests: cells through ReadConsoleOutputW,
// keys through WriteConsoleInputW.
#include "windows/console_reading.h"

#include <optional>
#include <span>
#include <utility>

#include "screen/cp437.h"
#include "support/screen_dump.h"

namespace cascadix::console_reading {

// Turns what a console holds into values a test can compare. readWindow copies a window's cells
// into a TextScreen, shownWindow does that for the active buffer, and goldenAsShown prepares a
// golden screen for comparison with a dump of either. Input goes the other way: key builds the
// records that type writes, and waitUntil polls until the console has caught up.
std::wstring windowsPath(const char* hostPath) {
    std::wstring path = L"Z:";
    for (const char* c = hostPath; *c != '\0'; ++c) {
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    }
    return path;
}

ActiveBuffer::ActiveBuffer()
    : handle_(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)) {
}

ActiveBuffer::~ActiveBuffer() {
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null.
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
    }
}

CONSOLE_SCREEN_BUFFER_INFO ActiveBuffer::info() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(handle_, &info);
    return info;
}

DWORD ActiveBuffer::mode() const {
    DWORD mode = 0;
    GetConsoleMode(handle_, &mode);
    return mode;
}

TextScreen readWindow(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer, &info);
    std::vector<CHAR_INFO> cells(TextScreen::CellCount);
    // Both corners are inclusive and in buffer coordinates: a window starting at column 0, row 35
    // is read from 0,35 to 79,59.
    SMALL_RECT region{info.srWindow.Left, info.srWindow.Top,
                      static_cast<SHORT>(info.srWindow.Left + TextScreen::Columns - 1),
                      static_cast<SHORT>(info.srWindow.Top + TextScreen::Rows - 1)};
    ReadConsoleOutputW(buffer, cells.data(), {TextScreen::Columns, TextScreen::Rows}, {0, 0},
                       &region);
    TextScreen screen;
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            const CHAR_INFO& cell = cells[TextScreen::cellIndex(r, c)];
            const auto code = cp437Code(static_cast<char32_t>(cell.Char.UnicodeChar));
            // A character without a CP437 code becomes '?'.
            const std::uint8_t character = code.value_or('?');
            // Placing every cell explicitly keeps the result independent of where the previous
            // write left the cursor.
            screen.setPosition(r, c, false);
            // The low four bits are passed first and the next four second, so 0x1E gives 14 and 1;
            // higher bits are dropped.
            screen.setAttribute(cell.Attributes & 0x0F, (cell.Attributes >> 4) & 0x0F);
            screen.writeText(std::span<const std::uint8_t>(&character, 1));
        }
    }
    CONSOLE_CURSOR_INFO cursor{};
    GetConsoleCursorInfo(buffer, &cursor);
    screen.setAttribute(Normal);
    // Set last, since writing the cells moved the cursor. Console coordinates count from 0 in the
    // buffer, the model's from 1 in the window: Y 40 under Top 35 is row 6.
    screen.setPosition(info.dwCursorPosition.Y - info.srWindow.Top + 1,
                       info.dwCursorPosition.X - info.srWindow.Left + 1, cursor.bVisible);
    return screen;
}

TextScreen shownWindow() {
    const ActiveBuffer buffer;
    return readWindow(buffer.handle());
}

std::wstring rowText(HANDLE buffer, SHORT row) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(buffer, &info);
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(buffer, text.data(), static_cast<DWORD>(text.size()), {0, row},
                                &read);
    text.resize(read);
    // In a blank row nothing is found, and npos + 1 wraps to 0, which erases the whole text.
    text.erase(text.find_last_not_of(L' ') + 1);
    return text;
}

std::string goldenAsShown(const char* name) {
    std::optional<TextScreen> screen = screen_dump::readGoldenScreen(name);
    if (!screen) {
        // Returned in place of a dump, so that a failed comparison names the missing screen.
        return "no golden screen " + std::string(name);
    }
    // Saved because blanking cells below moves the cursor.
    const ScreenPosition cursor = screen->cursorPosition();
    const bool cursorVisible = screen->cursorVisible();
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            if (screen->cell(r, c).attribute == Hidden) {
                static constexpr std::uint8_t Blank = ' ';
                screen->setPosition(r, c, false);
                screen->setAttribute(Normal);
                screen->writeText(std::span<const std::uint8_t>(&Blank, 1));
            }
        }
    }
    screen->setPosition(cursor.row, cursor.column, cursorVisible);
    return screen_dump::dumpScreen(*screen);
}

INPUT_RECORD key(WORD virtualKey, wchar_t typed, BOOL down) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.wVirtualKeyCode = virtualKey;
    r.Event.KeyEvent.uChar.UnicodeChar = typed;
    return r;
}

bool type(HANDLE input, const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    // A partial write counts as failure too.
    return WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()),
                              &written) &&
           written == records.size();
}

bool waitUntil(const std::function<bool()>& ready, int milliseconds) {
    // Only the sleeps are counted, so a slow `ready` stretches the wait. `ready` is asked again
    // for the result, hence it must stay true once met.
    for (int waited = 0; waited < milliseconds && !ready(); waited += 10) {
        Sleep(10);
    }
    return ready();
}

// The thread may run at once and reads body_ through `this`, so body_ has to stay declared before
// handle_.
UserThread::UserThread(std::function<void()> body)
    : body_(std::move(body)), handle_(CreateThread(nullptr, 0, &start, this, 0, nullptr)) {}

void UserThread::join() {
    // Null after a first join or a failed CreateThread, which lets the destructor join again
    // harmlessly.
    if (handle_ != nullptr) {
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
        handle_ = nullptr;
    }
}

DWORD WINAPI UserThread::start(void* self) {
    static_cast<UserThread*>(self)->body_();
    return 0;
}

}  // namespace cascadix::console_reading
