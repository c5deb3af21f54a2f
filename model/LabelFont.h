#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace model {

// A line of text set in the labels' font at one size: its coverage, a byte
// a pixel from 0 (none) to 255, rows from the top.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

// The labels' font, found through fontconfig (a bold sans serif, DejaVu
// Sans where it is installed) and drawn by FreeType, its glyphs kept once
// drawn. Not shared between threads: each keeps its own.
class LabelFont {
public:
    // Raises a ProgramError when no font can be found or read.
    LabelFont();
    ~LabelFont();
    LabelFont(const LabelFont &) = delete;
    LabelFont &operator=(const LabelFont &) = delete;

    // The text (UTF-8), one line, its height the font's line at that size.
    TextImage Set(const std::string &text, int pixelSize);
    // Its width alone.
    int Width(const std::string &text, int pixelSize);

private:
    struct Glyph {
        int left = 0; // from the pen, and from the baseline up to the top row
        int top = 0;
        int width = 0;
        int rows = 0;
        int advance = 0;
        std::vector<std::uint8_t> coverage;
    };
    struct Line {
        int ascent = 0;
        int height = 0;
    };
    const Glyph &GlyphOf(char32_t character);
    Line Sized(int pixelSize);

    struct Library;
    std::unique_ptr<Library> m_library;
    int m_pixelSize = 0;
    std::map<char32_t, Glyph> m_glyphs; // at m_pixelSize
};

} // namespace model
