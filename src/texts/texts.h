// The texts of the screens in every language there is: each text by its
// name, its English as the program shows it by default, and the rule its
// translations must keep to fit the cells the English takes.  The
// translations come from the PO files of po/, turned into tables at build
// time (tools/po-to-cpp); a translation that breaks its text's rule stops
// the build, naming the file and the text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "screen/cp437.h"

namespace cascadix {

// The languages, English first: the default, and what every text falls back
// to where a translation has none.
enum class Language : std::uint8_t { English, German, Spanish, French, Italian };

struct LanguageName {
    Language language;
    std::string_view code;    // as --lang, #lang= and the PO file name give it
    std::string_view native;  // as the language names itself, for a menu
};
inline constexpr std::array<LanguageName, 5> Languages{{
    {Language::English, "en", "English"},
    {Language::German, "de", "Deutsch"},
    {Language::Spanish, "es", "Español"},
    {Language::French, "fr", "Français"},
    {Language::Italian, "it", "Italiano"},
}};
inline constexpr std::size_t LanguageCount = Languages.size();

constexpr std::optional<Language> languageNamed(std::string_view code) {
    for (const LanguageName& name : Languages) {
        if (name.code == code) {
            return name.language;
        }
    }
    return std::nullopt;
}
constexpr const LanguageName& nameOf(Language language) {
    return Languages[static_cast<std::size_t>(language)];
}

// The language a locale name or a language tag names, when there is a
// translation for it: "de", "de_DE.UTF-8", "de_AT@euro", "de-DE" are German;
// "C", "POSIX", "pt_BR" and "" are none.
constexpr std::optional<Language> languageOfLocale(std::string_view locale) {
    const std::size_t end = locale.find_first_of("_-.@");
    return languageNamed(locale.substr(0, end == std::string_view::npos ? locale.size() : end));
}

// The language the user prefers, as gettext finds it: the first of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG that is set and not empty (LANGUAGE a list of
// languages by colons, the first that has a translation); English when that
// one names no language there is a translation for.  `variable` gives an
// environment variable's value, or null when it is not set.
template <class Variable>
constexpr Language languageOfEnvironment(Variable&& variable) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value == nullptr || *value == '\0') {
            continue;
        }
        std::string_view list(value);
        if (std::string_view(name) != "LANGUAGE") {
            return languageOfLocale(list).value_or(Language::English);
        }
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            if (const auto language = languageOfLocale(list.substr(0, colon))) {
                return *language;
            }
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
        return Language::English;
    }
    return Language::English;
}

// The texts, in the order of the table below.
enum class TextId : std::uint8_t {
    TitleSubtitle,
    TitleTelephone,
    TitlePrompt,
    HelpLine,
    BinaryLabel,
    HexadecimalLabel,
    DecimalLabel,
    ClockLabel,
    PredictQuestion,
    PredictRight,
    PredictWrong,
    PredictRightRipple,
    PredictWrongRipple,
    PredictTally,
    LevelHigh,
    LevelLow,
    LevelRising,
    LevelFalling,
    TableHeader,
    TableYes,
    TableNo,
    SpokenStep,
    SpokenNoPulse,
    SpokenOnePulse,
    SpokenPulses,
    SpokenCounter,
    SpokenRipple,
    NoticeTerminalTooSmall,
    NoticeWindowTooSmall,
    NoticeSizes,
    NoticeEnlarge,
    NoticeMoreRows,
    NoticeMoreColumns,
    NoticeOneRow,
    NoticeRows,
    NoticeOneColumn,
    NoticeColumns,
    NoticeTmuxStatus,
    NoticeTmuxStatusOff,
    WindowsClosing,
    HelpDescription,
    HelpKeys,
    HelpDisplay,
    HelpOptions,
    HelpLanguagePosix,
    HelpLanguageWindows,
    HelpExitStatus,
    HelpExitsPosix,
    HelpExitsWindows,
    PageTitle,
    PageScreen,
    PageBeep,
    PageGuesses,
    PageGuess,
    PageKeys,
    PageBackup,
    PageBackupTitle,
    PageBackupStep,
    PageProceed,
    PageProceedLabel,
    PageEscape,
    PageEscapeLabel,
    PageStartAgain,
    PageStartAgainLabel,
    PageScreenGroup,
    PageSavePicture,
    PageSavePictureLabel,
    PageCopyText,
    PageCopyTextLabel,
    PageClassGroup,
    PagePredict,
    PagePredictLabel,
    PageMore,
    PageMoreLabel,
    PageCopyLink,
    PageCopyLinkLabel,
    PageTable,
    PageTableLabel,
    PageTiming,
    PageTimingLabel,
    PageLight,
    PageLightLabel,
    PageLanguage,
    PageAutomatic,
    PageTitleScreen,
    PageEndedSpoken,
    PageEndedNotice,
    PageTurn,
    PageHintFullScreen,
    PageHintTouch,
    PageHintWindow,
    PageCopied,
    PageNotCopied,
    PageTextCopied,
    PageTextNotCopied,
    PageLinkStepCopied,
    PageLinkTitleCopied,
    PageLinkNotCopied,
};

// How a translation must fit: in exactly or at most `cells` cells of the
// screen, every character on its code page; a template at most `cells` once
// its marks ("{said}"...) are filled with their longest numbers; Lines, for
// standard output, each line at most `cells` cells in any character; or,
// Free, anywhere UTF-8 goes (the page, the console's words), any length.  Every
// translation has the marks of its English, each as often.  `keep` is a
// name that stays as it is, at cell `keepAt` of the text (from 0), or
// anywhere when keepAt is Anywhere.
enum class TextFit : std::uint8_t { Exact, AtMost, Template, Lines, Free };
struct TextRule {
    static constexpr std::size_t Anywhere = static_cast<std::size_t>(-1);
    TextFit fit;
    std::size_t cells;
    std::string_view keep = {};
    std::size_t keepAt = Anywhere;
};

struct TextEntry {
    TextId id;
    std::string_view name;  // the msgctxt of the PO files
    std::string_view english;
    TextRule rule;
};

// The maker's name, which the help line and the title keep in every language.
inline constexpr std::string_view MakerName = "Brackenhallowmirefield";

// The marks of the templates and the most cells each number filled in takes:
// a hexadecimal digit, or a tally of at most five digits.
struct TextMark {
    std::string_view name;
    std::size_t mostCells;
};
// One mark a line (clang-format would pack them in columns).
// clang-format off
inline constexpr std::array<TextMark, 19> TextMarks{{
    {"{said}", 1},
    {"{shown}", 1},
    {"{count}", 1},
    {"{right}", 5},
    {"{made}", 5},
    {"{step}", 2},
    {"{level}", 0},
    {"{pulses}", 0},
    {"{binary}", 4},
    {"{hexadecimal}", 1},
    {"{decimal}", 2},
    {"{n}", 5},
    {"{rows}", 5},
    {"{columns}", 5},
    {"{ripple}", 0},
    {"{steps}", 2},
    {"{last step}", 2},
    {"{where}", 0},
    {"{digit}", 1},
}};
// clang-format on

// clang-format off
inline constexpr std::array<TextEntry, 98> EnglishTexts{{
    // The title box's rows 17 and 22, centred between its frames, and the
    // prompt of row 25 from column 13 with the cursor one column after it.
    {TextId::TitleSubtitle, "title subtitle",
     "A binary ripple up counter of four JK flip-flops, step by step", {TextFit::AtMost, 64}},
    {TextId::TitleTelephone, "title telephone", "Telephone: 555-0164",
     {TextFit::AtMost, 64, "555-0164"}},
    {TextId::TitlePrompt, "title prompt", "Press: Esc key to Exit, any other key to continue....",
     {TextFit::AtMost, 66}},
    // Row 25 of the counter screen, all 80 columns, the maker's name in
    // columns 58 to 79.
    {TextId::HelpLine, "help line",
     " ESCape,  Space Bar or -> to Proceed,  BS or <- Backup   Brackenhallowmirefield ",
     {TextFit::Exact, 80, MakerName, 57}},
    // The readout's labels, nine cells so that the values stay in their
    // columns, and the clock count's, eight.
    {TextId::BinaryLabel, "binary label", "Binary : ", {TextFit::Exact, 9}},
    {TextId::HexadecimalLabel, "hexadecimal label", "Hexadec: ", {TextFit::Exact, 9}},
    {TextId::DecimalLabel, "decimal label", "Decimal: ", {TextFit::Exact, 9}},
    {TextId::ClockLabel, "clock count label", "Clock  :", {TextFit::Exact, 8}},
    // Predict mode's line, row 24 from column 12: the question or an
    // answer, then the tally, in 69 cells.
    {TextId::PredictQuestion, "predict question", "What will the readout show next? Type 0-F.",
     {TextFit::AtMost, 43}},
    {TextId::PredictRight, "predict right", "Yes. You said {said}: it shows {shown}.",
     {TextFit::Template, 43}},
    {TextId::PredictWrong, "predict wrong", "No. You said {said}: it shows {shown}.",
     {TextFit::Template, 43}},
    {TextId::PredictRightRipple, "predict right ripple",
     "Yes. You said {said}: it shows {shown}, rippling to {count}.", {TextFit::Template, 43}},
    {TextId::PredictWrongRipple, "predict wrong ripple",
     "No. You said {said}: it shows {shown}, rippling to {count}.", {TextFit::Template, 43}},
    {TextId::PredictTally, "predict tally", " Right: {right} of {made}.", {TextFit::Template, 26}},
    // The four levels, as the table and the spoken sentence name them.
    {TextId::LevelHigh, "level high", "high", {TextFit::Free, 0}},
    {TextId::LevelLow, "level low", "low", {TextFit::Free, 0}},
    {TextId::LevelRising, "level rising", "rising", {TextFit::Free, 0}},
    {TextId::LevelFalling, "level falling", "falling", {TextFit::Free, 0}},
    // The step table (CSV): its header's eleven columns, and whether a
    // readout is a momentary value.
    {TextId::TableHeader, "table header",
     "step,clock,Q1,Q2,Q3,Q4,binary,hexadecimal,decimal,clock count,momentary",
     {TextFit::Free, 0}},
    {TextId::TableYes, "table yes", "yes", {TextFit::Free, 0}},
    {TextId::TableNo, "table no", "no", {TextFit::Free, 0}},
    // What the page says for the counter screen: the step, the clock, the
    // pulses; the readout, and a momentary value's ripple.
    {TextId::SpokenStep, "spoken step", "Step {step}: clock {level}, {pulses} so far.",
     {TextFit::Free, 0}},
    {TextId::SpokenNoPulse, "spoken no pulse", "0 clock pulses", {TextFit::Free, 0}},
    {TextId::SpokenOnePulse, "spoken one pulse", "1 clock pulse", {TextFit::Free, 0}},
    {TextId::SpokenPulses, "spoken pulses", "{n} clock pulses", {TextFit::Free, 0}},
    {TextId::SpokenCounter, "spoken counter",
     " Counter {binary}, hexadecimal {hexadecimal}, decimal {decimal}{ripple}.",
     {TextFit::Free, 0}},
    {TextId::SpokenRipple, "spoken ripple", ", a momentary ripple value, not the count of {count}",
     {TextFit::Free, 0}},
    // The notice of a display too small: centred, cut to the display's
    // width; a hint shows only where it fits whole.
    {TextId::NoticeTerminalTooSmall, "notice terminal too small", "Terminal too small",
     {TextFit::AtMost, 40}},
    {TextId::NoticeWindowTooSmall, "notice window too small", "Window too small",
     {TextFit::AtMost, 40}},
    {TextId::NoticeSizes, "notice sizes", "need 80x25, have {columns}x{rows}", {TextFit::AtMost, 40}},
    {TextId::NoticeEnlarge, "notice enlarge", "Enlarge the window to at least 80x25.",
     {TextFit::AtMost, 79}},
    {TextId::NoticeMoreRows, "notice more rows", "Enlarge the window by {rows}.",
     {TextFit::AtMost, 60}},
    {TextId::NoticeMoreColumns, "notice more columns", "Widen the window by {columns}.",
     {TextFit::AtMost, 60}},
    {TextId::NoticeOneRow, "notice one row", "one row", {TextFit::AtMost, 19}},
    {TextId::NoticeRows, "notice rows", "{n} rows", {TextFit::AtMost, 19}},
    {TextId::NoticeOneColumn, "notice one column", "one column", {TextFit::AtMost, 19}},
    {TextId::NoticeColumns, "notice columns", "{n} columns", {TextFit::AtMost, 19}},
    {TextId::NoticeTmuxStatus, "notice tmux status", "tmux's status line takes a row;",
     {TextFit::AtMost, 79, "tmux"}},
    {TextId::NoticeTmuxStatusOff, "notice tmux status off",
     "tmux set status off hides it in this session.", {TextFit::AtMost, 79, "tmux set status off"}},
    // The Windows program's last words in a console window of its own.
    {TextId::WindowsClosing, "windows closing",
     "CASCADIX has ended. Press any key to close this window.", {TextFit::Free, 0}},
    // --help, after its usage lines (which stay as they are): lines of at
    // most 79 cells; the options keep their names.
    {TextId::HelpDescription, "help description",
     "CASCADIX shows how a four-bit binary ripple up counter, built from four JK\n"
     "flip-flops, counts: one quarter clock period at a time, forward and back.\n"
     "The screen holds the circuit with the level of every signal, a timing\n"
     "diagram revealed as you step, the counter value in binary, hexadecimal and\n"
     "decimal, and the number of clock pulses so far.\n",
     {TextFit::Lines, 79}},
    {TextId::HelpKeys, "help keys",
     "Keys on the title screen:\n"
     "  Esc                      leave the program\n"
     "  any other key            go on to the counter\n"
     "Keys on the counter screen:\n"
     "  Space or Right arrow     one step forward\n"
     "  Backspace or Left arrow  one step back\n"
     "  Esc                      back to the title screen\n"
     "  any other key            a beep, nothing else\n"
     "Ctrl+C is an ordinary key here; press Esc twice to leave.\n",
     {TextFit::Lines, 79}},
    {TextId::HelpDisplay, "help display",
     "Display: a UTF-8 terminal of at least 80 columns by 25 rows, local or over\n"
     "SSH, or the Windows console. A smaller one shows a notice until it is made\n"
     "large enough.\n",
     {TextFit::Lines, 79}},
    {TextId::HelpOptions, "help options", "Options:\n"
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
     "no terminal.\n", {TextFit::Lines, 79, "--output FILE"}},
    {TextId::HelpLanguagePosix, "help language posix",
     "                  it (the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG set);\n",
     {TextFit::Lines, 79, "LC_MESSAGES"}},
    {TextId::HelpLanguageWindows, "help language windows",
     "                  it (the first translated of the user's display languages);\n",
     {TextFit::Lines, 79}},
    {TextId::HelpExitStatus, "help exit status",
     "Exit status:\n"
     "  0    left with Esc at the title screen, the input ended, or the answer\n"
     "       printed\n",
     {TextFit::Lines, 79}},
    {TextId::HelpExitsPosix, "help exits posix", "  1    an internal error, or the output could not be written\n"
     "  2    standard input or output is not a terminal (on Windows, a console),\n"
     "       or a bad argument\n"
     "On a terminal also:\n"
     "  129  the terminal hung up, or SIGHUP\n"
     "  130, 131, 143  ended by SIGINT, SIGQUIT or SIGTERM (128 + the signal)\n", {TextFit::Lines, 79, "SIGQUIT"}},
    {TextId::HelpExitsWindows, "help exits windows", "  1    an internal error, or the output could not be written\n"
     "  2    standard input or output is not a console, or a bad argument\n"
     "On a console also:\n"
     "  129  the console went away: its input or output failed\n"
     "Ctrl+Break does nothing. Closing the console window, signing out or\n"
     "shutting down ends the program as Windows ends any console program, with\n"
     "status 0xC000013A.\n", {TextFit::Lines, 79}},
    // The page's own words around the screen: its title, its buttons'
    // labels and the names a screen reader gives them, its notices, hints,
    // confirmations and what its live region says.
    {TextId::PageTitle, "page title", "CASCADIX: a four-bit ripple counter, step by step", {TextFit::Free, 0}},
    {TextId::PageScreen, "page screen", "The CASCADIX screen, 80 columns by 25 rows", {TextFit::Free, 0}},
    {TextId::PageBeep, "page beep", "Beep", {TextFit::Free, 0}},
    {TextId::PageGuesses, "page guesses", "Guess the next readout", {TextFit::Free, 0}},
    {TextId::PageGuess, "page guess", "Guess {digit}", {TextFit::Free, 0}},
    {TextId::PageKeys, "page keys", "Keys", {TextFit::Free, 0}},
    {TextId::PageBackup, "page backup", "<- Backup", {TextFit::Free, 0}},
    {TextId::PageBackupTitle, "page backup title", "Backup: on the title screen, goes on to the first step, as any key does", {TextFit::Free, 0}},
    {TextId::PageBackupStep, "page backup step", "Backup: one step back", {TextFit::Free, 0}},
    {TextId::PageProceed, "page proceed", "Proceed ->", {TextFit::Free, 0}},
    {TextId::PageProceedLabel, "page proceed label", "Proceed: one step forward", {TextFit::Free, 0}},
    {TextId::PageEscape, "page escape", "ESCape", {TextFit::Free, 0}},
    {TextId::PageEscapeLabel, "page escape label", "ESCape: back to the title screen, or leave", {TextFit::Free, 0}},
    {TextId::PageStartAgain, "page start again", "Start again", {TextFit::Free, 0}},
    {TextId::PageStartAgainLabel, "page start again label", "Start again: the program has left", {TextFit::Free, 0}},
    {TextId::PageScreenGroup, "page screen group", "Screen", {TextFit::Free, 0}},
    {TextId::PageSavePicture, "page save picture", "Save picture", {TextFit::Free, 0}},
    {TextId::PageSavePictureLabel, "page save picture label", "Save picture: the screen as an SVG file", {TextFit::Free, 0}},
    {TextId::PageCopyText, "page copy text", "Copy as text", {TextFit::Free, 0}},
    {TextId::PageCopyTextLabel, "page copy text label", "Copy as text: the screen's characters to the clipboard", {TextFit::Free, 0}},
    {TextId::PageClassGroup, "page class group", "Class", {TextFit::Free, 0}},
    {TextId::PagePredict, "page predict", "Predict", {TextFit::Free, 0}},
    {TextId::PagePredictLabel, "page predict label", "Predict: guess the readout before each step", {TextFit::Free, 0}},
    {TextId::PageMore, "page more", "More", {TextFit::Free, 0}},
    {TextId::PageMoreLabel, "page more label", "More: a link to this step, the table, the timing diagram and a picture to print", {TextFit::Free, 0}},
    {TextId::PageCopyLink, "page copy link", "Copy link", {TextFit::Free, 0}},
    {TextId::PageCopyLinkLabel, "page copy link label", "Copy link: the page's address at this step, to the clipboard", {TextFit::Free, 0}},
    {TextId::PageTable, "page table", "Table (CSV)", {TextFit::Free, 0}},
    {TextId::PageTableLabel, "page table label", "Table: every step as a CSV file", {TextFit::Free, 0}},
    {TextId::PageTiming, "page timing", "Timing (VCD)", {TextFit::Free, 0}},
    {TextId::PageTimingLabel, "page timing label", "Timing: the timing diagram as a VCD file", {TextFit::Free, 0}},
    {TextId::PageLight, "page light", "Light picture", {TextFit::Free, 0}},
    {TextId::PageLightLabel, "page light label", "Light picture: the screen in dark ink on white, for printing, as an SVG file", {TextFit::Free, 0}},
    {TextId::PageLanguage, "page language", "Language", {TextFit::Free, 0}},
    {TextId::PageAutomatic, "page automatic", "Automatic", {TextFit::Free, 0}},
    {TextId::PageTitleScreen, "page title screen", "Title screen.", {TextFit::Free, 0}},
    {TextId::PageEndedSpoken, "page ended spoken", "The program has left. Press any key to start it again.", {TextFit::Free, 0}},
    {TextId::PageEndedNotice, "page ended notice", "The program has left. Press any key or Start again to run it again.", {TextFit::Free, 0}},
    {TextId::PageTurn, "page turn", "The screen is too small to read upright: turn the phone on its side, or widen the window.", {TextFit::Free, 0}},
    {TextId::PageHintFullScreen, "page hint full screen", "Small text: tap the screen for full screen, or pinch to zoom.", {TextFit::Free, 0}},
    {TextId::PageHintTouch, "page hint touch", "Small text: pinch to zoom, and drag with two fingers.", {TextFit::Free, 0}},
    {TextId::PageHintWindow, "page hint window", "Small text: widen the window, or press F11 for full screen.", {TextFit::Free, 0}},
    {TextId::PageCopied, "page copied", "Copied", {TextFit::Free, 0}},
    {TextId::PageNotCopied, "page not copied", "Not copied", {TextFit::Free, 0}},
    {TextId::PageTextCopied, "page text copied", "The screen is copied as text.", {TextFit::Free, 0}},
    {TextId::PageTextNotCopied, "page text not copied", "The screen could not be copied.", {TextFit::Free, 0}},
    {TextId::PageLinkStepCopied, "page link step copied", "The link to step {step} is copied.", {TextFit::Free, 0}},
    {TextId::PageLinkTitleCopied, "page link title copied", "The link to the title screen is copied.", {TextFit::Free, 0}},
    {TextId::PageLinkNotCopied, "page link not copied", "The link could not be copied.", {TextFit::Free, 0}},
}};
// clang-format on
inline constexpr std::size_t TextCount = EnglishTexts.size();
static_assert(static_cast<std::size_t>(TextId::PageLinkNotCopied) + 1 == TextCount,
              "an entry for every text");

namespace text_rules {

constexpr std::size_t countOf(std::string_view text, std::string_view mark) {
    std::size_t n = 0;
    for (std::size_t at = text.find(mark); at != std::string_view::npos;
         at = text.find(mark, at + 1)) {
        ++n;
    }
    return n;
}

// The cells a template takes once its marks are filled with their longest
// numbers.
constexpr std::size_t mostCells(std::string_view text) {
    std::size_t cells = cellCount(text);
    for (const TextMark& mark : TextMarks) {
        cells = cells - countOf(text, mark.name) * (mark.name.size() - mark.mostCells);
    }
    return cells;
}

// The cell at which `part` starts in `text`, or npos.
constexpr std::size_t cellOf(std::string_view text, std::string_view part) {
    const std::size_t at = text.find(part);
    return at == std::string_view::npos ? at : cellCount(text.substr(0, at));
}

// Whether `text` keeps `entry`'s rule.
constexpr bool fits(const TextEntry& entry, std::string_view text) {
    const TextRule& rule = entry.rule;
    for (const TextMark& mark : TextMarks) {
        if (countOf(text, mark.name) != countOf(entry.english, mark.name)) {
            return false;
        }
    }
    if (rule.fit == TextFit::Free || rule.fit == TextFit::Lines) {
        if (!rule.keep.empty() && text.find(rule.keep) == std::string_view::npos) {
            return false;
        }
        for (std::string_view rest = text; rule.fit == TextFit::Lines && !rest.empty();) {
            const std::size_t end = rest.find('\n');
            if (mostCells(rest.substr(0, end)) > rule.cells) {
                return false;
            }
            rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        }
        return true;
    }
    if (!isCp437Text(text) || text.find('\n') != std::string_view::npos) {
        return false;
    }
    if (!rule.keep.empty()) {
        const std::size_t at = cellOf(text, rule.keep);
        if (at == std::string_view::npos ||
            (rule.keepAt != TextRule::Anywhere && at != rule.keepAt)) {
            return false;
        }
    }
    switch (rule.fit) {
        case TextFit::Exact:
            return cellCount(text) == rule.cells;
        case TextFit::AtMost:
            return cellCount(text) <= rule.cells;
        case TextFit::Template:
            return mostCells(text) <= rule.cells;
        case TextFit::Lines:
        case TextFit::Free:
            break;
    }
    return false;
}

// The entry of a PO file's context, or nothing for a context the program
// has no text for.
// (An index rather than a pointer: compared with null, a pointer is no
// constant under the sanitizers' instrumentation.)
inline constexpr std::size_t NoEntry = TextCount;
constexpr std::size_t entryNamed(std::string_view name) {
    for (std::size_t i = 0; i < TextCount; ++i) {
        if (EnglishTexts[i].name == name) {
            return i;
        }
    }
    return NoEntry;
}

// Whether a PO file's entry translates a text the program has, as its
// English stands now, and keeps that text's rule.
constexpr bool isProgramText(std::string_view name, std::string_view english) {
    const std::size_t entry = entryNamed(name);
    return entry != NoEntry && EnglishTexts[entry].english == english;
}
constexpr bool fitsText(std::string_view name, std::string_view text) {
    const std::size_t entry = entryNamed(name);
    return entry != NoEntry && (text.empty() || fits(EnglishTexts[entry], text));
}

}  // namespace text_rules

// Every entry in its place and keeping its own rule: each checked as a
// constant of its own, within a compiler's limit of steps for one.
namespace text_rules {
constexpr bool keepsItsRule(std::size_t i) {
    const TextEntry& entry = EnglishTexts[i];
    return static_cast<std::size_t>(entry.id) == i && fits(entry, entry.english);
}
template <std::size_t... I>
constexpr bool keepTheirRules(std::index_sequence<I...> /*entries*/) {
    return (std::bool_constant<keepsItsRule(I)>::value && ...);
}
}  // namespace text_rules
static_assert(text_rules::keepTheirRules(std::make_index_sequence<TextCount>{}),
              "every entry in its place, keeping its own rule");

// One translation of a PO file: its context, its English (the msgid) and the
// translated text; an empty translation stands for none.
struct Translation {
    std::string_view name;
    std::string_view english;
    std::string_view text;
};

// A language's texts in TextId order, English where a translation has none.
using TextTable = std::array<std::string_view, TextCount>;

// The page has no standard output: its build (CASCADIX_PAGE_TEXTS) leaves
// out the texts written there (the help's lines), in English and in every
// translation, which it would carry for nothing; they are empty there.
#ifdef CASCADIX_PAGE_TEXTS
inline constexpr bool HasStandardOutput = false;
#else
inline constexpr bool HasStandardOutput = true;
#endif

template <std::size_t N>
constexpr TextTable tableOf(const std::array<Translation, N>& translations) {
    TextTable table{};
    for (std::size_t i = 0; i < TextCount; ++i) {
        if (HasStandardOutput || EnglishTexts[i].rule.fit != TextFit::Lines) {
            table[i] = EnglishTexts[i].english;
        }
    }
    for (const Translation& translation : translations) {
        if (const std::size_t at = text_rules::entryNamed(translation.name);
            at != text_rules::NoEntry && !translation.text.empty() &&
            (HasStandardOutput || EnglishTexts[at].rule.fit != TextFit::Lines)) {
            table[at] = translation.text;
        }
    }
    return table;
}

// The texts of a language: English's own, or those of the PO file the build
// was given for it (tools/po-to-cpp writes translatedTable), English where
// there is none.
const TextTable& textsOf(Language language);
const TextTable* translatedTable(std::string_view code);

// The language the screens are drawn in: English until it is set.
void setLanguage(Language language);
Language currentLanguage();

// A text in the current language.
std::string_view text(TextId id);

// A text with its marks replaced: each mark ("{step}") by its value.
struct MarkValue {
    std::string_view mark;
    std::string value;
};
std::string filled(std::string_view text, std::initializer_list<MarkValue> values);

}  // namespace cascadix
