// Program entry on the Windows console: reads the command line, checks that
// it runs on a console, takes the console over and runs the session on it;
// the console is handed back on every way out.
#include <cstdio>
#include <exception>

#include "command_line.h"
#include "session.h"
#include "windows_console.h"

int main(int argc, char** argv) {
    using namespace cascadix;
    // --help, --version and mistakes are answered before the console is
    // looked at, so they work anywhere and never change its modes.
    if (const CommandLineAnswer answer = interpretCommandLine(argc, argv); !answer.runProgram) {
        std::fputs(answer.output.c_str(), stdout);
        std::fputs(answer.errors.c_str(), stderr);
        if (std::fflush(stdout) != 0) {
            std::fputs("cascadix: cannot write to standard output\n", stderr);
            return 1;
        }
        return answer.exitStatus;
    }
    if (const auto reason = WindowsConsole::unusableReason()) {
        std::fprintf(stderr, "cascadix: %.*s\n", static_cast<int>(reason->size()), reason->data());
        return UsageStatus;
    }
    int status = 0;
    bool ownWindow = false;
    try {
        WindowsConsole console;
        ownWindow = console.ownsWindow();
        Session session;
        status = console.run(session);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cascadix: %s\n", error.what());
        status = 1;
    }
    if (ownWindow) {
        waitBeforeClosing();
    }
    return status;
}
