// Pixel memory for the art canvas and its masks: large blocks are kept when their image goes and
// handed to the next image that fits, so drawing picture after picture (hint pictures, plates)
// does not take fresh pages, and their page faults, every time. Cairo only; render layer inside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct _cairo_surface;

namespace rt {

// Cleared memory of `bytes` for an image: a kept block that fits, else fresh memory.
std::vector<uint8_t> TakeArtMemory(size_t bytes);
// A copy of an image's memory, in a kept block that fits when there is one (not cleared first).
std::vector<uint8_t> CopyArtMemory(const std::vector<uint8_t>& from);
// Hands an image's memory back: kept when it is large and the keep has room, else freed.
void GiveArtMemory(std::vector<uint8_t> memory);

// A cleared image surface of `format` (a cairo_format_t), which returns its memory to the keep
// when destroyed. Check cairo_surface_status as for any image surface.
_cairo_surface* NewArtSurface(int format, int width, int height);

// Bytes kept for reuse now (tests).
size_t KeptArtBytes();
// Hands the kept blocks back to the system (between levels: the keep serves the pictures of one
// level, such as hint pictures drawn again and again, and must not grow a session).
void ReleaseKeptArt();

}  // namespace rt
