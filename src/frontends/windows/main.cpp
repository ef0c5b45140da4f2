// Program entry on the Windows console: reads the command line, checks that
// it runs on a console, takes the console over and runs the session on it;
// the console is handed back on every way out.
#include <algorithm>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "frontends/common/program_entry.h"
#include "frontends/windows/output_file.h"
#include "frontends/windows/standard_streams.h"
#include "frontends/windows/user_language.h"
#include "frontends/windows/windows_console.h"

int main(int argc, char** argv) {
    using namespace cascadix;
    // "/?" is how a Windows program is asked for its help.
    std::vector<const char*> arguments(argv, argv + argc);
    std::replace_if(
        arguments.begin(), arguments.end(),
        [](const char* argument) { return std::string_view(argument) == "/?"; }, "--help");
    const CommandLineOutcome outcome = answerCommandLine(
        argc, arguments.data(),
        {System::Windows, writeStandardStream, replaceFile, userInterfaceLanguage});
    if (outcome.exitStatus) {
        return *outcome.exitStatus;
    }
    if (const auto reason = WindowsConsole::unusableReason()) {
        return refuseToRun(*reason, writeStandardStream);
    }
    bool ownWindow = false;
    const int status = reportingErrors([&ownWindow, &outcome] {
        WindowsConsole console;
        ownWindow = console.ownsWindow();
        Session session(outcome.run);
        return console.run(session);
    });
    if (ownWindow) {
        waitBeforeClosing();
    }
    return status;
}
