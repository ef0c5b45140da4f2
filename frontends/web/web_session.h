// What the page's script calls in the WebAssembly module: one run of the
// program driven by whole keys, and each frame's changed cells laid out flat.
#pragma once

#include <cstdint>

extern "C" {

void cascadixStart();
void cascadixKey(int code, int scanCode);
void cascadixInvalidate();
int cascadixFrame();
const std::int32_t* cascadixRuns();
const std::uint8_t* cascadixCells();
int cascadixCursor();
int cascadixTakeBeeps();
int cascadixState();
const char* cascadixAnnouncement();
int cascadixGlyph(int code);

}  // extern "C"
