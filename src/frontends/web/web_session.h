// What the page's script calls in the WebAssembly module: one run of the
// program driven by whole keys, each frame's changed cells laid out flat, the
// colours and glyph shapes to paint them with, and the screen as text or as
// an SVG picture to keep.
#pragma once

#include <cstdint>

extern "C" {

void cascadixStart();
void cascadixKey(int code, int scanCode);
const char* cascadixKeyName(int i);
int cascadixNamedKey(int i);
void cascadixInvalidate();
int cascadixFrame();
const std::int32_t* cascadixRuns();
const std::uint8_t* cascadixCells();
int cascadixCursor();
int cascadixTakeBeeps();
int cascadixState();
const char* cascadixAnnouncement();
int cascadixGlyph(int code);
const char* cascadixColour(int colour);
const std::int32_t* cascadixGlyphShapes(int width, int height);
int cascadixStep();
const char* cascadixScreenText();
const char* cascadixScreenSvg();
int cascadixExportLength();

}  // extern "C"
