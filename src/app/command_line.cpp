// The command line: no arguments runs the program; --help, --version,
// --screen and --timing print their text and end it; anything else is a
// usage error.
#include "app/command_line.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/export.h"
#include "counter/counter.h"

#ifndef CASCADIX_VERSION
#error "CASCADIX_VERSION must come from the build (the CMake project version)"
#endif

namespace cascadix {

namespace {

constexpr std::string_view Usage =
    "usage: cascadix [--help | --version]\n"
    "       cascadix --screen STEP|title [--format text|svg|html]\n"
    "       cascadix --timing [--format wavedrom|text]";

constexpr std::string_view Help =
    "usage: cascadix [--help | --version]\n"
    "       cascadix --screen STEP|title [--format text|svg|html]\n"
    "       cascadix --timing [--format wavedrom|text]\n"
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
    "Display: a UTF-8 terminal of at least 80 columns by 25 rows, local or over\n"
    "SSH, or the Windows console. A smaller one shows a notice until it is made\n"
    "large enough.\n"
    "\n"
    "Options:\n"
    "  --help          show this text and exit\n"
    "  --version       show the version and exit\n"
    "  --screen STEP   print the counter screen as it shows after STEP steps\n"
    "                  forward from the start (0 to {last step}), or the title screen for\n"
    "                  'title', and exit\n"
    "  --timing        print the whole timing diagram, Clock and FF1 to FF4 over\n"
    "                  the {steps} steps, and exit\n"
    "  --format FORMAT for --screen: text (the default, 25 lines of UTF-8), svg\n"
    "                  (a picture) or html (a <pre> for a web page); for --timing:\n"
    "                  wavedrom (the default, WaveJSON) or text\n"
    "These print to standard output and need no terminal.\n"
    "\n"
    "Exit status:\n"
    "  0    left with Esc at the title screen, the input ended, or the answer\n"
    "       printed\n"
    "  1    an internal error, or the output could not be written\n"
    "  2    standard input or output is not a terminal (on Windows, a console),\n"
    "       or a bad argument\n"
    "On a terminal also:\n"
    "  129  the terminal hung up, or SIGHUP\n"
    "  130, 131, 143  ended by SIGINT, SIGQUIT or SIGTERM (128 + the signal)\n";

// The help with the counter's numbers in their places: "{steps}" and "{last
// step}".
std::string helpText() {
    std::string text(Help);
    for (const auto& [mark, number] : {std::pair<std::string_view, int>{"{steps}", StepCount},
                                       std::pair<std::string_view, int>{"{last step}", LastStep}}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), std::to_string(number));
        }
    }
    return text;
}

CommandLineAnswer usageError(std::string_view problem) {
    CommandLineAnswer answer;
    answer.exitStatus = UsageStatus;
    answer.errors = "cascadix: ";
    answer.errors += problem;
    answer.errors += '\n';
    answer.errors += Usage;
    answer.errors += '\n';
    return answer;
}

std::string quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

// The step of --screen: digits only, 0 to the last step.
std::optional<int> stepNamed(std::string_view text) {
    int step = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, step);
    if (text.empty() || text[0] == '-' || error != std::errc{} || stop != end || step < 0 ||
        step > LastStep) {
        return std::nullopt;
    }
    return step;
}

// What the arguments of an export ask for, once each has been read.  An
// option's value is given as "--name value" or "--name=value".
struct ExportArguments {
    std::optional<std::string_view> screen;
    bool timing = false;
    std::optional<std::string_view> format;
};

CommandLineAnswer exportAnswer(const ExportArguments& request) {
    if (request.format && !request.screen && !request.timing) {
        return usageError("option '--format' needs '--screen' or '--timing'");
    }
    if (request.screen && request.timing) {
        return usageError("options '--screen' and '--timing' cannot be given together");
    }
    CommandLineAnswer answer;
    if (request.timing) {
        const auto format = timingFormatNamed(request.format.value_or("wavedrom"));
        if (!format) {
            return usageError("unknown format " + quoted(*request.format) +
                              " for '--timing' (wavedrom or text)");
        }
        answer.output = timingDiagram(*format);
        return answer;
    }
    const auto format = screenFormatNamed(request.format.value_or("text"));
    if (!format) {
        return usageError("unknown format " + quoted(*request.format) +
                          " for '--screen' (text, svg or html)");
    }
    if (*request.screen == "title") {
        answer.output = encodeScreen(titleScreen(), *format);
        return answer;
    }
    const auto step = stepNamed(*request.screen);
    if (!step) {
        return usageError("option '--screen' takes a step from 0 to " + std::to_string(LastStep) +
                          " or 'title', not " + quoted(*request.screen));
    }
    answer.output = encodeScreen(screenAfterSteps(*step), *format);
    return answer;
}

}  // namespace

std::string versionText() {
    return std::string("cascadix ") + CASCADIX_VERSION;
}

CommandLineAnswer interpretCommandLine(std::span<const std::string_view> arguments) {
    CommandLineAnswer answer;
    if (arguments.empty()) {
        answer.runProgram = true;
        return answer;
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        answer.output = helpText();
        return answer;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        answer.output = versionText() + "\n";
        return answer;
    }
    ExportArguments request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // --help and --version stand alone: name what came with them.
        if (argument == "--help" || argument == "--version") {
            return usageError("unexpected argument " + quoted(i == 0 ? arguments[1] : argument));
        }
        if (argument == "--timing") {
            if (request.timing) {
                return usageError("option '--timing' given twice");
            }
            request.timing = true;
            continue;
        }
        std::optional<std::string_view>* slot = nullptr;
        std::string_view name;
        for (const std::string_view option : {"--screen", "--format"}) {
            if (argument == option || argument.starts_with(std::string(option) + "=")) {
                name = option;
                slot = option == "--screen" ? &request.screen : &request.format;
            }
        }
        if (slot == nullptr) {
            return usageError("unexpected argument " + quoted(argument));
        }
        if (slot->has_value()) {
            return usageError("option " + quoted(name) + " given twice");
        }
        if (argument.size() > name.size()) {
            *slot = argument.substr(name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            *slot = arguments[++i];
        } else {
            return usageError("option " + quoted(name) + " needs a value");
        }
    }
    return exportAnswer(request);
}

CommandLineAnswer interpretCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    arguments.reserve(argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return interpretCommandLine(arguments);
}

}  // namespace cascadix
