// The language the screens are drawn in, and its texts.
#include "texts/texts.h"

namespace cascadix {
namespace {

constexpr TextTable EnglishTable = tableOf(std::array<Translation, 0>{});

Language gLanguage = Language::English;

}  // namespace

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

}  // namespace cascadix
