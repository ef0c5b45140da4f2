// Program entry: reads the command line, checks that it runs on a terminal,
// takes the terminal over, runs the session and hands the terminal back on
// every way out.
#include <cstdio>
#include <exception>

#include "command_line.h"
#include "key_source.h"
#include "program_loop.h"
#include "terminal.h"
#include "text_screen.h"

int main(int argc, char** argv) {
    using namespace cascadix;
    // --help, --version and mistakes are answered before the terminal is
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
    if (const auto reason = Terminal::unusableReason()) {
        std::fprintf(stderr, "cascadix: %.*s\n", static_cast<int>(reason->size()), reason->data());
        return 2;
    }
    try {
        Terminal terminal;
        TextScreen screen;
        const int status = ProgramLoop(screen, terminal).run();
        terminal.finish(screen);
        return status;
    } catch (const SessionEnded& ended) {
        return ended.exitStatus;  // the terminal was handed back as `terminal` went
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cascadix: %s\n", error.what());
        return 1;
    }
}
