// The screens in each language: the title and the counter screen at steps 0
// and 10 against literal golden files, English's the same as ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// The fields of one CSV line as RFC 4180 reads them.
std::vector<std::string> csvFields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// In every language the step table keeps its shape: a header and 63 rows of
// eleven fields, the header's names all given, the levels and the
// momentary column in the language's words.
TEST_F(ScreenLanguages, TheStepTableKeepsItsElevenColumns) {
    for (const LanguageName& name : Languages) {
        SCOPED_TRACE(std::string(name.code));
        setLanguage(name.language);
        const std::string csv = stepTableCsv();
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < csv.size();) {
            const std::size_t end = csv.find("\r\n", at);
            ASSERT_NE(end, std::string::npos);
            lines.push_back(csv.substr(at, end - at));
            at = end + 2;
        }
        ASSERT_EQ(lines.size(), 64U);
        for (const std::string& field : csvFields(lines[0])) {
            EXPECT_FALSE(field.empty()) << lines[0];
        }
        EXPECT_EQ(csvFields(lines[0]).size(), 11U) << lines[0];
        const std::vector<std::string> step29 = csvFields(lines[30]);
        ASSERT_EQ(step29.size(), 11U) << lines[30];
        EXPECT_EQ(step29[0], "29");
        EXPECT_EQ(step29[1], levelText(Level::Falling));
        EXPECT_EQ(step29[4], levelText(Level::Falling)) << "Q3 falls at step 29";
        EXPECT_EQ(step29[5], levelText(Level::Rising)) << "Q4 rises";
        EXPECT_EQ(step29[10], text(TextId::TableYes));
        EXPECT_EQ(csvFields(lines[31])[10], text(TextId::TableNo));
        for (const std::string& line : lines) {
            EXPECT_EQ(csvFields(line).size(), 11U) << line;
        }
    }
}

}  // namespace
}  // namespace cascadix
