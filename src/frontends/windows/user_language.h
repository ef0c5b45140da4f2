// The language a Windows user has asked for: the first of the user's
// preferred UI languages that the program has a translation for.
#pragma once

#include "texts/texts.h"

namespace cascadix {

Language userInterfaceLanguage();

}  // namespace cascadix
