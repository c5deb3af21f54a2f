// Loaded into a real run of the program: the encoders not starting for
// another reason than memory. libwebpmux answers as it does where the
// library found is of another version than the program's headers; giflib
// fails to open with an error of its own, as it may for a cause it comes
// to check.
#include <gif_lib.h>
#include <webp/mux.h>

extern "C" int WebPAnimEncoderOptionsInitInternal(WebPAnimEncoderOptions *, int)
{
    return 0;
}

extern "C" GifFileType *EGifOpen(void *, OutputFunc, int *error)
{
    *error = E_GIF_ERR_OPEN_FAILED;
    return nullptr;
}
