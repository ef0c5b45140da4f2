// The command line: without arguments the program runs on the terminal;
// --help, --version, --screen and --timing print their answer and end the
// process before the terminal is touched.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cascadix {

// What the command line asks for, with the text to print and where.
struct CommandLineAnswer {
    bool runProgram = false;  // no arguments: take the terminal over
    int exitStatus = 0;       // when not running: the status to end with
    std::string output;       // for standard output
    std::string errors;       // for standard error
};

// Exit status for a command line that is not understood.
inline constexpr int UsageStatus = 2;

// "cascadix <version>", without a line end.
std::string versionText();

// Reads the arguments after the program name.
CommandLineAnswer interpretCommandLine(std::span<const std::string_view> arguments);
// The same, from main()'s own argc and argv.
CommandLineAnswer interpretCommandLine(int argc, const char* const* argv);

}  // namespace cascadix
