// The work of a forward step as the terminal front end does it, for counting
// instructions under callgrind: the real session and the renderer in memory,
// the title frame, one key into the main screen, then N steps forward
// (Space), each frame rendered into a string.  N is the first argument (63
// unless given); `instructions-per-step` runs it for 63 and for 0 steps and
// divides the difference.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/session.h"
#include "screen/pc_key.h"
#include "terminal/renderer.h"

int main(int argc, char** argv) {
    using namespace cascadix;
    const int steps = argc > 1 ? std::atoi(argv[1]) : 63;
    const TerminalSize size{TextScreen::Columns, TextScreen::Rows};
    Session session;
    Renderer renderer;
    std::string out;
    const auto renderFrame = [&] {
        out.clear();
        renderer.render(session.screen(), session.takeBeeps(), size, out);
        return out.size();
    };
    renderFrame();  // the title
    session.receiveKey(PcKey::ordinary('x'));
    renderFrame();  // the main screen at step 0
    std::size_t bytes = 0;
    for (int i = 0; i < steps; ++i) {
        session.receiveKey(keys::Space);
        bytes += renderFrame();
    }
    // The bytes are printed so that no frame's work can be left out.
    std::printf("%d steps, %zu bytes\n", steps, bytes);
    return 0;
}
