// The pseudo-terminal session's waits, on a plain shell script.
#include "support/pty_session.h"

#include <gtest/gtest.h>

namespace cascadix::testing {
namespace {

// The program's read count also grows with what it reads from files (and,
// for the real program, with the emulator's answers), so a count reached is
// no proof that the keys were taken: the shell here reads a file before it
// waits a second and only then reads the keys.  The wait must hold out until
// they are read.  In raw mode, as the program has it: each byte can be read
// as it comes.
TEST(PtySession, TheKeysCountAsReadOnlyOnceNoneWaitsInTheTerminal) {
    SpawnOptions raw;
    raw.adjustModes = [](termios& modes) { ::cfmakeraw(&modes); };
    PtySession session("/bin/sh",
                       {"-c",
                        "while read -r line; do :; done </etc/passwd; sleep 1; "
                        "head -c 3 >/dev/null; sleep 5"},
                       raw);
    const std::uint64_t read = session.programBytesRead();
    session.send("abc");
    ASSERT_TRUE(session.waitProgramRead(read, 3));
    EXPECT_FALSE(session.inputWaiting()) << "the keys are still in the terminal";
}

}  // namespace
}  // namespace cascadix::testing
