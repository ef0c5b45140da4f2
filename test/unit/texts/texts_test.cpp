// The rules a translation must keep, case by case, and the language chosen
// for the screens.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace cascadix {
namespace {

// Holds translations to the limits of the English text they replace, then checks how the screens'
// language is chosen. Each rule case finds its English entry by TextId, which works only while
// EnglishTexts stands in the enum's order, and gives it to text_rules::fits with the translation.
// The language tests start from a code, from environment variables, or from setLanguage and what
// text() then returns. The language set stays set between calls, so the test that changes it puts
// English back.
const TextEntry& entry(TextId id) {
    return EnglishTexts[static_cast<std::size_t>(id)];
}

TEST(TextRules, TranslationsThatFitAndThoseThatDoNot) {
    // Fifty-seven cells, so that a name appended to them starts in column 58.
    const std::string help57(57, '-');
    struct Case {
        TextId id;
        std::string text;
        bool fits;
        const char* why;
    };
    // Widths are in cells, not bytes: "Binär  : " is ten bytes of UTF-8 but nine cells. Marks
    // count at the width of their values: one cell each in PredictWrongRipple (3 + 2 spaces + 38
    // dots = 43), five each in PredictTally (16 + 2 * 5 = 26). The HelpLine moved to column 57
    // ends in two blanks, so it still has 80 cells and fails for its column alone.
    const Case cases[] = {
        {TextId::BinaryLabel, "Binär  : ", true, "nine cells, ä on the code page"},
        {TextId::BinaryLabel, "Binär : ", false, "eight cells"},
        {TextId::BinaryLabel, "Binärwert: ", false, "eleven cells"},
        {TextId::ClockLabel, "Takte  :", true, "eight cells"},
        {TextId::TitlePrompt, std::string(66, 'x'), true, "the longest prompt"},
        {TextId::TitlePrompt, std::string(67, 'x'), false, "the cursor would leave the row"},
        {TextId::TitleSubtitle, "À la carte", false, "À is not on code page 437"},
        {TextId::TitleSubtitle, "Éléments", true, "É is"},
        {TextId::TitleSubtitle, "two\nlines", false, "a line end"},
        {TextId::TitleTelephone, "Telefon: 555-0164", true, "the number kept"},
        {TextId::TitleTelephone, "Telefon: 5550164", false, "the number changed"},
        {TextId::HelpLine, help57 + "Brackenhallowmirefield ", true, "the name in column 58"},
        {TextId::HelpLine, help57.substr(1) + "Brackenhallowmirefield  ", false,
         "the name in column 57"},
        {TextId::HelpLine, help57 + "Brackenhallowmirefield", false, "79 cells"},
        {TextId::PredictRight, "Ja: {said}. Angezeigt: {shown}.", true, "both marks"},
        {TextId::PredictRight, "Ja: {said}.", false, "{shown} dropped"},
        {TextId::PredictRight, "Ja: {said} {said}. Angezeigt: {shown}.", false, "{said} twice"},
        {TextId::PredictWrongRipple, "{said} {shown} {count}" + std::string(38, '.'), true,
         "43 cells filled"},
        {TextId::PredictWrongRipple, "{said} {shown} {count}" + std::string(39, '.'), false,
         "44 cells filled"},
        {TextId::PredictTally, " Richtig: {right} von {made}.", true,
         "26 cells with five digits each"},
        {TextId::PredictTally, " Richtig: {right} von {made}.!", false, "27 cells"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_rules::fits(entry(c.id), c.text), c.fits) << c.why << ": " << c.text;
    }
}

TEST(TextRules, APoEntryMustNameATextAndItsEnglishAsItStands) {
    EXPECT_TRUE(text_rules::isProgramText("binary label", "Binary : "));
    EXPECT_FALSE(text_rules::isProgramText("binary label", "Binary: ")) << "old English";
    EXPECT_FALSE(text_rules::isProgramText("binary", "Binary : ")) << "no such text";
    EXPECT_TRUE(text_rules::fitsText("binary label", "")) << "untranslated: English stands";
}

TEST(Language, ChosenByCodeEnglishWhereThereIsNoTranslation) {
    EXPECT_EQ(languageNamed("de"), Language::German);
    EXPECT_EQ(languageNamed("it"), Language::Italian);
    // Codes match by case, and an unknown one gives nullopt, not English.
    EXPECT_EQ(languageNamed("DE"), std::nullopt);
    EXPECT_EQ(languageNamed("pt"), std::nullopt);
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(text(TextId::ClockLabel), "Clock  :");
    setLanguage(Language::German);
    EXPECT_EQ(text(TextId::ClockLabel), "Takte  :");
    EXPECT_EQ(textsOf(Language::English)[static_cast<std::size_t>(TextId::ClockLabel)], "Clock  :");
    // Without this a later test in the same run would start in German. A failed EXPECT above does
    // not return, so this line is still reached.
    setLanguage(Language::English);
    EXPECT_EQ(text(TextId::ClockLabel), "Clock  :");
}

TEST(Language, OfTheEnvironmentAsGettextOrdersTheVariables) {
    using Variables = std::map<std::string, std::string>;
    struct Case {
        Variables set;
        Language language;
        const char* why;
    };
    // What follows the language code does not count: "it_IT@euro" is Italian, "de_AT" German. In
    // "pt_BR:it:de" the first entry has no translation, so the second decides.
    const Case cases[] = {
        {{}, Language::English, "none set"},
        {{{"LANG", "de_DE.UTF-8"}}, Language::German, "LANG"},
        {{{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}},
         Language::Spanish,
         "LC_MESSAGES before LANG"},
        {{{"LC_MESSAGES", "es_ES"}, {"LC_ALL", "it_IT@euro"}},
         Language::Italian,
         "LC_ALL before LC_MESSAGES"},
        {{{"LC_ALL", "it_IT"}, {"LANGUAGE", "fr"}}, Language::French, "LANGUAGE first"},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "de_AT"}},
         Language::German,
         "empty values are not set"},
        {{{"LANGUAGE", "pt_BR:it:de"}}, Language::Italian, "LANGUAGE's first with a translation"},
        {{{"LANGUAGE", "pt_BR:nl"}, {"LANG", "de_DE"}},
         Language::English,
         "LANGUAGE with none: English, not the next variable"},
        {{{"LANG", "pt_BR.UTF-8"}}, Language::English, "no translation"},
        {{{"LANG", "C"}}, Language::English, "the C locale"},
        {{{"LANG", "POSIX"}, {"LANGUAGE", ":"}}, Language::English, "nothing in the list"},
    };
    for (const Case& c : cases) {
        // Takes the place of the real environment, so the machine's own variables cannot change a
        // result. A name not in the map gives a null pointer, as getenv does.
        const auto variable = [&c](const char* name) -> const char* {
            const auto found = c.set.find(name);
            return found == c.set.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(languageOfEnvironment(variable), c.language) << c.why;
    }
}

}  // namespace
}  // namespace cascadix
