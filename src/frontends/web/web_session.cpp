// The page's hold on the program: one Session driven by whole keys, the cells
// a new frame changes, laid out flat in memory for the page's script to paint,
// and the screen exported as text or SVG by the core.  Exported with C names;
// the page calls nothing else.
#include "frontends/web/web_session.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/export.h"
#include "app/run_options.h"
#include "app/session.h"
#include "counter/counter.h"
#include "display/display.h"
#include "display/screen_export.h"
#include "display/shown_screen.h"
#include "drawing/prediction_line.h"
#include "screen/cp437.h"
#include "screen/glyphs.h"
#include "screen/pc_key.h"
#include "screen/text_screen.h"
#include "texts/texts.h"

namespace {

using cascadix::ScreenPosition;
using cascadix::TextScreen;

// One changed run as the script reads it: row, first and last column.
constexpr std::array<std::string_view, 3> RunFieldNames{"row", "first", "last"};
constexpr int RunFields = RunFieldNames.size();
// One cell as the script reads it: character code, foreground, background.
constexpr std::array<std::string_view, 3> CellFieldNames{"character", "foreground", "background"};
constexpr int CellFields = CellFieldNames.size();
// One rectangle of a glyph as the script reads it: x, y, width, height and
// quarters of the colour.
constexpr std::array<std::string_view, 5> ShapeFieldNames{"x", "y", "width", "height", "quarters"};
constexpr std::size_t ShapeFields = ShapeFieldNames.size();
// The phases of the program, by the numbers cascadixState gives.
constexpr std::array<std::string_view, 3> StateNames{"title", "main", "ended"};
static_assert(static_cast<int>(cascadix::Session::Phase::Title) == 0 &&
              static_cast<int>(cascadix::Session::Phase::Main) == 1 &&
              static_cast<int>(cascadix::Session::Phase::Ended) == 2);

struct WebProgram {
    // The canvas paints only the cells it is given: a new picture comes whole.
    explicit WebProgram(const cascadix::RunOptions& options = {}) : session(options) {
        display.setPaintsNewPicturesWhole(true);
    }

    cascadix::Session session;
    cascadix::Display display;
    std::vector<std::int32_t> runs;
    std::array<std::uint8_t, TextScreen::CellCount * CellFields> cells{};
    int cursor = -1;  // as the last frame left it
    int beeps = 0;    // of the frames since they were last taken
    std::string announcement;
    // The last screen exported, kept until the next export.
    std::string exported;
};

std::unique_ptr<WebProgram> gProgram;

// The glyph shapes at the page's cell size: where each code's rectangles
// start, and room for the most that all 256 codes can have.
constexpr std::size_t GlyphCodes = 256;
constexpr std::size_t ShapeIndexes = GlyphCodes + 1;
constexpr std::size_t MostRects =
    GlyphCodes * static_cast<std::size_t>(cascadix::GlyphShape::MaxRects);
std::array<std::int32_t, ShapeIndexes + MostRects * ShapeFields> gShapes{};

// A JSON array of the names.
template <std::size_t N>
std::string jsonNames(const std::array<std::string_view, N>& names) {
    std::string json = "[";
    for (const std::string_view name : names) {
        json += json.size() > 1 ? ",\"" : "\"";
        json += name;
        json += '"';
    }
    return json + "]";
}

// A text as a JSON string: in double quotes, with the quote, the backslash
// and the control characters escaped; any other UTF-8 as it is.
std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr std::string_view Hex = "0123456789abcdef";
            json += "\\u00";
            json += Hex[static_cast<unsigned char>(c) >> 4];
            json += Hex[static_cast<unsigned char>(c) & 15];
        } else {
            json += c;
        }
    }
    return json + '"';
}

// The languages in their order, each as its code and the name it calls
// itself by: a JSON array of objects.
std::string jsonLanguages() {
    std::string json = "[";
    for (const cascadix::LanguageName& name : cascadix::Languages) {
        json += json.size() > 1 ? "," : "";
        json += "{\"code\":" + jsonString(name.code) + ",\"name\":" + jsonString(name.native) + "}";
    }
    return json + "]";
}

// The page's own texts: those whose names start so, picked out at compile
// time so that the module holds their names and no other entry of the
// table.
constexpr std::string_view PageTextPrefix = "page ";
struct PageText {
    std::string_view name;
    cascadix::TextId id;
};
constexpr std::size_t PageTextCount = [] {
    std::size_t n = 0;
    for (const cascadix::TextEntry& entry : cascadix::EnglishTexts) {
        n += entry.name.starts_with(PageTextPrefix) ? 1 : 0;
    }
    return n;
}();
constexpr std::array<PageText, PageTextCount> PageTexts = [] {
    std::array<PageText, PageTextCount> texts{};
    std::size_t n = 0;
    for (const cascadix::TextEntry& entry : cascadix::EnglishTexts) {
        if (entry.name.starts_with(PageTextPrefix)) {
            texts[n++] = {entry.name, entry.id};
        }
    }
    return texts;
}();

// An attribute's colours as a JSON object.
std::string jsonColours(cascadix::CellAttribute attribute) {
    return "{\"foreground\":" + std::to_string(attribute.foreground) +
           ",\"background\":" + std::to_string(attribute.background) + "}";
}

WebProgram& program() {
    if (!gProgram) {
        gProgram = std::make_unique<WebProgram>();
    }
    return *gProgram;
}

void addRun(WebProgram& p, const cascadix::ChangedRun& run) {
    p.runs.insert(p.runs.end(), {run.row, run.first, run.last});
    for (int column = run.first; column <= run.last; ++column) {
        const cascadix::ShownCell& cell = p.display.shown().at(run.row, column);
        const std::size_t at = TextScreen::cellIndex(run.row, column) * CellFields;
        p.cells[at] = cell.character;
        p.cells[at + 1] = cell.attribute.foreground;
        p.cells[at + 2] = cell.attribute.background;
    }
}

}  // namespace

extern "C" {

// What the script needs to know to read the rest, as a JSON object: the
// screen's rows and columns and the row of its key help, the fields of a
// run, a cell and a glyph rectangle in their order, how many character codes
// there are, the names of the states cascadixState gives, the colours
// of Normal and Reverse, and the languages cascadixSetLanguage takes by
// their place in the list (English first), each with its code and its own
// name.
const char* cascadixDescription() {
    static const std::string Description = [] {
        return "{\"rows\":" + std::to_string(TextScreen::Rows) +
               ",\"columns\":" + std::to_string(TextScreen::Columns) +
               ",\"helpLineRow\":" + std::to_string(cascadix::main_screen::HelpLineRow) +
               ",\"runFields\":" + jsonNames(RunFieldNames) +
               ",\"cellFields\":" + jsonNames(CellFieldNames) +
               ",\"shapeFields\":" + jsonNames(ShapeFieldNames) +
               ",\"glyphCodes\":" + std::to_string(GlyphCodes) +
               ",\"states\":" + jsonNames(StateNames) +
               ",\"normal\":" + jsonColours(cascadix::Normal) +
               ",\"reverse\":" + jsonColours(cascadix::Reverse) +
               ",\"languages\":" + jsonLanguages() + "}";
    }();
    return Description.c_str();
}

// A fresh run of the program: the title screen, and a display that has shown
// nothing yet.
void cascadixStart() {
    gProgram = std::make_unique<WebProgram>();
}

// The same with the options a link to a step gives: the counter screen at
// `step` (0 to the last step; -1, or any other number, for the title
// screen), and predict mode when `predict` is not 0.
void cascadixStartAt(int step, int predict) {
    cascadix::RunOptions options;
    options.predict = predict != 0;
    if (step >= 0 && step <= cascadix::LastStep) {
        options.startStep = step;
    }
    gProgram = std::make_unique<WebProgram>(options);
}

// Predict mode on (not 0) or off, from now on; on the counter screen its
// line appears with a new tally, or goes.
void cascadixSetPredict(int predict) {
    program().session.setPredicting(predict != 0);
}
int cascadixPredicting() {
    return program().session.loop().predicting() ? 1 : 0;
}

// One key as a PC keyboard gives it: a character code, or 0 and a scan code.
void cascadixKey(int code, int scanCode) {
    program().session.receiveKey(
        cascadix::PcKey(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scanCode)));
}

// The keys the page looks up by name, from 0: the name ("Esc", "Right",
// "F1"...), null past the last; and the key as its character code plus 256
// times its scan code.
const char* cascadixKeyName(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= cascadix::KeyNameCount) {
        return nullptr;
    }
    return cascadix::keyName(static_cast<std::size_t>(i)).name.data();
}
int cascadixNamedKey(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= cascadix::KeyNameCount) {
        return -1;
    }
    const cascadix::PcKey key = cascadix::keyName(static_cast<std::size_t>(i)).key;
    return key.code() + 256 * key.scan();
}

// The display lost what it showed (a resize): the next frame paints it all.
void cascadixInvalidate() {
    program().display.invalidate();
}

// Takes the display's update for the model as it is now and lays out the
// cells it changes; returns the number of runs.  The canvas paints only the
// cells it is given, so the display gives it a new picture whole.
int cascadixFrame() {
    WebProgram& p = program();
    p.runs.clear();
    const cascadix::FrameUpdate& update = p.display.frame(p.session.screen(), p.session.takeBeeps(),
                                                          {TextScreen::Columns, TextScreen::Rows});
    for (const cascadix::ChangedRun& run : update.runs) {
        addRun(p, run);
    }
    p.beeps += update.beeps;
    const ScreenPosition at = update.cursorAt;
    p.cursor =
        update.cursorVisible ? static_cast<int>(TextScreen::cellIndex(at.row, at.column)) : -1;
    return static_cast<int>(p.runs.size()) / RunFields;
}
const std::int32_t* cascadixRuns() {
    return program().runs.data();
}
const std::uint8_t* cascadixCells() {
    return program().cells.data();
}

// The cell the cursor shows in after the last frame, counted from 0 row by
// row; -1 while it is hidden.  Once the program has left, the cursor stays
// visible at (1, 1).
int cascadixCursor() {
    const WebProgram& p = program();
    return p.session.ended() ? 0 : p.cursor;
}

// The beeps of the frames since they were last taken.
int cascadixTakeBeeps() {
    WebProgram& p = program();
    return std::exchange(p.beeps, 0);
}

// 0 title screen, 1 counter screen, 2 the program has left: the index of
// its name in the description's states.
int cascadixState() {
    return static_cast<int>(program().session.phase());
}

// What a screen reader says for the counter screen, in the words a student
// follows it in: the step, where the clock is in its period of four and the
// pulses counted so far; then the readout, and whether it is only a value
// the counter passes through while a change ripples down the chain (it
// differs from the count the pulses make); in predict mode, what its line
// says.  Empty on the other screens.
const char* cascadixAnnouncement() {
    WebProgram& p = program();
    p.announcement.clear();
    if (const auto readout = p.session.readout()) {
        using cascadix::TextId;
        const int step = p.session.loop().stepIndex();
        const int count = cascadix::countOfPulses(readout->clockCount);
        const cascadix::ValueTexts& value = cascadix::valueTexts(readout->value);
        // No pulse has a text of its own: languages differ in the number
        // they give 0 (French takes the singular, English the plural).
        const std::string pulses =
            readout->clockCount == 0 ? std::string(cascadix::text(TextId::SpokenNoPulse))
            : readout->clockCount == 1
                ? std::string(cascadix::text(TextId::SpokenOnePulse))
                : cascadix::filled(cascadix::text(TextId::SpokenPulses),
                                   {{"{n}", std::to_string(readout->clockCount)}});
        const std::string ripple = cascadix::isMomentaryValue(readout->value, readout->clockCount)
                                       ? cascadix::filled(cascadix::text(TextId::SpokenRipple),
                                                          {{"{count}", std::to_string(count)}})
                                       : std::string();
        p.announcement =
            cascadix::filled(
                cascadix::text(TextId::SpokenStep),
                {{"{step}", std::to_string(step)},
                 {"{level}", std::string(cascadix::levelText(cascadix::clockLevel(step)))},
                 {"{pulses}", pulses}}) +
            cascadix::filled(cascadix::text(TextId::SpokenCounter),
                             {{"{binary}", std::string(value.binary)},
                              {"{hexadecimal}", std::string(value.hexadecimal)},
                              {"{decimal}", std::to_string(readout->value)},
                              {"{ripple}", ripple}});
        if (p.session.loop().predicting()) {
            p.announcement += ' ' + cascadix::predictionText(p.session.loop().prediction());
        }
    }
    return p.announcement.c_str();
}

// The Unicode character the page draws for a character code.
int cascadixGlyph(int code) {
    return static_cast<int>(cascadix::glyphCodePoint(static_cast<std::uint8_t>(code)));
}

// One of the sixteen colours as a CSS colour.
const char* cascadixColour(int colour) {
    return cascadix::cssColour(colour);
}

// The rectangles every code's line or block glyph fills in a cell of `width`
// by `height` device pixels: first 257 indexes, where each code's rectangles
// start and, last, the number of them in all; then the rectangles, each as x,
// y, width, height and quarters of the colour.  The table stays until the
// next call.
const std::int32_t* cascadixGlyphShapes(int width, int height) {
    std::size_t end = ShapeIndexes;
    for (std::size_t code = 0; code < GlyphCodes; ++code) {
        const cascadix::GlyphShape shape =
            cascadix::glyphShape(static_cast<std::uint8_t>(code), width, height);
        for (int i = 0; i < shape.count; ++i) {
            const cascadix::CellRect& r = shape.rects[static_cast<std::size_t>(i)];
            for (const int field : {r.x, r.y, r.width, r.height, r.quarters}) {
                gShapes[end++] = field;
            }
        }
        gShapes[code + 1] = static_cast<std::int32_t>((end - ShapeIndexes) / ShapeFields);
    }
    return gShapes.data();
}

// The step the counter screen shows, counted from 0; -1 on the other screens.
int cascadixStep() {
    const WebProgram& p = program();
    return p.session.phase() == cascadix::Session::Phase::Main ? p.session.loop().stepIndex() : -1;
}

// The screen as it looks now, as UTF-8 lines or as an SVG document.  The
// string stays in the glue's memory until the next export; it is
// cascadixExportLength() bytes long and has a terminating NUL after them.
const char* cascadixScreenText() {
    WebProgram& p = program();
    p.exported = cascadix::screenText(p.session.screen());
    return p.exported.c_str();
}
const char* cascadixScreenSvg() {
    WebProgram& p = program();
    p.exported = cascadix::screenSvg(p.session.screen());
    return p.exported.c_str();
}
// The same picture in ink on paper, for printing.
const char* cascadixScreenSvgLight() {
    WebProgram& p = program();
    p.exported = cascadix::screenSvg(p.session.screen(), cascadix::Palette::Light);
    return p.exported.c_str();
}
// Every step as CSV, and the timing diagram as a value change dump: the same
// whatever the screen shows.
const char* cascadixTableCsv() {
    WebProgram& p = program();
    p.exported = cascadix::stepTableCsv();
    return p.exported.c_str();
}
const char* cascadixTimingVcd() {
    WebProgram& p = program();
    p.exported = cascadix::timingDiagram(cascadix::TimingFormat::Vcd);
    return p.exported.c_str();
}
int cascadixExportLength() {
    return static_cast<int>(program().exported.size());
}

// The language of the screens, the spoken sentence, the exports and the
// page's texts from now on, by its place in the description's languages;
// 1 when it is one, 0 (and no change) for any other number.  What the
// screen shows already stays as it was drawn: the page starts the program
// afresh in the new language at the step it showed (cascadixStartAt),
// which starts predict mode's tally afresh too.
int cascadixSetLanguage(int language) {
    if (language < 0 || static_cast<std::size_t>(language) >= cascadix::LanguageCount) {
        return 0;
    }
    cascadix::setLanguage(cascadix::Languages[static_cast<std::size_t>(language)].language);
    return 1;
}

// The page's own texts in the language set, as a JSON object from each
// text's name ("page more") to the text; English where a translation has
// none.  The string stays until the next call.
const char* cascadixPageTexts() {
    static std::string texts;
    std::string json = "{";
    for (const PageText& page : PageTexts) {
        json += json.size() > 1 ? "," : "";
        json += jsonString(page.name) + ":" + jsonString(cascadix::text(page.id));
    }
    texts = std::move(json) + "}";
    return texts.c_str();
}

}  // extern "C"
