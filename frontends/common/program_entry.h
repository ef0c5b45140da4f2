// What every front end's main() does around its session: the command line
// answered before any display is looked at, and the reason a display cannot
// be used, each written to the standard streams with its exit status.
#pragma once

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "command_line.h"

namespace cascadix {

// --help, --version, the exports and mistakes, answered on standard output
// and standard error so that they work anywhere and never change a display's
// modes; the exit status, or nothing when the program is to run.
inline std::optional<int> answerCommandLine(int argc, const char* const* argv) {
    const CommandLineAnswer answer = interpretCommandLine(argc, argv);
    if (answer.runProgram) {
        return std::nullopt;
    }
#ifdef SIGPIPE
    // A reader that has gone away (a closed pipe) makes the write fail with
    // EPIPE, reported below, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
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

// An error the program did not expect, reported after the display was
// handed back.
inline constexpr int InternalErrorStatus = 1;

// Runs a front end's session, `body`; an exception that escapes it is said
// on standard error and ends the program with InternalErrorStatus.
template <class Body>
int reportingErrors(Body&& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cascadix: %s\n", error.what());
        return InternalErrorStatus;
    }
}

// The program cannot run here: says why, on standard error.
inline int refuseToRun(std::string_view reason) {
    std::fprintf(stderr, "cascadix: %.*s\n", static_cast<int>(reason.size()), reason.data());
    return UsageStatus;
}

}  // namespace cascadix
