// Test-only program for the end-to-end tests: runs the terminal front end
// with the key decoder, shows each key it receives as its codes in decimal (a
// character code, or 0 and a scan code) on successive rows, and ends on a
// chosen key (argument: its codes, e.g. "27" or "0,68").
//
// Row 25 holds a fixed pattern in the three attributes and the key count.
// Keys with a job: 'b' beeps, 'c' shows the cursor at (25, 75), 'A' aborts,
// 'E' throws an exception out of the session.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontends/posix/terminal.h"
#include "screen/text_screen.h"
#include "terminal/key_decoder.h"

namespace {

using namespace cascadix;

std::string parseKey(const char* text) {
    std::string key;
    for (const char* p = text; *p != '\0';) {
        char* end = nullptr;
        key += static_cast<char>(std::strtol(p, &end, 10));
        if (end == p) {
            break;
        }
        p = *end == ',' ? end + 1 : end;
    }
    return key;
}

// A key as the codes a PC gives for it: the character, or 0 and the scan code.
std::string codesOf(PcKey key) {
    if (!key.isExtended()) {
        return std::string(1, static_cast<char>(key.code()));
    }
    return std::string{'\0', static_cast<char>(key.scan())};
}

void drawPattern(TextScreen& screen) {
    screen.setPosition(25, 1, false);
    screen.writeText("┌─┐│└┘├┤┼█▄═║╔╗╚╝╟╢");
    screen.setPosition(25, 30, false);
    screen.setAttribute(Reverse);
    screen.writeText("Reverse");
    screen.setPosition(25, 40, false);
    screen.setAttribute(Hidden);
    screen.writeText("Hidden┐");
    screen.setAttribute(Normal);
}

// Shows each key it receives; ends on `endKey`.
class KeyEcho {
  public:
    explicit KeyEcho(std::string endKey) : endKey_(std::move(endKey)) {
        screen_.setAttribute(Normal);
        screen_.clearScreen();
        drawPattern(screen_);
        showCount();
    }

    const TextScreen& screen() const { return screen_; }
    int takeBeeps() { return screen_.takeBeeps(); }
    bool ended() const { return ended_; }
    std::optional<Duration> untilWake() const {
        if (!decoder_.pending()) {
            return std::nullopt;
        }
        return decoder_.untilResolved();
    }
    void receiveBytes(std::string_view bytes) {
        decoder_.feed(bytes);
        takeKeys();
    }
    void elapse(Duration silence) {
        decoder_.elapse(silence);
        takeKeys();
    }
    std::vector<std::string> takeDeviceStrings() { return decoder_.takeDeviceStrings(); }

  private:
    void takeKeys() {
        for (const PcKey key : decoder_.takeKeys()) {
            if (ended_) {
                return;
            }
            echo(codesOf(key));
        }
        showCount();
    }

    void echo(const std::string& key) {
        if (key == endKey_) {
            screen_.setAttribute(Normal);
            screen_.clearScreen();
            ended_ = true;
            return;
        }
        std::string shown;
        for (unsigned char c : key) {
            if (!shown.empty()) {
                shown += ' ';
            }
            shown += std::to_string(c);
        }
        shown.resize(20, ' ');
        screen_.setPosition(count_ % 24 + 1, 1, false);
        screen_.writeText(shown);
        ++count_;
        cursorShown_ = key == "c";
        if (key == "b") {
            screen_.beep();
        }
        if (key == "A") {
            std::abort();
        }
        if (key == "E") {
            throw std::runtime_error("asked to fail");
        }
    }

    void showCount() {
        if (ended_) {
            return;
        }
        screen_.setPosition(25, 60, false);
        screen_.writeText("keys");
        screen_.writeNumber(count_);
        if (cursorShown_) {
            screen_.setPosition(25, 75, true);
        }
    }

    TextScreen screen_;
    KeyDecoder decoder_;
    std::string endKey_;
    std::int16_t count_ = 0;
    bool cursorShown_ = false;
    bool ended_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (const auto reason = Terminal::unusableReason()) {
        std::fprintf(stderr, "terminal_driver: %.*s\n", static_cast<int>(reason->size()),
                     reason->data());
        return 2;
    }
    const std::string endKey = argc > 1 ? parseKey(argv[1]) : std::string("\x1b");
    try {
        Terminal terminal;
        KeyEcho echo(endKey);
        return terminal.run(echo);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "terminal_driver: %s\n", error.what());
        return 1;
    }
}
