// Program entry on a POSIX terminal: reads the command line, checks that it
// runs on a terminal, takes the terminal over and runs the session on it; the
// terminal is handed back on every way out.
#include <cstdlib>

#include "app/session.h"
#include "frontends/common/program_entry.h"
#include "frontends/posix/output_file.h"
#include "frontends/posix/terminal.h"
#include "frontends/posix/terminal_abilities.h"

namespace {

// The variable is set, and not to an empty value.
bool environmentHas(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// The language of the user's environment, as gettext finds it.
cascadix::Language environmentLanguage() {
    return cascadix::languageOfEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace cascadix;
    const CommandLineOutcome outcome = answerCommandLine(
        argc, argv, {System::Posix, writeStream, replaceFile, environmentLanguage});
    if (outcome.exitStatus) {
        return *outcome.exitStatus;
    }
    if (const auto reason = Terminal::unusableReason()) {
        return refuseToRun(*reason);
    }
    return reportingErrors([&outcome] {
        // tmux tells the programs in its panes where its server is.  Konsole
        // names its version (older ones only their D-Bus session): it takes
        // a request to grow for its text area but keeps its window as it
        // is, so the grown screen's first row would be out of sight.  Where
        // its variables do not come along (ssh, sudo), the terminal's own
        // answers tell the same after the request (Terminal::judgeGrowth).
        const bool insideTmux = environmentHas("TMUX");
        const bool konsole =
            environmentHas("KONSOLE_VERSION") || environmentHas("KONSOLE_DBUS_SESSION");
        Terminal terminal(insideTmux, !konsole, terminalAbilities(std::getenv("TERM")));
        Session session(outcome.run);
        return terminal.run(session);
    });
}
