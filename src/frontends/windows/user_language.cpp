// GetUserPreferredUILanguages gives the user's languages, most preferred
// first, as language tags ("de-DE") in one string list.
#include "frontends/windows/user_language.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace cascadix {

Language userInterfaceLanguage() {
    ULONG count = 0;
    ULONG length = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0) {
        return Language::English;
    }
    std::vector<wchar_t> names(length);
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) {
        return Language::English;
    }
    // Each tag ends with a NUL, the list with another.
    for (const wchar_t* name = names.data(); *name != L'\0'; name += std::wcslen(name) + 1) {
        std::string tag;
        for (const wchar_t* c = name; *c != L'\0'; ++c) {
            tag += *c < 128 ? static_cast<char>(*c) : '?';
        }
        if (const auto language = languageOfLocale(tag)) {
            return *language;
        }
    }
    return Language::English;
}

}  // namespace cascadix
