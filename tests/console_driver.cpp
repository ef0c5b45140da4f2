// Test-only program for the end-to-end tests: runs the console on a real
// terminal, shows each key code it receives as decimal bytes on successive
// rows, and ends on a chosen key (argument: its bytes, e.g. "27" or "0,68").
//
// Row 25 holds a fixed pattern in the three attributes and the key count.
// Keys with a job: 'b' beeps, 'c' shows the cursor at (25, 75), 'A' aborts,
// 'E' throws an exception out of the session.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "key_source.h"
#include "terminal.h"
#include "text_screen.h"

namespace {

using namespace cascadix;

std::string parseKey(const char* text) {
    std::string key;
    for (const char* p = text; *p != '\0';) {
        char* end = nullptr;
        key += static_cast<char>(std::strtol(p, &end, 10));
        if (end == p) break;
        p = *end == ',' ? end + 1 : end;
    }
    return key;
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

int runSession(TextScreen& screen, KeySource& keys, const std::string& endKey) {
    screen.setAttribute(Normal);
    screen.clearScreen();
    drawPattern(screen);
    std::int16_t count = 0;
    bool cursorShown = false;
    for (;;) {
        std::string key = screen.pollKey();
        if (key.empty()) {
            screen.setPosition(25, 60, false);
            screen.writeText("keys");
            screen.writeNumber(count);
            if (cursorShown) screen.setPosition(25, 75, true);
            keys.waitForKeys(screen);
            continue;
        }
        if (key == endKey) break;
        std::string shown;
        for (unsigned char c : key) {
            if (!shown.empty()) shown += ' ';
            shown += std::to_string(c);
        }
        shown.resize(20, ' ');
        screen.setPosition(count % 24 + 1, 1, false);
        screen.writeText(shown);
        ++count;
        cursorShown = key == "c";
        if (key == "b") screen.beep();
        if (key == "A") std::abort();
        if (key == "E") throw std::runtime_error("asked to fail");
    }
    screen.setAttribute(Normal);
    screen.clearScreen();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto reason = Terminal::unusableReason()) {
        std::fprintf(stderr, "console_driver: %.*s\n", static_cast<int>(reason->size()),
                     reason->data());
        return 2;
    }
    const std::string endKey = argc > 1 ? parseKey(argv[1]) : std::string("\x1b");
    try {
        Terminal terminal;
        TextScreen screen;
        const int status = runSession(screen, terminal, endKey);
        terminal.finish(screen);
        return status;
    } catch (const SessionEnded& ended) {
        return ended.exitStatus;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "console_driver: %s\n", error.what());
        return 1;
    }
}
