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

// Has no line end of its own: helpText follows it with a blank line and usageError adds one
// newline. It is a plain literal that does not go through text(), so --lang leaves it as it is.
constexpr std::string_view Usage =
    "usage: cascadix [--lang LANG] [--help | --version]\n"
    "       cascadix [--predict] [--start STEP]\n"
    "       cascadix --screen STEP|title [--format text|svg|html]\n"
    "                [--palette dark|light] [--output FILE]\n"
    "       cascadix --timing [--format wavedrom|text|vcd] [--output FILE]\n"
    "       cascadix --table [--output FILE]";

// The help with the counter's numbers in their places: "{steps}" and "{last
// step}".
std::string helpText(System system) {
    // The local string hides the function text(), hence the cascadix:: qualification on the calls
    // below. The parts are joined first and the marks filled in last, so a mark may stand in
    // whichever part a translation puts it.
    const bool windows = system == System::Windows;
    std::string text(Usage);
    for (const TextId part :
         {TextId::HelpDescription, TextId::HelpKeys, TextId::HelpDisplay, TextId::HelpOptions}) {
        text += "\n\n";
        text += cascadix::text(part);
        text.pop_back();  // each ends with its line end; a blank line between them
    }
    text += "\n\n";
    text += cascadix::text(TextId::HelpExitStatus);
    text += cascadix::text(windows ? TextId::HelpExitsWindows : TextId::HelpExitsPosix);
    const std::string_view where = "{where}";
    // The assembled help must contain "{where}" in every language: if find() returned npos,
    // replace() would throw std::out_of_range. One occurrence is replaced.
    text.replace(text.find(where), where.size(),
                 cascadix::text(windows ? TextId::HelpLanguageWindows : TextId::HelpLanguagePosix));
    for (const auto& [mark, number] : {std::pair<std::string_view, int>{"{steps}", StepCount},
                                       std::pair<std::string_view, int>{"{last step}", LastStep}}) {
        // Searching again from the start after each replacement handles a mark that occurs several
        // times or not at all. It ends because the digits put in never form a new mark.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), std::to_string(number));
        }
    }
    return text;
}

// Callers return this answer at once, so the first problem found is the one reported. runProgram
// and output keep their defaults, and the message goes to errors, followed by the whole usage.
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
    // from_chars takes no leading space or plus sign but does take a minus, so "-0" would pass as
    // 0 without the test for '-'. "12x" stops before the end and is refused, a number too large
    // for int comes back as an error, and "007" is step 7.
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
    // The optional keeps "not given" apart from "given but empty": "--output=" sets output to an
    // empty view. The views point into the caller's arguments, so a Request must not outlive them.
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
    // A pointer to member lets the parsing loop set the right field without a branch per option. A
    // new flag needs a field, a row in Flags and its rules in exportAnswer.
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
    // The order matters for messages: with --screen and --table both given the name is "--screen",
    // which exportAnswer relies on when it pairs the result with "--table".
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
    // Reached with --predict, --start or both; with both, a conflict is reported under
    // "--predict". A --format has already been refused by exportAnswer, so palette and output are
    // what is left to reject.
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

// Checks which options may go together, then builds the export or hands over to runAnswer. The
// checks run in a fixed order and the first that fails decides the message: "--predict --format
// svg" is told that --format needs an export, not that the two conflict.
CommandLineAnswer exportAnswer(const Request& request) {
    const auto named = exportNamed(request);
    if (request.format && !request.screen && !request.timing && !request.table) {
        return usageError("option '--format' needs '--screen' or '--timing'");
    }
    if (request.screen && request.timing) {
        return usageError(together("--screen", "--timing"));
    }
    // named has a value here and cannot be "--table", since exportNamed tries the other two first.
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
    // An export has certainly been asked for by now. At least one option was read, the run options
    // have returned, and a lone --format, --palette or --output was refused above.
    CommandLineAnswer answer;
    if (request.output) {
        answer.outputFile = std::string(*request.output);
    }
    if (request.table) {
        answer.output = stepTableCsv();
        return answer;
    }
    if (request.timing) {
        // The default must be a name that timingFormatNamed knows, because the error below
        // dereferences request.format, which is empty when the default was used. The same holds
        // for the format and palette defaults of --screen.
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
    // Text is also the default format, so "--screen 3 --palette light" is refused even though no
    // format was named. An unknown palette is reported before this.
    if (request.palette && *format == ScreenFormat::Text) {
        return usageError("option '--palette' needs '--format svg' or '--format html'");
    }
    // --timing and --table have returned, so screen is set and can be dereferenced.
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
    // Cuts the ", " left after the last code: "en, de, " becomes "en, de or auto".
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

// Works in two passes: the first takes out --lang and sets the language, the second reads what
// remains into a Request, which exportAnswer judges. The language set here stays in force after
// the return, even if a later argument is refused.
CommandLineAnswer interpretCommandLine(std::span<const std::string_view> given, System system,
                                       PreferredLanguage preferred) {
    // --lang first, wherever it stands: the answers to the rest are in it.
    std::vector<std::string_view> arguments;
    std::optional<std::string_view> lang;
    for (std::size_t i = 0; i < given.size(); ++i) {
        const std::string_view argument = given[i];
        // The "=" keeps a longer word such as "--language" from matching; it stays in the list and
        // is refused later as unexpected.
        if (argument != LangOption && !argument.starts_with(std::string(LangOption) + "=")) {
            arguments.push_back(argument);
            continue;
        }
        if (lang) {
            return usageError("option '--lang' given twice");
        }
        // An argument longer than the name must be the "=" form: "--lang=de" has 9 characters
        // against 6, and substr(7) gives "de".
        if (argument.size() > LangOption.size()) {
            lang = argument.substr(LangOption.size() + 1);
        } else if (i + 1 < given.size()) {
            lang = given[++i];
        } else {
            return usageError("option '--lang' needs a value");
        }
    }
    if (lang) {
        // preferred is called for "auto" alone and may be null, which means English.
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
    // Tests what is left without --lang, so "--lang de" by itself still runs the program.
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
            // A lone --help or --version has returned above, so arguments[1] exists. "--help
            // --table" names '--table', and "--table --help" names '--help'.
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
        // Tests presence, not content, so a second --output is refused even if the first was
        // "--output=".
        if (slot.has_value()) {
            return usageError("option " + quoted(option->name) + " given twice");
        }
        if (argument.size() > option->name.size()) {
            slot = argument.substr(option->name.size() + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like: "--screen --timing" makes
            // "--timing" the screen, which stepNamed then refuses.
            slot = arguments[++i];
        } else {
            return usageError("option " + quoted(option->name) + " needs a value");
        }
    }
    // Combinations are judged after everything is read, so the order of the options does not
    // change which ones are allowed together.
    return exportAnswer(request);
}

CommandLineAnswer interpretCommandLine(int argc, const char* const* argv, System system,
                                       PreferredLanguage preferred) {
    std::vector<std::string_view> arguments;
    // argc can be 0, and argc - 1 cast to std::size_t would then be a huge number. The loop starts
    // at 1 to skip the program name.
    arguments.reserve(argc > 1 ? static_cast<std::size_t>(argc - 1) : 0);
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return interpretCommandLine(arguments, system, preferred);
}

}  // namespace cascadix
