// What every front end's main() does around its session: the command line
// answered before any display is looked at, and the reason a display cannot
// be used, each written to the standard streams with its exit status.
#pragma once

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace cascadix {

// Writes text to standard output or standard error, whole; false when it
// could not.  Each front end writes as its users read: on Windows a console
// window takes UTF-16, while a file or a pipe gets the bytes Linux writes.
using StreamWriter = bool (*)(std::FILE* stream, std::string_view text);

inline bool writeStream(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

// Puts `contents` in the file at `path` (UTF-8), whole or not at all: the
// file as it was stays until the new one is complete.  Nothing when it was
// written, otherwise the system's reason.
using FileReplacer = std::optional<std::string> (*)(const std::string& path,
                                                    std::string_view contents);

// How a front end answers its command line: the system its help speaks of,
// how it writes to the standard streams and to a file, and where --lang
// auto finds the user's language.
struct CommandLineSystem {
    System system = System::Posix;
    StreamWriter write = writeStream;
    FileReplacer replaceFile = nullptr;
    PreferredLanguage preferredLanguage = nullptr;
};

// Writes an answer that ends the program; its exit status.
inline int writeAnswer(const CommandLineAnswer& answer, const CommandLineSystem& with) {
    const StreamWriter write = with.write;
    if (answer.outputFile) {
        write(stderr, answer.errors);
        const auto reason = with.replaceFile != nullptr
                                ? with.replaceFile(*answer.outputFile, answer.output)
                                : std::optional<std::string>("not supported here");
        if (reason) {
            write(stderr, "cascadix: cannot write '" + *answer.outputFile + "': " + *reason + "\n");
            return 1;
        }
        return answer.exitStatus;
    }
#ifdef SIGPIPE
    // A reader that has gone away (a closed pipe) makes the write fail with
    // EPIPE, reported below, instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const bool written = write(stdout, answer.output);
    write(stderr, answer.errors);
    if (!written) {
        write(stderr, "cascadix: cannot write to standard output\n");
        return 1;
    }
    return answer.exitStatus;
}

// What main() does after its command line: end with a status, or run the
// program with the options given.
struct CommandLineOutcome {
    std::optional<int> exitStatus;  // nothing: run
    RunOptions run;
};

// --help, --version, the exports and mistakes, answered on standard output
// and standard error (an export with --output in its file) so that they
// work anywhere and never change a display's modes; the exit status, or
// the options to run with.
inline CommandLineOutcome answerCommandLine(int argc, const char* const* argv,
                                            const CommandLineSystem& with) {
    const CommandLineAnswer answer =
        interpretCommandLine(argc, argv, with.system, with.preferredLanguage);
    if (answer.runProgram) {
        return {std::nullopt, answer.run};
    }
    return {writeAnswer(answer, with), {}};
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
inline int refuseToRun(std::string_view reason, StreamWriter write = writeStream) {
    std::string line = "cascadix: ";
    line += reason;
    line += '\n';
    write(stderr, line);
    return UsageStatus;
}

}  // namespace cascadix
