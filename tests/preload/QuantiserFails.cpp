// Loaded into a real run of the program: giflib's quantiser fails, for a
// cause of its own, or, with HANDVIEW_QUANTISER_ERRNO set to ENOMEM's
// number, as it does where its allocations fail.
#include <gif_lib.h>

#include <cerrno>
#include <cstdlib>

extern "C" int GifQuantizeBuffer(unsigned int, unsigned int, int *, GifByteType *, GifByteType *, GifByteType *,
                                 GifByteType *, GifColorType *)
{
    const char *error = std::getenv("HANDVIEW_QUANTISER_ERRNO");
    errno = error ? std::atoi(error) : 0;
    return GIF_ERROR;
}
