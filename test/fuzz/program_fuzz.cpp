// libFuzzer target for the whole program over the in-memory screen: the bytes
// a terminal might send go through the key decoder (in chunks, with or without
// a silence after each) into the real program loop, and every frame is
// rendered as the terminal renders it.  Whenever the program waits:
//   - on the main screen, stepIndex is in 0..62 and clockCount in 0..16, and
//     rows 1 to 10 hold the characters the timing diagram lays down;
//   - every cell holds a character that one of the drawings writes;
//   - the frame is no larger than the greedy encoding (of a new picture:
//     from an erased terminal, plus the erase).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/program_loop.h"
#include "app/session.h"
#include "counter/step_table.h"
#include "drawing/circuit_diagram.h"
#include "drawing/counter_readout.h"
#include "drawing/level_indicators.h"
#include "drawing/main_screen.h"
#include "drawing/timing_diagram.h"
#include "drawing/title_screen.h"
#include "support/greedy_bound.h"
#include "terminal/renderer.h"

namespace cascadix {
namespace {

using namespace main_screen;

// ESC [ 0 ; 37 ; 40 m ESC [ 2 J: the erase of a new picture in the colours of
// its blanks, from a pen that may not be known.
constexpr std::size_t EraseBytes = 10 + 4;

void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

struct Reference {
    std::array<bool, 256> written{};  // characters the drawings write
    TextScreen timingDiagram;         // rows 1 to 10 as laid down

    Reference() {
        auto collect = [&](const TextScreen& s) {
            for (const Cell& c : s.cells()) written[c.character] = true;
        };
        TextScreen title;
        title.clearScreen();
        drawTitleScreen(title);
        collect(title);

        timingDiagram.clearScreen();
        drawTimingDiagram(timingDiagram);
        collect(timingDiagram);

        TextScreen main;
        main.clearScreen();
        drawCircuitDiagram(main);
        drawTimingDiagram(main);
        drawHelpLine(main);
        for (IndicatorSite site : IndicatorSites) drawLevelLabels(main, site);
        main.setPosition(ClockLabel.row, ClockLabel.column, false);
        main.writeText("Clock  :");
        BinaryText binary;
        for (std::int16_t step = 0; step <= LastStep; ++step) {
            drawStep(main, step);
            refreshCounterReadout(main, binary, ReadoutOrigin, siteOf(Signal::FF1),
                                  siteOf(Signal::FF2), siteOf(Signal::FF3), siteOf(Signal::FF4));
            moveRevealCursor(main, step);
            collect(main);
        }
        for (std::int16_t n = 0; n <= 16; ++n) {
            main.setPosition(ClockNumber.row, ClockNumber.column, false);
            main.writeNumber(n);
            collect(main);
        }
    }
};

const Reference& reference() {
    static const Reference r;
    return r;
}

// Plays the terminal: the fuzzer's input goes into the session in chunks,
// with or without a silence after each, and every frame is rendered and
// checked as the terminal would show it.
class FuzzedTerminal {
  public:
    FuzzedTerminal(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size),
          random_(static_cast<std::uint32_t>(size)) {}

    void run() {
        show();
        while (at_ < bytes_.size() && !session_.ended()) {
            const std::size_t chunk = 1 + next() % 8;
            session_.receiveBytes(bytes_.substr(at_, chunk));
            at_ += chunk;
            if (next() % 4 == 0) {
                if (const auto wait = session_.untilWake()) session_.elapse(*wait);
            }
            if (!session_.ended()) show();
        }
        if (const auto wait = session_.untilWake()) session_.elapse(*wait);
        if (session_.untilWake()) fail("the key decoder holds bytes past its delay");
        if (!session_.ended()) show();
    }

  private:
    std::uint32_t next() { return random_ = random_ * 1664525u + 1013904223u; }

    void show() {
        const TextScreen& screen = session_.screen();
        check(screen);
        const int beeps = session_.takeBeeps();
        frame_.clear();
        renderer_.render(screen, beeps, {TextScreen::Columns, TextScreen::Rows}, frame_);
        // A new picture (the model cleared since the last frame) is drawn on
        // an erased terminal: its bound is the greedy encoding from blanks,
        // with the erase and the colours it takes.
        std::size_t bound = testing::greedyFrameBytes(shown_, screen, beeps);
        if (screen.clearCount() != shown_.clearCount()) {
            TextScreen erased;
            erased.setPosition(1, 1, shown_.cursorVisible());
            bound = testing::greedyFrameBytes(erased, screen, beeps) + EraseBytes;
        }
        if (rendered_ && frame_.size() > bound) fail("a frame larger than the greedy encoding");
        shown_ = screen;
        rendered_ = true;
    }

    void check(const TextScreen& screen) const {
        const Reference& ref = reference();
        for (const Cell& c : screen.cells()) {
            if (!ref.written[c.character]) fail("a cell holds a character no drawing writes");
        }
        if (screen.cursorVisible()) return;  // the title screen
        const ProgramLoop& loop = session_.loop();
        if (loop.stepIndex() < 0 || loop.stepIndex() > LastStep) fail("stepIndex outside 0..62");
        if (loop.clockCount() < 0 || loop.clockCount() > 16) fail("clockCount outside 0..16");
        for (int r = 1; r <= 10; ++r) {
            for (int c = 1; c <= TextScreen::Columns; ++c) {
                if (screen.readCharacter(r, c) != ref.timingDiagram.readCharacter(r, c))
                    fail("rows 1 to 10 lost a character of the timing diagram");
            }
        }
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    std::uint32_t random_;
    Session session_;
    Renderer renderer_;
    std::string frame_;
    TextScreen shown_;
    bool rendered_ = false;
};

}  // namespace
}  // namespace cascadix

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cascadix::FuzzedTerminal(data, size).run();
    return 0;
}
