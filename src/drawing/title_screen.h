// The title screen: logo box, title box and the prompt, with the cursor left
// visible after the prompt.
#pragma once

#include "screen/text_screen.h"

namespace cascadix {

void drawTitleScreen(TextScreen& screen);

}  // namespace cascadix
