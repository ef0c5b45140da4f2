// The session fed a script of keys, with a renderer in place of a terminal.
#include "support/in_memory_run.h"

#include <utility>

#include "app/session.h"
#include "support/greedy_bound.h"
#include "terminal/renderer.h"

namespace cascadix::testing {

InMemoryRun runInMemory(const Keys& keys, std::size_t keysPerWait, TerminalSize size,
                        TerminalAbilities abilities) {
    // With 0 keys per wait `next` would never advance and the loop would not end.
    keysPerWait = keysPerWait == 0 ? 1 : keysPerWait;
    InMemoryRun run;
    Session session;
    Renderer renderer;
    renderer.setAbilities(abilities);
    std::size_t next = 0;
    for (;;) {
        RenderedFrame frame;
        // Taken once per frame, so that the renderer and the greedy bound count the same beeps.
        const int beeps = session.takeBeeps();
        renderer.render(session.screen(), beeps, size, frame.bytes);
        if (!run.frames.empty()) {
            frame.bound = greedyFrameBytes(run.frames.back().screen, session.screen(), beeps);
        }
        frame.screen = session.screen();
        frame.planned = renderer.lastPlan().planned;
        frame.planSent = renderer.lastPlan().sent;
        run.frames.push_back(std::move(frame));
        // Tested after rendering, so the last group of keys still gets its frame: 5 keys at 2 per
        // wait give 4 frames, the title included.
        if (next == keys.size()) {
            break;
        }
        for (std::size_t i = 0; i < keysPerWait && next < keys.size() && !session.ended(); ++i) {
            session.receiveKey(keys[next++]);
        }
        if (session.ended()) {
            run.ended = true;
            break;
        }
    }
    // When the session ended, this can differ from the last frame's screen, as the keys after that
    // frame were not rendered.
    run.screen = session.screen();
    return run;
}

}  // namespace cascadix::testing
