#include "JpegEncoding.h"

// libjpeg's header needs stdio's FILE.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <new>

namespace {

constexpr int Quality = 75;
// The resolution the program's pictures have always said.
constexpr UINT16 DotsPerInch = 100;

// libjpeg's error manager, and where its errors jump back to.
struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char why[JMSG_LENGTH_MAX];
    bool outOfMemory;
};

[[noreturn]] void Fail(j_common_ptr info)
{
    auto *errors = reinterpret_cast<Errors *>(info->err);
    errors->outOfMemory = info->err->msg_code == JERR_OUT_OF_MEMORY;
    (*info->err->format_message)(info, errors->why);
    std::longjmp(errors->back, 1);
}

// Where libjpeg puts what it encoded: into the bytes, a buffer at a time.
struct Destination {
    jpeg_destination_mgr manager;
    QByteArray *bytes;
    JOCTET buffer[1 << 16];
};

Destination &DestinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<Destination *>(info->dest);
}

void Keep(j_compress_ptr info, std::size_t length)
{
    Destination &destination = DestinationOf(info);
    try {
        destination.bytes->append(reinterpret_cast<const char *>(destination.buffer), qsizetype(length));
        return;
    } catch (const std::bad_alloc &) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
    }
    (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
}

void Begin(j_compress_ptr info)
{
    Destination &destination = DestinationOf(info);
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = sizeof destination.buffer;
}

boolean KeepAll(j_compress_ptr info)
{
    Keep(info, sizeof DestinationOf(info).buffer);
    Begin(info);
    return TRUE;
}

void KeepTheRest(j_compress_ptr info)
{
    Keep(info, sizeof DestinationOf(info).buffer - DestinationOf(info).manager.free_in_buffer);
}

// Apart from the C++ around it: an error jumps back into this function,
// past no destructor.
bool Compress(jpeg_compress_struct &info, Destination &destination, const RgbaFrame &frame)
{
    if (setjmp(reinterpret_cast<Errors *>(info.err)->back))
        return false;
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(frame.width);
    info.image_height = JDIMENSION(frame.height);
    // Read as RGB with a fourth byte that is skipped: the alpha.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&info);
    info.density_unit = 1; // dots an inch
    info.X_density = DotsPerInch;
    info.Y_density = DotsPerInch;
    jpeg_set_quality(&info, Quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(frame.Row(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

Failure EncodeJpeg(const RgbaFrame &frame, QByteArray &bytes)
{
    Errors errors{};
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = Fail;
    Destination destination{{nullptr, 0, Begin, KeepAll, KeepTheRest}, &bytes, {}};
    const bool compressed = Compress(info, destination, frame);
    jpeg_destroy_compress(&info);
    if (errors.outOfMemory)
        throw std::bad_alloc();
    if (!compressed)
        return std::string(errors.why);
    return std::nullopt;
}
