// The language the screens are drawn in, and its texts.
#include "texts/texts.h"

namespace cascadix {
namespace {

// Built from no translations, so the table holds the English texts alone.
constexpr TextTable EnglishTable = tableOf(std::array<Translation, 0>{});

Language gLanguage = Language::English;

}  // namespace

// English skips the lookup; a language whose lookup gives null gets the English table.
const TextTable& textsOf(Language language) {
    if (language != Language::English) {
        if (const TextTable* table = translatedTable(nameOf(language).code)) {
            return *table;
        }
    }
    return EnglishTable;
}

void setLanguage(Language language) {
    gLanguage = language;
}

Language currentLanguage() {
    return gLanguage;
}

std::string_view text(TextId id) {
    return textsOf(gLanguage)[static_cast<std::size_t>(id)];
}

// Marks are filled in list order, so a mark inside an earlier value is still filled by a later
// entry.
std::string filled(std::string_view text, std::initializer_list<MarkValue> values) {
    std::string result(text);
    for (const MarkValue& value : values) {
        // Searching resumes past the inserted value, so a value containing its own mark cannot
        // loop forever.
        for (std::size_t at = result.find(value.mark); at != std::string::npos;
             at = result.find(value.mark, at + value.value.size())) {
            result.replace(at, value.mark.size(), value.value);
        }
    }
    return result;
}

}  // namespace cascadix
