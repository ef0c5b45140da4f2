// The command line: no arguments, or only the run options, runs the
// program; --help, --version and the exports give their text and end it;
// anything else is a usage error.
#include "app/command_line.h"

#include <array>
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
    "usage: cascadix [--lang LANG] [--help | --version]\n"
    "       cascadix [--predict] [--start STEP]\n"
    "       cascadix --screen STEP|title [--format text|svg|html]\n"
    "                [--palette dark|light] [--output FILE]\n"
    "       cascadix --timing [--format wavedrom|text|vcd] [--output FILE]\n"
    "       cascadix --table [--output FILE]";

constexpr std::string_view About =
    "\n"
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
    "  -h, --help      show this text and exit\n"
    "  -V, --version   show the version and exit\n"
    "  --lang LANG     the language of the screens, the exports and this help,\n"
    "                  with any other option: en (English, the default), de, es,\n"
    "                  fr or it; or auto, the user's language as the system gives\n"
    "{where}"
    "                  English where there is no translation\n"
    "  --predict       on the counter screen, ask before each step what the\n"
    "                  readout will show; a hexadecimal digit answers and steps\n"
    "  --start STEP    open the counter screen at STEP (0 to {last step}) instead of\n"
    "                  the title screen\n"
    "  --screen STEP   print the counter screen as it shows after STEP steps\n"
    "                  forward from the start (0 to {last step}), or the title screen for\n"
    "                  'title', and exit\n"
    "  --timing        print the whole timing diagram, Clock and FF1 to FF4 over\n"
    "                  the {steps} steps, and exit\n"
    "  --table         print every step as a row of a CSV table: the levels of\n"
    "                  the clock and Q1 to Q4, the readout, the clock count and\n"
    "                  whether the readout is a momentary value, and exit\n"
    "  --format FORMAT for --screen: text (the default, 25 lines of UTF-8), svg\n"
    "                  (a picture) or html (a <pre> for a web page); for --timing:\n"
    "                  wavedrom (the default, WaveJSON), text, or vcd (a value\n"
    "                  change dump, one time unit to a step, a quarter of the\n"
    "                  clock period)\n"
    "  --palette NAME  for --screen's svg and html: dark (the default, the\n"
    "                  screen's colours) or light (black on white, for paper)\n"
    "  --output FILE   write the screen, diagram or table to FILE, whole or not\n"
    "                  at all, instead of standard output\n"
    "The options from --screen on print to standard output, or to FILE, and need\n"
    "no terminal.\n"
    "\n"
    "Exit status:\n"
    "  0    left with Esc at the title screen, the input ended, or the answer\n"
    "       printed\n";

// Where --lang auto finds the user's language, on each system.
constexpr std::string_view PosixLanguageSource =
    "                  it (the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG set);\n";
constexpr std::string_view WindowsLanguageSource =
    "                  it (the first translated of the user's display languages);\n";

// What ends the program with which status, on each system.
constexpr std::string_view PosixExits =
    "  1    an internal error, or the output could not be written\n"
    "  2    standard input or output is not a terminal (on Windows, a console),\n"
    "       or a bad argument\n"
    "On a terminal also:\n"
    "  129  the terminal hung up, or SIGHUP\n"
    "  130, 131, 143  ended by SIGINT, SIGQUIT or SIGTERM (128 + the signal)\n";

constexpr std::string_view WindowsExits =
    "  1    an internal error, or the output could not be written\n"
    "  2    standard input or output is not a console, or a bad argument\n"
    "On a console also:\n"
    "  129  the console went away: its input or output failed\n"
    "Ctrl+Break does nothing. Closing the console window, signing out or\n"
    "shutting down ends the program as Windows ends any console program, with\n"
    "status 0xC000013A.\n";

// The help with the counter's numbers in their places: "{steps}" and "{last
// step}".
std::string helpText(System system) {
    std::string text(Usage);
    text += About;
    text += system == System::Windows ? WindowsExits : PosixExits;
    const std::string_view where = "{where}";
    text.replace(text.find(where), where.size(),
                 system == System::Windows ? WindowsLanguageSource : PosixLanguageSource);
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

std::string together(std::string_view first, std::string_view second) {
    return "options " + quoted(first) + " and " + quoted(second) + " cannot be given together";
}

// A step of --screen or --start: digits only, 0 to the last step.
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

// What the arguments ask for, once each has been read.  An option's value
// is given as "--name value" or "--name=value".
struct Request {
    std::optional<std::string_view> screen;
    bool timing = false;
    bool table = false;
    std::optional<std::string_view> format;
    std::optional<std::string_view> palette;
    std::optional<std::string_view> output;
    bool predict = false;
    std::optional<std::string_view> start;
};

// The options that take no value, and where each is kept.
struct Flag {
    std::string_view name;
    bool Request::*slot;
};
constexpr std::array<Flag, 3> Flags{{
    {"--timing", &Request::timing},
    {"--table", &Request::table},
    {"--predict", &Request::predict},
}};

// The options that take a value.
struct Valued {
    std::string_view name;
    std::optional<std::string_view> Request::*slot;
};
constexpr std::array<Valued, 5> ValuedOptions{{
    {"--screen", &Request::screen},
    {"--format", &Request::format},
    {"--palette", &Request::palette},
    {"--output", &Request::output},
    {"--start", &Request::start},
}};

// The first export asked for, or nothing.
std::optional<std::string_view> exportNamed(const Request& request) {
    if (request.screen) {
        return "--screen";
    }
    if (request.timing) {
        return "--timing";
    }
    if (request.table) {
        return "--table";
    }
    return std::nullopt;
}

// The program is to run, with the options given.
CommandLineAnswer runAnswer(const Request& request) {
    const std::string_view option = request.predict ? "--predict" : "--start";
    for (const auto& [given, name] : {std::pair{request.palette.has_value(), "--palette"},
                                      std::pair{request.output.has_value(), "--output"}}) {
        if (given) {
            return usageError(together(option, name));
        }
    }
    CommandLineAnswer answer;
    answer.runProgram = true;
    answer.run.predict = request.predict;
    if (request.start) {
        const auto step = stepNamed(*request.start);
        if (!step) {
            return usageError("option '--start' takes a step from 0 to " +
                              std::to_string(LastStep) + ", not " + quoted(*request.start));
        }
        answer.run.startStep = *step;
    }
    return answer;
}

CommandLineAnswer exportAnswer(const Request& request) {
    const auto named = exportNamed(request);
    if (request.format && !request.screen && !request.timing && !request.table) {
        return usageError("option '--format' needs '--screen' or '--timing'");
    }
    if (request.screen && request.timing) {
        return usageError(together("--screen", "--timing"));
    }
    if (request.table && (request.screen || request.timing)) {
        return usageError(together(*named, "--table"));
    }
    if (request.predict || request.start) {
        if (named) {
            return usageError(together(request.predict ? "--predict" : "--start", *named));
        }
        return runAnswer(request);
    }
    if (request.table && request.format) {
        return usageError("option '--table' takes no '--format': it writes CSV");
    }
    if (request.palette && !request.screen) {
        return usageError("option '--palette' needs '--screen'");
    }
    if (request.output && !named) {
        return usageError("option '--output' needs '--screen', '--timing' or '--table'");
    }
    if (request.output && request.output->empty()) {
        return usageError("option '--output' needs a file name");
    }
    CommandLineAnswer answer;
    if (request.output) {
        answer.outputFile = std::string(*request.output);
    }
    if (request.table) {
        answer.output = stepTableCsv();
        return answer;
    }
    if (request.timing) {
        const auto format = timingFormatNamed(request.format.value_or("wavedrom"));
        if (!format) {
            return usageError("unknown format " + quoted(*request.format) +
                              " for '--timing' (wavedrom, text or vcd)");
        }
        answer.output = timingDiagram(*format);
        return answer;
    }
    const auto format = screenFormatNamed(request.format.value_or("text"));
    if (!format) {
        return usageError("unknown format " + quoted(*request.format) +
                          " for '--screen' (text, svg or html)");
    }
    const auto palette = paletteNamed(request.palette.value_or("dark"));
    if (!palette) {
        return usageError("unknown palette " + quoted(*request.palette) +
                          " for '--palette' (dark or light)");
    }
    if (request.palette && *format == ScreenFormat::Text) {
        return usageError("option '--palette' needs '--format svg' or '--format html'");
    }
    if (*request.screen == "title") {
        answer.output = encodeScreen(titleScreen(), *format, *palette);
        return answer;
    }
    const auto step = stepNamed(*request.screen);
    if (!step) {
        return usageError("option '--screen' takes a step from 0 to " + std::to_string(LastStep) +
                          " or 'title', not " + quoted(*request.screen));
    }
    answer.output = encodeScreen(screenAfterSteps(*step), *format, *palette);
    return answer;
}

constexpr std::string_view LangOption = "--lang";

// "en, de, es, fr, it or auto": what --lang takes.
std::string languageList() {
    std::string list;
    for (const LanguageName& name : Languages) {
        list += name.code;
        list += ", ";
    }
    return list.substr(0, list.size() - 2) + " or auto";
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

bool isVersion(std::string_view argument) {
    return argument == "--version" || argument == "-V";
}

}  // namespace

std::string versionText() {
    return std::string("cascadix ") + CASCADIX_VERSION;
}

CommandLineAnswer interpretCommandLine(std::span<const std::string_view> given, System system,
                                       PreferredLanguage preferred) {
    // --lang first, wherever it stands: the answers to the rest are in it.
    std::vector<std::string_view> arguments;
    std::optional<std::string_view> lang;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string_view argument = given[i];
        if (argument != LangOption && !argument.starts_with(std::string(LangOption) + "=")) {
            arguments.push_back(argument);
            continue;
        }
        if (lang) {
            return usageError("option '--lang' given twice");
        }
        if (argument.size() > LangOption.size()) {
            lang = argument.substr(LangOption.size() + 1);
        } else if (i + 1 < given.size()) {
            lang = given[++i];
        } else {
            return usageError("option '--lang' needs a value");
        }
    }
    if (lang) {
        const auto language =
            *lang == "auto"
                ? std::optional<Language>(preferred != nullptr ? preferred() : Language::English)
                : languageNamed(*lang);
        if (!language) {
            return usageError("option '--lang' takes " + languageList() + ", not " + quoted(*lang));
        }
        setLanguage(*language);
    }
    CommandLineAnswer answer;
    if (arguments.empty()) {
        answer.runProgram = true;
        return answer;
    }
    if (arguments.size() == 1 && isHelp(arguments[0])) {
        answer.output = helpText(system);
        return answer;
    }
    if (arguments.size() == 1 && isVersion(arguments[0])) {
        answer.output = versionText() + "\n";
        return answer;
    }
    Request request;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // --help and --version stand alone: name what came with them.
        if (isHelp(argument) || isVersion(argument)) {
            return usageError("unexpected argument " + quoted(i == 0 ? arguments[1] : argument));
        }
        const Flag* flag = nullptr;
        for (const Flag& candidate : Flags) {
            flag = argument == candidate.name ? &candidate : flag;
        }
        if (flag != nullptr) {
            if (request.*(flag->slot)) {
                return usageError("option " + quoted(flag->name) + " given twice");
            }
            request.*(flag->slot) = true;
            continue;
        }
        const Valued* option = nullptr;
        for (const Valued& candidate : ValuedOptions) {
            if (argument == candidate.name ||
                argument.starts_with(std::string(candidate.name) + "=")) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            return usageError("unexpected argument " + quoted(argument));
        }
        std::optional<std::string_view>& slot = request.*(option->slot);
        if (slot.has_value()) {
            return usageError("option " + quoted(option->name) + " given twice");
        }
        if (argument.size() > option->name.size()) {
            slot = argument.substr(option->name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            slot = arguments[++i];
        } else {
            return usageError("option " + quoted(option->name) + " needs a value");
        }
    }
    return exportAnswer(request);
}

CommandLineAnswer interpretCommandLine(int argc, const char* const* argv, System system,
                                       PreferredLanguage preferred) {
    std::vector<std::string_view> arguments;
    arguments.reserve(argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return interpretCommandLine(arguments, system, preferred);
}

}  // namespace cascadix
