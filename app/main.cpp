// Program entry: checks that it runs on a terminal, takes the terminal over,
// runs the session and hands the terminal back on every way out.
#include <cstdio>
#include <exception>
#include <string>

#include "key_source.h"
#include "terminal.h"
#include "text_screen.h"

namespace {

// Until the program loop lands: a cleared screen that ends on Esc.
int runSession(cascadix::TextScreen& screen, cascadix::KeySource& keys) {
    using namespace cascadix;
    screen.setAttribute(Normal);
    screen.clearScreen();
    for (;;) {
        const std::string key = screen.pollKey();
        if (key.empty()) {
            keys.waitForKeys(screen);
        } else if (key == std::string(1, static_cast<char>(keys::Esc))) {
            screen.setAttribute(Normal);
            screen.clearScreen();
            return 0;
        }
    }
}

}  // namespace

int main() {
    using namespace cascadix;
    if (const auto reason = Terminal::unusableReason()) {
        std::fprintf(stderr, "cascadix: %.*s\n", static_cast<int>(reason->size()), reason->data());
        return 2;
    }
    try {
        Terminal terminal;
        TextScreen screen;
        const int status = runSession(screen, terminal);
        terminal.finish(screen);
        return status;
    } catch (const SessionEnded& ended) {
        return ended.exitStatus;  // the terminal was handed back as `terminal` went
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cascadix: %s\n", error.what());
        return 1;
    }
}
