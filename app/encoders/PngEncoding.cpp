#include "PngEncoding.h"

#include <png.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

// The resolution the program's pictures have always said: 100 dots an inch.
constexpr png_uint_32 DotsPerMetre = 3937;

// What the write met, for the C++ around libpng to act on.
struct Outcome {
    QByteArray *bytes = nullptr;
    bool outOfMemory = false;
    std::string why;
};

Outcome &OutcomeOf(png_structp png)
{
    return *static_cast<Outcome *>(png_get_error_ptr(png));
}

// libpng's errors end the write where they happen: back to WriteRows.
[[noreturn]] void Fail(png_structp png, png_const_charp message)
{
    try {
        OutcomeOf(png).why = message;
    } catch (const std::bad_alloc &) {
        OutcomeOf(png).outOfMemory = true;
    }
    png_longjmp(png, 1);
}

void Ignore(png_structp, png_const_charp)
{
}

png_voidp Allocate(png_structp png, png_alloc_size_t size)
{
    void *memory = std::malloc(size);
    if (!memory)
        static_cast<Outcome *>(png_get_mem_ptr(png))->outOfMemory = true;
    return memory;
}

void Free(png_structp, png_voidp memory)
{
    std::free(memory);
}

void Append(png_structp png, png_bytep data, png_size_t length)
{
    Outcome &outcome = *static_cast<Outcome *>(png_get_io_ptr(png));
    try {
        outcome.bytes->append(reinterpret_cast<const char *>(data), qsizetype(length));
        return;
    } catch (const std::bad_alloc &) {
        outcome.outOfMemory = true;
    }
    png_error(png, "out of memory");
}

void Flush(png_structp)
{
}

// Apart from the C++ around it: an error jumps back into this function,
// past no destructor.
bool WriteRows(png_structp png, png_infop info, Outcome &outcome, const RgbaFrame &frame, bool keepsAlpha)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &outcome, Append, Flush);
    png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8,
                 keepsAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, DotsPerMetre, DotsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // An opaque picture's alpha is left out as each row is written.
    if (!keepsAlpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < frame.height; ++y)
        png_write_row(png, frame.Row(y));
    png_write_end(png, info);
    return true;
}

} // namespace

Failure EncodePng(const RgbaFrame &frame, bool keepsAlpha, QByteArray &bytes)
{
    Outcome outcome{&bytes, false, {}};
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &outcome, Fail, Ignore, &outcome, Allocate,
                                                Free);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Nothing made is memory that ran out.
    const bool made = info != nullptr;
    const bool written = made && WriteRows(png, info, outcome, frame, keepsAlpha);
    png_destroy_write_struct(&png, &info);
    if (written)
        return std::nullopt;
    if (outcome.outOfMemory || !made)
        throw std::bad_alloc();
    return outcome.why;
}
