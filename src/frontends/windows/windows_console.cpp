// The console session: setup steps each with their undo on the hand-back,
// which every way out runs (normal end, exceptions, exit(), a crash, the
// window closing, log-off and shutdown); drawing through the cell API in a
// screen buffer of the program's own; the wait on the console input and on
// Ctrl+C relayed from the control handler.
#include "frontends/windows/windows_console.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>

#include "frontends/common/hand_back.h"
#include "frontends/windows/console_input.h"
#include "frontends/windows/standard_streams.h"
#include "screen/cp437.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

// Code page 437 as the output code page lets the console's raster fonts show
// every box-drawing glyph; the TrueType fonts show them in any code page.
constexpr UINT BoxDrawingCodePage = 437;

// Keys as the console mode delivers them: no line editing, no echo, Ctrl+C
// as a key, no mouse, no quick-edit selection; size changes reported.
constexpr DWORD KeyInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

// State the hand-back steps touch from the control handler's thread.  Only
// one WindowsConsole exists at a time.
HANDLE gInput = INVALID_HANDLE_VALUE;
HANDLE gOutput = INVALID_HANDLE_VALUE;  // the screen buffer found active
HANDLE gScreen = INVALID_HANDLE_VALUE;  // the program's own, while it runs
DWORD gInputMode = 0;
DWORD gOutputMode = 0;  // of the buffer found
UINT gCodePage = 0;
CONSOLE_CURSOR_INFO gCursor{};
WORD gAttributes = 0;
// The window title found, given back at the end.
constexpr DWORD TitleCapacity = 1024;
wchar_t gTitle[TitleCapacity] = {};
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;
// Ctrl+C presses relayed by the control handler, and the event that wakes
// the wait for them.
std::atomic<int> gCtrlC{0};
HANDLE gWake = nullptr;

std::system_error lastError(const char* what) {
    return std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// Thrown from deep in a wait or a draw when the console has failed.
constexpr SessionOver ConsoleGone{DisplayGoneStatus};

CONSOLE_SCREEN_BUFFER_INFO bufferInfo(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output, &info)) {
        throw ConsoleGone;
    }
    return info;
}

// Blanks the visible window in `attribute`, and puts the cursor at its top left.
void blankWindow(HANDLE output, const SMALL_RECT& window, WORD attribute) {
    const DWORD width = static_cast<DWORD>(window.Right) - static_cast<DWORD>(window.Left) + 1;
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        DWORD written = 0;
        const COORD at{window.Left, row};
        FillConsoleOutputCharacterW(output, L' ', width, at, &written);
        FillConsoleOutputAttribute(output, attribute, width, at, &written);
    }
    SetConsoleCursorPosition(output, {window.Left, window.Top});
}

// --- The hand-back steps, one for each setup step ---------------------------

void restoreInputMode() noexcept {
    SetConsoleMode(gInput, gInputMode);
}

void restoreCodePage() noexcept {
    SetConsoleOutputCP(gCodePage);
}

void restoreTitle() noexcept {
    SetConsoleTitleW(gTitle);
}

// The buffer found is shown again, as it was but for its blanked window.
// Its output mode is set again after the switch: a console may copy the
// mode of the buffer shown onto it (wine's does), which would leave cmd
// with no wrapping at the end of a line.
void giveBufferBack() noexcept {
    SetConsoleActiveScreenBuffer(gOutput);
    SetConsoleMode(gOutput, gOutputMode);
    CloseHandle(gScreen);
    gScreen = INVALID_HANDLE_VALUE;
}

void restoreExceptionFilter() noexcept {
    SetUnhandledExceptionFilter(gPreviousFilter);
}

// Blank in the colours found, cursor visible at the window's top left in
// the shape found.
void giveScreenBack() noexcept {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(gOutput, &info)) {
        blankWindow(gOutput, info.srWindow, gAttributes);
    }
    SetConsoleTextAttribute(gOutput, gAttributes);
    const CONSOLE_CURSOR_INFO shown{gCursor.dwSize, TRUE};
    SetConsoleCursorInfo(gOutput, &shown);
}

// --- Handlers ------------------------------------------------------------------

}  // namespace

// Runs on a thread of its own.  Ctrl+C is a key; Ctrl+Break gives nothing;
// the window closing, log-off and shutdown end the process within seconds,
// so the console is handed back at once and the default handler ends it.
BOOL WINAPI consoleControlHandler(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            gCtrlC.fetch_add(1);
            SetEvent(gWake);
            return TRUE;
        case CTRL_BREAK_EVENT:
            return TRUE;
        default:
            gHandBack.run();
            return FALSE;
    }
}

namespace {

void removeControlHandler() noexcept {
    SetConsoleCtrlHandler(consoleControlHandler, FALSE);
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
    gHandBack.run();  // puts the previous filter back too
    return gPreviousFilter != nullptr ? gPreviousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// The console shows a window of its own, which the user resizes: not one
// drawn on a terminal, nor one started hidden.
bool consoleWindowShown() {
    const HWND window = GetConsoleWindow();
    return window != nullptr && IsWindowVisible(window);
}

// Alone on a console whose window is shown: Windows made the console for
// this program, as it does when Explorer starts it, and closes the window
// when it ends.  A console that shows no window (one drawn on a terminal, or
// one started hidden) has no window to close and no one to read a message.
bool aloneOnShownConsole() {
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2) == 1 && consoleWindowShown();
}

// Makes `screen` exactly the size of `window`, the window at its top left:
// there is nothing to scroll to.  The buffer is never smaller than its
// window, so it grows first and shrinks last.
void fitBufferToWindow(HANDLE screen, const SMALL_RECT& window) {
    const COORD size{static_cast<SHORT>(window.Right - window.Left + 1),
                     static_cast<SHORT>(window.Bottom - window.Top + 1)};
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    SetConsoleScreenBufferSize(screen,
                               {std::max(info.dwSize.X, size.X), std::max(info.dwSize.Y, size.Y)});
    const SMALL_RECT topLeft{0, 0, static_cast<SHORT>(size.X - 1), static_cast<SHORT>(size.Y - 1)};
    SetConsoleWindowInfo(screen, TRUE, &topLeft);
    SetConsoleScreenBufferSize(screen, size);
}

}  // namespace

wchar_t consoleCharacter(std::uint8_t code) {
    return static_cast<wchar_t>(glyphCodePoint(code));
}

std::optional<std::string_view> WindowsConsole::unusableReason() {
    if (!isConsole(GetStdHandle(STD_INPUT_HANDLE))) {
        // As from Git Bash's mintty, whose pipes are no console.
        return "standard input is not a console\n"
               "Run it in Command Prompt, PowerShell or Windows Terminal,\n"
               "or in Git Bash's mintty through winpty: winpty ./cascadix.exe";
    }
    if (!isConsole(GetStdHandle(STD_OUTPUT_HANDLE))) {
        return "standard output is not a console";
    }
    return std::nullopt;
}

WindowsConsole::WindowsConsole()
    : input_(GetStdHandle(STD_INPUT_HANDLE)), output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    if (auto reason = unusableReason()) {
        throw std::system_error(ERROR_INVALID_HANDLE, std::system_category(), std::string(*reason));
    }
    gInput = input_;
    gOutput = output_;
    ownsWindow_ = aloneOnShownConsole();
    // The console draws each run of one colour with its glyphs unclipped: a
    // line's edge may lie on a neighbour in any colours.
    display_.setGlyphEdges(GlyphEdges::OnEitherNeighbour);
    // Cells cost the console the same blank or not: a new picture is written
    // whole, which the console needs no erase before.
    display_.setPaintsNewPicturesWhole(true);
    if (consoleWindowShown()) {
        display_.setDisplayName(DisplayName::Window);
    }
    try {
        if (gWake == nullptr && (gWake = CreateEventW(nullptr, FALSE, FALSE, nullptr)) == nullptr) {
            throw lastError("CreateEvent");
        }
        gCtrlC.store(0);
        if (!SetConsoleCtrlHandler(consoleControlHandler, TRUE)) {
            throw lastError("SetConsoleCtrlHandler");
        }
        gHandBack.push(removeControlHandler);
        gPreviousFilter = SetUnhandledExceptionFilter(onCrash);
        gHandBack.push(restoreExceptionFilter);
        handBackAtExit();

        if (!GetConsoleMode(input_, &gInputMode)) {
            throw lastError("GetConsoleMode");
        }
        if (!SetConsoleMode(input_, KeyInputMode)) {
            throw lastError("SetConsoleMode");
        }
        gHandBack.push(restoreInputMode);
        // Keys typed while the program was starting are not meant for it.
        FlushConsoleInputBuffer(input_);
        gCodePage = GetConsoleOutputCP();
        if (gCodePage != 0 && SetConsoleOutputCP(BoxDrawingCodePage)) {
            gHandBack.push(restoreCodePage);
        }

        const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo(output_);
        if (!GetConsoleMode(output_, &gOutputMode)) {
            throw lastError("GetConsoleMode");
        }
        gAttributes = info.wAttributes;
        if (!GetConsoleCursorInfo(output_, &gCursor)) {
            throw lastError("GetConsoleCursorInfo");
        }
        gHandBack.push(giveScreenBack);

        gTitle[0] = L'\0';
        GetConsoleTitleW(gTitle, TitleCapacity);
        if (SetConsoleTitleW(L"CASCADIX")) {
            gHandBack.push(restoreTitle);
        }

        // The picture is drawn in a screen buffer of the window's size, so
        // the user can neither scroll away from it nor into stale copies of
        // it, and the buffer found keeps its lines.
        gScreen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
        if (gScreen == INVALID_HANDLE_VALUE) {
            throw lastError("CreateConsoleScreenBuffer");
        }
        // Processed output for the bell; nothing else is written as text.
        if (!SetConsoleMode(gScreen, ENABLE_PROCESSED_OUTPUT)) {
            CloseHandle(gScreen);
            throw lastError("SetConsoleMode");
        }
        fitBufferToWindow(gScreen, info.srWindow);
        if (!SetConsoleActiveScreenBuffer(gScreen)) {
            CloseHandle(gScreen);
            throw lastError("SetConsoleActiveScreenBuffer");
        }
        gHandBack.push(giveBufferBack);
        output_ = gScreen;
    } catch (const SessionOver&) {
        gHandBack.run();
        throw std::system_error(ERROR_INVALID_HANDLE, std::system_category(),
                                "the console cannot be read");
    } catch (...) {
        gHandBack.run();
        throw;
    }
    readWindow();
    if (ownsWindow_ && !size_.fitsScreen()) {
        enlargeWindow();
    }
}

WindowsConsole::~WindowsConsole() {
    gHandBack.run();
}

// A window resized or scrolled over a larger buffer gets a buffer of its
// size again, with the window at its top left.
void WindowsConsole::readWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo(output_);
    const SHORT columns = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
    const SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
    if (info.dwSize.X != columns || info.dwSize.Y != rows || info.srWindow.Left != 0 ||
        info.srWindow.Top != 0) {
        fitBufferToWindow(output_, info.srWindow);
        info = bufferInfo(output_);
    }
    const SMALL_RECT window = info.srWindow;
    const COORD origin{window.Left, window.Top};
    const TerminalSize size{window.Right - window.Left + 1, window.Bottom - window.Top + 1};
    if (origin.X != origin_.X || origin.Y != origin_.Y || size != size_) {
        origin_ = origin;
        size_ = size;
        display_.invalidate();
    }
}

// A window of its own that is smaller than the screen is made 80x25, when
// the console and the display allow it.
void WindowsConsole::enlargeWindow() {
    const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo(output_);
    const COORD buffer{std::max<SHORT>(info.dwSize.X, TextScreen::Columns),
                       std::max<SHORT>(info.dwSize.Y, TextScreen::Rows)};
    SetConsoleScreenBufferSize(output_, buffer);
    const SHORT left =
        std::min(info.srWindow.Left, static_cast<SHORT>(buffer.X - TextScreen::Columns));
    const SHORT top = std::min(info.srWindow.Top, static_cast<SHORT>(buffer.Y - TextScreen::Rows));
    const SMALL_RECT window{left, top, static_cast<SHORT>(left + TextScreen::Columns - 1),
                            static_cast<SHORT>(top + TextScreen::Rows - 1)};
    SetConsoleWindowInfo(output_, TRUE, &window);
    readWindow();
}

void WindowsConsole::clearWindow(WORD attribute) {
    const SMALL_RECT window{origin_.X, origin_.Y, static_cast<SHORT>(origin_.X + size_.columns - 1),
                            static_cast<SHORT>(origin_.Y + size_.rows - 1)};
    blankWindow(output_, window, attribute);
}

// The window is read for every frame: a console reports a change of its
// buffer's size, but not every move or resize of the window over it.
void WindowsConsole::show(const TextScreen& screen, int beeps) {
    readWindow();
    const FrameUpdate& update = display_.frame(screen, beeps, size_);
    if (update.showNotice) {
        drawNotice(update.notice);
    }
    if (update.screenShown) {
        // Beyond the screen the window is blanked; the screen itself comes
        // whole, row by row, with no blank window shown between the two
        // pictures.
        if (update.erase == FrameUpdate::Erase::Clear) {
            clearWindow(consoleAttribute(Normal));
        }
        drawRuns(update.runs);
        placeCursor(update);
    }
    soundBeeps(update.beeps);
}

void WindowsConsole::drawNotice(std::span<const NoticeLine> notice) {
    clearWindow(consoleAttribute(Normal));
    const CONSOLE_CURSOR_INFO hidden{UnderlineCursorSize, FALSE};
    SetConsoleCursorInfo(output_, &hidden);
    for (const NoticeLine& line : notice) {
        const std::wstring text = utf16(line.text);
        DWORD written = 0;
        const COORD at{static_cast<SHORT>(origin_.X + line.column - 1),
                       static_cast<SHORT>(origin_.Y + line.row - 1)};
        WriteConsoleOutputCharacterW(output_, text.data(), static_cast<DWORD>(text.size()), at,
                                     &written);
    }
}

void WindowsConsole::drawRuns(std::span<const ChangedRun> runs) {
    for (const ChangedRun& run : runs) {
        const int width = run.last - run.first + 1;
        cells_.resize(static_cast<std::size_t>(width));
        for (int c = run.first; c <= run.last; ++c) {
            const ShownCell& cell = display_.shown().at(run.row, c);
            CHAR_INFO& out = cells_[static_cast<std::size_t>(c - run.first)];
            out.Char.UnicodeChar = consoleCharacter(cell.character);
            out.Attributes = consoleAttribute(cell.attribute);
        }
        SMALL_RECT region{static_cast<SHORT>(origin_.X + run.first - 1),
                          static_cast<SHORT>(origin_.Y + run.row - 1),
                          static_cast<SHORT>(origin_.X + run.last - 1),
                          static_cast<SHORT>(origin_.Y + run.row - 1)};
        if (!WriteConsoleOutputW(output_, cells_.data(), {static_cast<SHORT>(width), 1}, {0, 0},
                                 &region)) {
            throw ConsoleGone;
        }
    }
}

void WindowsConsole::placeCursor(const FrameUpdate& update) {
    if (update.cursorVisible) {
        const ScreenPosition at = update.cursorAt;
        SetConsoleCursorPosition(output_, {static_cast<SHORT>(origin_.X + at.column - 1),
                                           static_cast<SHORT>(origin_.Y + at.row - 1)});
    }
    if (update.sendVisibility) {
        const CONSOLE_CURSOR_INFO info{UnderlineCursorSize, update.cursorVisible ? TRUE : FALSE};
        SetConsoleCursorInfo(output_, &info);
    }
}

// The console's own bell: BEL written with output processing on.
void WindowsConsole::soundBeeps(int beeps) {
    for (int i = 0; i < beeps; ++i) {
        DWORD written = 0;
        WriteConsoleW(output_, L"\a", 1, &written, nullptr);
    }
}

void WindowsConsole::deliver(Session& session) {
    const HANDLE handles[2] = {input_, gWake};
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_FAILED) {
        throw ConsoleGone;
    }
    for (int n = gCtrlC.exchange(0); n > 0 && !session.ended(); --n) {
        session.receiveKey(keys::CtrlC);
    }
    DWORD available = 0;
    if (!GetNumberOfConsoleInputEvents(input_, &available)) {
        throw ConsoleGone;
    }
    if (available == 0) {
        return;
    }
    records_.resize(std::min<DWORD>(available, 256));
    DWORD peeked = 0;
    if (!PeekConsoleInputW(input_, records_.data(), static_cast<DWORD>(records_.size()), &peeked)) {
        throw ConsoleGone;
    }
    // A resize ends the delivery: the next frame reads the new window and
    // shows it before the keys after the resize are taken, so that they act
    // on the screen (or are dropped at the notice) as the user sees it.
    DWORD take = peeked;
    for (DWORD i = 0; i < peeked; ++i) {
        if (records_[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
            take = i + 1;
            break;
        }
    }
    DWORD read = 0;
    if (!ReadConsoleInputW(input_, records_.data(), take, &read)) {
        throw ConsoleGone;
    }
    for (DWORD i = 0; i < read && !session.ended(); ++i) {
        const std::optional<KeyPress> press = interpretInput(records_[i]);
        for (int n = 0; press && n < press->count && !session.ended(); ++n) {
            session.receiveKey(press->key);
        }
    }
}

void waitBeforeClosing() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const std::wstring message = utf16(text(TextId::WindowsClosing));
    // Only a key pressed once the message shows closes the window.
    FlushConsoleInputBuffer(input);
    DWORD written = 0;
    WriteConsoleW(output, message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) ||
            (read == 1 && interpretInput(record).has_value())) {
            return;
        }
    }
}

}  // namespace cascadix
