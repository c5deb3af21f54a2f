#include "LabelFont.h"

#include "base/ProgramError.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace model {

namespace {

constexpr const char *FontPattern = "DejaVu Sans:style=Bold";

[[noreturn]] void NoFont(const char *why)
{
    throw ProgramError(ErrorRecord{1, std::string("FreeType"), std::string("No font for the labels: ") + why});
}

// The file fontconfig matches to the pattern, as a desktop would pick it.
std::string FontFile()
{
    FcConfig *config = FcInitLoadConfigAndFonts();
    if (!config)
        NoFont("fontconfig could not be read");
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(FontPattern));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8 *name = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch)
        file = reinterpret_cast<const char *>(name);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (file.empty())
        NoFont("fontconfig matched none");
    return file;
}

// The next character of UTF-8 text, from at; a broken sequence is skipped.
char32_t NextCharacter(const std::string &text, std::size_t &at)
{
    const auto byte = [&text](std::size_t i) { return char32_t(static_cast<unsigned char>(text[i])); };
    const char32_t first = byte(at++);
    int following = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : 0;
    char32_t character = following == 0 ? first : first & (0x3fu >> following);
    for (; following > 0 && at < text.size(); --following)
        character = (character << 6) | (byte(at++) & 0x3fu);
    return character;
}

} // namespace

struct LabelFont::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Library()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

LabelFont::LabelFont() : m_library(std::make_unique<Library>())
{
    const std::string file = FontFile();
    if (FT_Init_FreeType(&m_library->library) != 0)
        NoFont("FreeType could not start");
    if (FT_New_Face(m_library->library, file.c_str(), 0, &m_library->face) != 0)
        NoFont("the font file could not be read");
}

LabelFont::~LabelFont() = default;

LabelFont::Line LabelFont::Sized(int pixelSize)
{
    FT_Face face = m_library->face;
    if (pixelSize != m_pixelSize) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0)
            NoFont("the font has no such size");
        m_pixelSize = pixelSize;
        m_glyphs.clear();
    }
    const FT_Size_Metrics &metrics = face->size->metrics;
    return {int(metrics.ascender >> 6), int((metrics.ascender - metrics.descender) >> 6)};
}

const LabelFont::Glyph &LabelFont::GlyphOf(char32_t character)
{
    if (const auto found = m_glyphs.find(character); found != m_glyphs.end())
        return found->second;
    FT_Face face = m_library->face;
    Glyph glyph;
    if (FT_Load_Char(face, character, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap &bitmap = slot->bitmap;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = int(bitmap.width);
        glyph.rows = int(bitmap.rows);
        glyph.advance = int(slot->advance.x >> 6);
        glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.rows));
        for (int row = 0; row < glyph.rows; ++row)
            std::copy_n(bitmap.buffer + row * bitmap.pitch, glyph.width,
                        glyph.coverage.begin() + std::ptrdiff_t(row) * glyph.width);
    }
    return m_glyphs.emplace(character, std::move(glyph)).first->second;
}

int LabelFont::Width(const std::string &text, int pixelSize)
{
    Sized(pixelSize);
    int width = 0;
    for (std::size_t at = 0; at < text.size();)
        width += GlyphOf(NextCharacter(text, at)).advance;
    return width;
}

TextImage LabelFont::Set(const std::string &text, int pixelSize)
{
    const Line line = Sized(pixelSize);
    TextImage image{Width(text, pixelSize), line.height, {}};
    image.coverage.assign(std::size_t(image.width) * std::size_t(image.height), 0);
    int pen = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Glyph &glyph = GlyphOf(NextCharacter(text, at));
        for (int row = 0; row < glyph.rows; ++row) {
            const int y = line.ascent - glyph.top + row;
            for (int column = 0; column < glyph.width; ++column) {
                const int x = pen + glyph.left + column;
                if (x < 0 || y < 0 || x >= image.width || y >= image.height)
                    continue;
                std::uint8_t &pixel = image.coverage[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
                pixel = std::max(pixel, glyph.coverage[std::size_t(row) * std::size_t(glyph.width) + std::size_t(column)]);
            }
        }
        pen += glyph.advance;
    }
    return image;
}

} // namespace model
