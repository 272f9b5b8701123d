// The pixel size of an SVG or PNG picture read from its header, without decoding the picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zel::sdl {

struct PixelSize {
    float w = 0, h = 0;
};

// The root <svg> element's width and height attributes in px (px, pt, pc, mm, cm and in are
// converted at 96 px per inch, as the rasteriser does); without usable ones, the viewBox size.
// Nothing when neither gives a positive size.
std::optional<PixelSize> svg_pixel_size(std::string_view svg_text);

// Width and height from a PNG's header; nothing when the bytes are not a PNG.
std::optional<PixelSize> png_pixel_size(std::string_view file_bytes);

// Reads a file, at most `max_bytes` of it; nothing when it cannot be opened.
std::optional<std::string> read_file_prefix(const std::string& path, std::size_t max_bytes);

}  // namespace zel::sdl
