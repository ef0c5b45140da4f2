// The four-bit ripple up counter itself, one quarter clock period at a time:
// its five signals, the level of each at each of the 63 steps, the clock
// pulses a whole count takes, and the value the flip-flops hold in binary,
// hexadecimal and decimal.  What the screens draw, the exports write and the
// page says is read from here; nothing here knows how it is drawn.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cascadix {

// The five displayed signals, in this order everywhere: the clock, then the
// Q output of each flip-flop, FF1 the least significant bit.
enum class Signal : std::uint8_t { Clock = 0, FF1 = 1, FF2 = 2, FF3 = 3, FF4 = 4 };
inline constexpr int SignalCount = 5;
inline constexpr int FlipFlopCount = 4;

// The signals in their order, for loops over them.
inline constexpr std::array<Signal, SignalCount> Signals{Signal::Clock, Signal::FF1, Signal::FF2,
                                                         Signal::FF3, Signal::FF4};
inline constexpr std::array<Signal, FlipFlopCount> FlipFlops{Signal::FF1, Signal::FF2, Signal::FF3,
                                                             Signal::FF4};

// The steps, 0 to 62: four to a clock period, the clock high at step 0.
inline constexpr int StepCount = 63;
inline constexpr int LastStep = StepCount - 1;
inline constexpr int StepsPerClockPeriod = 4;
// Four flip-flops count 16 pulses before they are all low again.
inline constexpr int PulsesPerCount = 1 << FlipFlopCount;
inline constexpr int ValueCount = PulsesPerCount;

// The count that `pulses` clock pulses (0 or more) make, 0 to 15: what the
// readout shows once a change has rippled through.  A readout that differs
// from it is a momentary value, passed through while a change ripples down
// the chain.
constexpr int countOfPulses(int pulses) {
    return pulses % PulsesPerCount;
}
constexpr bool isMomentaryValue(int value, int pulses) {
    return value != countOfPulses(pulses);
}

// A signal's level in one step: steady, or changing within it.
enum class Level : std::uint8_t { High, Low, Rising, Falling };

// The clock's period from step 0: high, falling, low, rising.
inline constexpr std::array<Level, StepsPerClockPeriod> ClockPeriod{Level::High, Level::Falling,
                                                                    Level::Low, Level::Rising};

constexpr Level clockLevel(int step) {
    return ClockPeriod[static_cast<std::size_t>(step % StepsPerClockPeriod)];
}

// The levels the signals go through: each flip-flop starts low and toggles
// in the step in which the signal before it in the chain (the clock for FF1)
// falls, so a change ripples down the chain within one step.  The steps go
// on past the last one: the pictures of a step show the two after it too.
inline constexpr int SampledSteps = StepCount + 2;
using Waveforms = std::array<std::array<Level, SampledSteps>, SignalCount>;

constexpr Waveforms rippleWaveforms() {
    Waveforms levels{};
    for (int t = 0; t < SampledSteps; ++t) {
        levels[0][static_cast<std::size_t>(t)] = clockLevel(t);
    }
    for (std::size_t signal = 1; signal < SignalCount; ++signal) {
        bool high = false;
        for (std::size_t t = 0; t < SampledSteps; ++t) {
            if (levels[signal - 1][t] == Level::Falling) {
                levels[signal][t] = high ? Level::Falling : Level::Rising;
                high = !high;
            } else {
                levels[signal][t] = high ? Level::High : Level::Low;
            }
        }
    }
    return levels;
}

inline constexpr Waveforms RippleWaveforms = rippleWaveforms();

// The level of `signal` in `step`, 0 to SampledSteps - 1.
constexpr Level levelAt(Signal signal, int step) {
    return RippleWaveforms[static_cast<std::size_t>(signal)][static_cast<std::size_t>(step)];
}

// Where the level stands once the step is over: a rising edge ends high.
constexpr bool endsHigh(Level level) {
    return level == Level::High || level == Level::Rising;
}

// The value the four flip-flops show in a step, 0 to 15: a flip-flop counts
// as 1 only while it is steadily high, so while a change ripples down the
// chain the value passes through momentary ones (0 at step 5, where FF1 falls
// and FF2 rises).
constexpr int valueAt(int step) {
    int value = 0;
    for (std::size_t bit = 0; bit < FlipFlops.size(); ++bit) {
        if (levelAt(FlipFlops[bit], step) == Level::High) {
            value |= 1 << bit;
        }
    }
    return value;
}

// The value in its three forms: four binary digits (FF4 first), one
// hexadecimal digit, and two decimal characters (a one-digit value followed
// by a blank).
struct ValueTexts {
    std::string_view binary;
    std::string_view hexadecimal;
    std::string_view decimal;
};

// Row n holds the texts of value n.
inline constexpr std::array<ValueTexts, ValueCount> ValueTable{{
    {"0000", "0", "0 "},
    {"0001", "1", "1 "},
    {"0010", "2", "2 "},
    {"0011", "3", "3 "},
    {"0100", "4", "4 "},
    {"0101", "5", "5 "},
    {"0110", "6", "6 "},
    {"0111", "7", "7 "},
    {"1000", "8", "8 "},
    {"1001", "9", "9 "},
    {"1010", "A", "10"},
    {"1011", "B", "11"},
    {"1100", "C", "12"},
    {"1101", "D", "13"},
    {"1110", "E", "14"},
    {"1111", "F", "15"},
}};

constexpr const ValueTexts& valueTexts(int value) {
    return ValueTable[static_cast<std::size_t>(value & (ValueCount - 1))];
}

// The value four binary digits ("0110", FF4 first) stand for; a digit other
// than '1' counts as 0.
constexpr int valueOfBinary(std::string_view digits) {
    int value = 0;
    for (const char digit : digits) {
        value = value * 2 + (digit == '1' ? 1 : 0);
    }
    return value;
}

}  // namespace cascadix
