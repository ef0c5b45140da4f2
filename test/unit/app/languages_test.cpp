// The screens in each language: the title and the counter screen at steps 0
// and 10 against literal golden files, English's the same as ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/export.h"
#include "support/screen_dump.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

// Each test draws in one language and leaves English behind it.
class ScreenLanguages : public ::testing::Test {
  protected:
    void TearDown() override { setLanguage(Language::English); }
};

std::filesystem::path golden(std::string_view code, std::string_view name) {
    std::filesystem::path path(CASCADIX_GOLDEN_DIR);
    if (code != "en") {
        path /= std::string(code);
    }
    return path / std::string(name);
}

TEST_F(ScreenLanguages, TitleAndCounterScreensMatchTheirGoldenFiles) {
    for (const LanguageName& name : Languages) {
        SCOPED_TRACE(std::string(name.code));
        setLanguage(name.language);
        EXPECT_EQ(
            screen_dump::compareWithGolden(titleScreen(), golden(name.code, "title_screen.txt")),
            "");
        EXPECT_EQ(screen_dump::compareWithGolden(screenAfterSteps(0),
                                                 golden(name.code, "main_screen_step0.txt")),
                  "");
        EXPECT_EQ(screen_dump::compareWithGolden(screenAfterSteps(10),
                                                 golden(name.code, "main_screen_step10.txt")),
                  "");
    }
}

}  // namespace
}  // namespace cascadix
