// Program entry on the Windows console: reads the command line, checks that
// it runs on a console, takes the console over and runs the session on it;
// the console is handed back on every way out.
#include "program_entry.h"
#include "session.h"
#include "windows_console.h"

int main(int argc, char** argv) {
    using namespace cascadix;
    if (const auto status = answerCommandLine(argc, argv)) {
        return *status;
    }
    if (const auto reason = WindowsConsole::unusableReason()) {
        return refuseToRun(*reason);
    }
    bool ownWindow = false;
    const int status = reportingErrors([&ownWindow] {
        WindowsConsole console;
        ownWindow = console.ownsWindow();
        Session session;
        return console.run(session);
    });
    if (ownWindow) {
        waitBeforeClosing();
    }
    return status;
}
