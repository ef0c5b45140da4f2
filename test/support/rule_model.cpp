// The counter's rules applied to the golden screens: the ripple of the four
// toggling flip-flops, the count and its reset from the table of what each
// key does, and the timing diagram's reveal, one column at a time.
#include "support/rule_model.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/key_bytes.h"
#include "support/screen_dump.h"

namespace cascadix::testing {
namespace {

enum class Level { High, Low, Rising, Falling };

constexpr int Signals = 5;  // the clock, then FF1 (least significant) to FF4
constexpr int SubSteps = 65;

// The level of every signal at sub-steps 0 to 64: the clock goes high,
// falling, low, rising; each flip-flop starts low and toggles in the sub-step
// where the signal before it falls.
struct Waveforms {
    std::array<std::array<Level, SubSteps>, Signals> level{};
    Waveforms() {
        constexpr Level ClockCycle[] = {Level::High, Level::Falling, Level::Low, Level::Rising};
        for (int t = 0; t < SubSteps; ++t) {
            level[0][static_cast<std::size_t>(t)] = ClockCycle[t % 4];
        }
        for (std::size_t s = 1; s < Signals; ++s) {
            bool high = false;
            for (std::size_t t = 0; t < SubSteps; ++t) {
                if (level[s - 1][t] == Level::Falling) {
                    level[s][t] = high ? Level::Falling : Level::Rising;
                    high = !high;
                } else {
                    level[s][t] = high ? Level::High : Level::Low;
                }
            }
        }
    }
};

const Waveforms& waveforms() {
    static const Waveforms Computed;
    return Computed;
}

// The top and the bottom cell of one level.
std::string_view topCell(Level l) {
    constexpr std::string_view Top[] = {"─", " ", "┌", "┐"};
    return Top[static_cast<int>(l)];
}
std::string_view bottomCell(Level l) {
    constexpr std::string_view Bottom[] = {" ", "─", "┘", "└"};
    return Bottom[static_cast<int>(l)];
}

// Where the five waveform pictures stand: FF1 nearest the clock, FF4 last.
constexpr ScreenPosition Sites[Signals] = {{17, 9}, {13, 23}, {13, 37}, {13, 51}, {13, 65}};

void put(TextScreen& screen, int row, int column, std::string_view text, CellAttribute attribute) {
    screen.setPosition(row, column, false);
    screen.setAttribute(attribute);
    screen.writeText(text);
}

TextScreen golden(std::string_view name) {
    auto screen = screen_dump::readGoldenScreen(name);
    if (!screen) {
        throw std::runtime_error("cannot read the golden screen " + std::string(name));
    }
    return *screen;
}

}  // namespace

RuleModel::RuleModel() = default;

void RuleModel::press(PcKey key) {
    const bool esc = key == pc::Esc;
    const bool proceed = key == pc::Space || key == pc::Right;
    const bool backup = key == pc::Backspace || key == pc::Left;
    switch (phase_) {
        case Phase::Ended:
            return;
        case Phase::Title:
            if (esc) {
                phase_ = Phase::Ended;
            } else {
                enterMain();
            }
            return;
        case Phase::Main:
            break;
    }
    if (esc) {
        phase_ = Phase::Title;
    } else if (proceed) {
        if (tick_ == 66) {
            countReset();
        } else {
            ++tick_;
            show(step_ == 62 ? 0 : step_ + 1);
        }
    } else if (backup) {
        if (tick_ == 1) {
            countReset();
        } else {
            --tick_;
            show(step_ <= 1 ? 0 : step_ - 1);
        }
    } else {
        ++beeps_;
    }
}

void RuleModel::press(const std::vector<PcKey>& keys) {
    for (const PcKey key : keys) {
        press(key);
    }
}

void RuleModel::enterMain() {
    phase_ = Phase::Main;
    tick_ = 4;
    columns_.fill(Reveal::Hidden);
    show(0);
}

void RuleModel::countReset() {
    ++beeps_;
    tick_ = 5;
    columns_.fill(Reveal::Hidden);
    show(1);
}

// The cursor moves to the column of `step`; the column left of it (the last
// column, for step 0) becomes visible.  The column it stood on stays as it is.
void RuleModel::show(int step) {
    step_ = step;
    columns_[static_cast<std::size_t>(step == 0 ? 62 : step - 1)] = Reveal::Shown;
    columns_[static_cast<std::size_t>(step)] = Reveal::Cursor;
}

int RuleModel::clockCount() const {
    return (tick_ - 1) / 4;  // tick_ >= 1 whenever a step is shown
}

TextScreen RuleModel::screen() const {
    TextScreen screen;
    if (phase_ == Phase::Title) {
        screen = golden("title_screen.txt");
    } else if (phase_ == Phase::Ended) {
        screen.clearScreen();
        screen.setPosition(1, 1, true);
    } else {
        screen = golden("main_screen_step0.txt");
        const Waveforms& w = waveforms();
        const auto t = static_cast<std::size_t>(step_);
        for (std::size_t s = 0; s < Signals; ++s) {
            for (std::size_t j = 0; j < 3; ++j) {
                const Level l = w.level[s][t + j];
                const CellAttribute attribute = j == 0 ? Reverse : Normal;
                const int column = Sites[s].column + static_cast<int>(j);
                put(screen, Sites[s].row, column, topCell(l), attribute);
                put(screen, Sites[s].row + 1, column, bottomCell(l), attribute);
            }
        }
        // The readout: a flip-flop counts as 1 only while it is steadily high.
        int value = 0;
        std::string binary;
        for (std::size_t s = 4; s >= 1; --s) {
            const bool one = w.level[s][t] == Level::High;
            binary += one ? '1' : '0';
            value = value * 2 + (one ? 1 : 0);
        }
        put(screen, 12, 11, binary, Normal);
        put(screen, 13, 11, std::string(1, "0123456789ABCDEF"[value]), Normal);
        // The decimal in two cells, the count after a blank in four: blanks fill.
        std::string decimal = std::to_string(value);
        decimal.resize(2, ' ');
        put(screen, 14, 11, decimal, Normal);
        std::string count(1, ' ');
        count += std::to_string(clockCount());
        count.resize(4, ' ');
        put(screen, 15, 10, count, Normal);
        for (int c = 0; c < 63; ++c) {
            const Reveal r = columns_[static_cast<std::size_t>(c)];
            const CellAttribute attribute = r == Reveal::Hidden   ? Hidden
                                            : r == Reveal::Cursor ? Reverse
                                                                  : Normal;
            for (int row = 1; row <= 10; ++row) {
                const Cell cell = screen.cell(row, 11 + c);
                screen.setPosition(row, 11 + c, false);
                screen.setAttribute(attribute);
                screen.writeText(std::span(&cell.character, 1));
            }
        }
        screen.setAttribute(Normal);
        screen.setPosition(1, 1, false);
    }
    for (long i = 0; i < beeps_; ++i) {
        screen.beep();
    }
    (void)screen.takeBeeps();
    return screen;
}

TextScreen ruleModelAfter(const std::vector<PcKey>& keys) {
    RuleModel model;
    model.press(keys);
    return model.screen();
}

}  // namespace cascadix::testing
