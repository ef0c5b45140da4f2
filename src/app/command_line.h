// The command line: without arguments, or with --predict and --start, the
// program runs on the terminal; --help, --version and the exports (--screen,
// --timing, --table) give their answer and end the process before the
// terminal is touched.  --lang chooses the language of all of them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/run_options.h"
#include "texts/texts.h"

namespace cascadix {

// What the command line asks for, with the text to print and where.
struct CommandLineAnswer {
    bool runProgram = false;  // no arguments: take the terminal over
    int exitStatus = 0;       // when not running: the status to end with
    RunOptions run;           // when running: how
    std::string output;       // for standard output, or for the output file
    std::string errors;       // for standard error
    // --output: the file that gets `output` in place of standard output.
    std::optional<std::string> outputFile;
};

// The system the program runs on, for what its help says of its exits.
enum class System { Posix, Windows };

// Exit status for a command line that is not understood.
inline constexpr int UsageStatus = 2;

// "cascadix <version>", without a line end.
std::string versionText();

// The language the user prefers, as the system says it, for --lang auto.
using PreferredLanguage = Language (*)();

// Reads the arguments after the program name.  --lang, which goes with any
// of the others, sets the language of the screens and texts before any
// answer is written (see setLanguage); without it the language is left as
// it is and nothing of the system's preference is read.
CommandLineAnswer interpretCommandLine(std::span<const std::string_view> arguments,
                                       System system = System::Posix,
                                       PreferredLanguage preferred = nullptr);
// The same, from main()'s own argc and argv.
CommandLineAnswer interpretCommandLine(int argc, const char* const* argv,
                                       System system = System::Posix,
                                       PreferredLanguage preferred = nullptr);

}  // namespace cascadix
