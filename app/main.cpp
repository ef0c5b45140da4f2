// Program entry: checks that it runs on a terminal, takes the terminal over,
// runs the session and hands the terminal back on every way out.
#include <cstdio>
#include <exception>

#include "key_source.h"
#include "program_loop.h"
#include "terminal.h"
#include "text_screen.h"

int main() {
    using namespace cascadix;
    if (const auto reason = Terminal::unusableReason()) {
        std::fprintf(stderr, "cascadix: %.*s\n", static_cast<int>(reason->size()), reason->data());
        return 2;
    }
    try {
        Terminal terminal;
        TextScreen screen;
        const int status = ProgramLoop(screen, terminal).run();
        terminal.finish(screen);
        return status;
    } catch (const SessionEnded& ended) {
        return ended.exitStatus;  // the terminal was handed back as `terminal` went
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cascadix: %s\n", error.what());
        return 1;
    }
}
