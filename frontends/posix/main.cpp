// Program entry on a POSIX terminal: reads the command line, checks that it
// runs on a terminal, takes the terminal over and runs the session on it; the
// terminal is handed back on every way out.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "command_line.h"
#include "session.h"
#include "terminal.h"

int main(int argc, char** argv) {
    using namespace cascadix;
    // --help, --version, the exports and mistakes are answered before the
    // terminal is looked at, so they work anywhere and never change its modes.
    if (const CommandLineAnswer answer = interpretCommandLine(argc, argv); !answer.runProgram) {
        // A reader that has gone away (a closed pipe) makes the write fail
        // with EPIPE, reported below, instead of killing the process.
        std::signal(SIGPIPE, SIG_IGN);
        const bool written = std::fwrite(answer.output.data(), 1, answer.output.size(), stdout) ==
                                 answer.output.size() &&
                             std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
        std::fputs(answer.errors.c_str(), stderr);
        if (!written) {
            std::fputs("cascadix: cannot write to standard output\n", stderr);
            return 1;
        }
        return answer.exitStatus;
    }
    if (const auto reason = Terminal::unusableReason()) {
        std::fprintf(stderr, "cascadix: %.*s\n", static_cast<int>(reason->size()), reason->data());
        return UsageStatus;
    }
    try {
        // tmux tells the programs in its panes where its server is.
        const char* tmux = std::getenv("TMUX");
        Terminal terminal(tmux != nullptr && *tmux != '\0');
        Session session;
        return terminal.run(session);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cascadix: %s\n", error.what());
        return 1;
    }
}
