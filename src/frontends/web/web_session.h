// What the page's script calls in the WebAssembly module: one run of the
// program driven by whole keys, each frame's changed cells laid out flat, the
// colours and glyph shapes to paint them with, the screen as text or as an
// SVG picture to keep (the step table and the value change dump too), the
// language of the screens and the page's own words in it, and a
// description of all of it (sizes, the fields of a run and a cell, the
// states, the languages) for the script to read.  Each function here
// is exported from the module by its mark; the page calls nothing else.
#pragma once

#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten/em_macros.h>
#define CASCADIX_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define CASCADIX_EXPORT
#endif

extern "C" {

CASCADIX_EXPORT const char* cascadixDescription();
CASCADIX_EXPORT void cascadixStart();
CASCADIX_EXPORT void cascadixStartAt(int step, int predict);
CASCADIX_EXPORT void cascadixSetPredict(int predict);
CASCADIX_EXPORT int cascadixPredicting();
CASCADIX_EXPORT void cascadixKey(int code, int scanCode);
CASCADIX_EXPORT const char* cascadixKeyName(int i);
CASCADIX_EXPORT int cascadixNamedKey(int i);
CASCADIX_EXPORT void cascadixInvalidate();
CASCADIX_EXPORT int cascadixFrame();
CASCADIX_EXPORT const std::int32_t* cascadixRuns();
CASCADIX_EXPORT const std::uint8_t* cascadixCells();
CASCADIX_EXPORT int cascadixCursor();
CASCADIX_EXPORT int cascadixTakeBeeps();
CASCADIX_EXPORT int cascadixState();
CASCADIX_EXPORT const char* cascadixAnnouncement();
CASCADIX_EXPORT int cascadixGlyph(int code);
CASCADIX_EXPORT const char* cascadixColour(int colour);
CASCADIX_EXPORT const std::int32_t* cascadixGlyphShapes(int width, int height);
CASCADIX_EXPORT int cascadixStep();
CASCADIX_EXPORT const char* cascadixScreenText();
CASCADIX_EXPORT const char* cascadixScreenSvg();
CASCADIX_EXPORT const char* cascadixScreenSvgLight();
CASCADIX_EXPORT const char* cascadixTableCsv();
CASCADIX_EXPORT const char* cascadixTimingVcd();
CASCADIX_EXPORT int cascadixExportLength();
CASCADIX_EXPORT int cascadixSetLanguage(int language);
CASCADIX_EXPORT const char* cascadixPageTexts();

}  // extern "C"
