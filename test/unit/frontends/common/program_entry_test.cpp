// What main() does around a session: an error that escapes it is said on
// standard error and ends the program with a failure status, never 0; a
// session that ends by itself keeps its own status.
#include "frontends/common/program_entry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace cascadix {
namespace {

TEST(ReportingErrors, AnEscapedErrorIsSaidAndEndsWithStatusOne) {
    struct Case {
        const char* what;
        bool throws;
        int status;  // what the session returns when it does not throw
        int expectedStatus;
        std::string message;  // on standard error
    };
    const Case cases[] = {
        {"a session that ends", false, 0, 0, ""},
        {"a session that ends with a status", false, 129, 129, ""},
        {"an error escapes", true, 0, 1, "cascadix: the terminal went away\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStderr();
        const int status = reportingErrors([&] {
            if (c.throws) {
                throw std::runtime_error("the terminal went away");
            }
            return c.status;
        });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(status, c.expectedStatus);
    }
}

}  // namespace
}  // namespace cascadix
