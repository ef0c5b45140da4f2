// Program entry on a POSIX terminal: reads the command line, checks that it
// runs on a terminal, takes the terminal over and runs the session on it; the
// terminal is handed back on every way out.
#include <cstdlib>

#include "program_entry.h"
#include "session.h"
#include "terminal.h"

int main(int argc, char** argv) {
    using namespace cascadix;
    if (const auto status = answerCommandLine(argc, argv)) {
        return *status;
    }
    if (const auto reason = Terminal::unusableReason()) {
        return refuseToRun(*reason);
    }
    return reportingErrors([] {
        // tmux tells the programs in its panes where its server is.
        const char* tmux = std::getenv("TMUX");
        Terminal terminal(tmux != nullptr && *tmux != '\0');
        Session session;
        return terminal.run(session);
    });
}
