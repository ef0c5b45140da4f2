// For the tests on a console: its screen buffers read back cell by cell as
// screen models, key records typed into its input, a thread of the test's
// own for the user at the console, and the host's paths as wine names them.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/text_screen.h"

namespace cascadix::console_reading {

// A path of the host as a Windows program under wine names it: drive Z: is
// the root.
std::wstring windowsPath(const char* hostPath);

// The screen buffer the console shows, opened anew: CONOUT$ is whichever
// buffer is active when it is opened.
class ActiveBuffer {
  public:
    ActiveBuffer();
    ~ActiveBuffer();
    ActiveBuffer(const ActiveBuffer&) = delete;
    ActiveBuffer& operator=(const ActiveBuffer&) = delete;
    HANDLE handle() const { return handle_; }
    CONSOLE_SCREEN_BUFFER_INFO info() const;
    DWORD mode() const;

  private:
    HANDLE handle_;
};

// The 80x25 cells at the top left of `buffer`'s window as a screen model,
// with the cursor where it is in that window.
TextScreen readWindow(HANDLE buffer);

// The same for the buffer the console shows.
TextScreen shownWindow();

// The characters of one row of `buffer`, counted from 0, trailing blanks
// dropped.
std::wstring rowText(HANDLE buffer, SHORT row);

// A golden screen of testing/golden/ as a console shows it (a Hidden cell is
// a blank in Normal), in the golden-file form.
std::string goldenAsShown(const char* name);

// A key record as a console gives it.
INPUT_RECORD key(WORD virtualKey, wchar_t typed, BOOL down = TRUE);

// Writes the records into the console's input; false when it cannot.
bool type(HANDLE input, const std::vector<INPUT_RECORD>& records);

// Polls `ready` every 10 ms for up to `milliseconds`.
bool waitUntil(const std::function<bool()>& ready, int milliseconds = 5000);

// The user at the console, on a thread of its own through the Windows API:
// the program is built with the win32 thread model, which has no std::thread.
class UserThread {
  public:
    explicit UserThread(std::function<void()> body);
    ~UserThread() { join(); }
    UserThread(const UserThread&) = delete;
    UserThread& operator=(const UserThread&) = delete;
    void join();

  private:
    static DWORD WINAPI start(void* self);
    std::function<void()> body_;
    HANDLE handle_;
};

}  // namespace cascadix::console_reading
