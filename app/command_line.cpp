// The command line: no arguments runs the program; --help and --version print
// their text and end it; anything else is a usage error.
#include "command_line.h"

#include <cstddef>
#include <vector>

#ifndef CASCADIX_VERSION
#error "CASCADIX_VERSION must come from the build (the CMake project version)"
#endif

namespace cascadix {

namespace {

// Turns the program's arguments into a CommandLineAnswer that says whether to run, what to print
// to each stream and which exit status to return. The argc/argv overload packs the arguments into
// views and hands them to the span overload, which makes the decision. Nothing here prints or
// exits; main acts on the answer.
constexpr std::string_view Usage = "usage: cascadix [--help | --version]";

// The first line repeats Usage by hand, so a change to one needs the same change in the other. The
// text ends in its own newline, unlike Usage and versionText().
constexpr std::string_view Help =
    "usage: cascadix [--help | --version]\n"
    "\n"
    "CASCADIX shows how a four-bit binary ripple up counter, built from four JK\n"
    "flip-flops, counts: one quarter clock period at a time, forward and back.\n"
    "The screen holds the circuit with the level of every signal, a timing\n"
    "diagram revealed as you step, the counter value in binary, hexadecimal and\n"
    "decimal, and the number of clock pulses so far.\n"
    "\n"
    "Keys on the title screen:\n"
    "  Esc                      leave the program\n"
    "  any other key            go on to the counter\n"
    "Keys on the counter screen:\n"
    "  Space or Right arrow     one step forward\n"
    "  Backspace or Left arrow  one step back\n"
    "  Esc                      back to the title screen\n"
    "  any other key            a beep, nothing else\n"
    "Ctrl+C is an ordinary key here; press Esc twice to leave.\n"
    "\n"
    "Terminal: a UTF-8 terminal of at least 80 columns by 25 rows, local or over\n"
    "SSH. A smaller one shows a notice until it is made large enough.\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0    left with Esc at the title screen, or the input ended\n"
    "  1    an internal error\n"
    "  2    standard input or output is not a terminal, or a bad argument\n"
    "  129  the terminal hung up, or SIGHUP\n"
    "  130, 131, 143  ended by SIGINT, SIGQUIT or SIGTERM (128 + the signal)\n";

}  // namespace

std::string_view usageLine() {
    return Usage;
}

std::string_view helpText() {
    return Help;
}

std::string versionText() {
    // The std::string on the left is what makes + join text, as two string literals cannot be
    // added.
    return std::string("cascadix ") + CASCADIX_VERSION;
}

CommandLineAnswer interpretCommandLine(std::span<const std::string_view> arguments) {
    CommandLineAnswer answer;
    if (arguments.empty()) {
        answer.runProgram = true;
        return answer;
    }
    // An option counts only when it stands alone; "--help extra" falls through to the usage error.
    if (arguments.size() == 1 && arguments[0] == "--help") {
        answer.output = Help;
        return answer;
    }
    // Both lone-option returns must stay ahead of the code below: once they are passed, a leading
    // option is sure to have a second argument, so arguments[1] exists. For "--help --version" the
    // message names --version; for "x --help" it names x.
    if (arguments.size() == 1 && arguments[0] == "--version") {
        answer.output = versionText() + "\n";
        return answer;
    }
    // Name the first argument that is not understood: a lone option, or
    // whatever follows one.
    const std::string_view wrong =
        arguments[0] == "--help" || arguments[0] == "--version" ? arguments[1] : arguments[0];
    answer.exitStatus = UsageStatus;
    answer.errors = "cascadix: unexpected argument '";
    answer.errors += wrong;
    answer.errors += "'\n";
    answer.errors += Usage;
    answer.errors += '\n';
    return answer;
}

CommandLineAnswer interpretCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    // With argc 0, argc - 1 would be -1 and turn into a huge size, so the subtraction is made only
    // above 1.
    arguments.reserve(argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    // Starts at 1 because argv[0] holds the program name. The views point into argv's strings and
    // copy nothing.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return interpretCommandLine(arguments);
}

}  // namespace cascadix
