#include "WebpAnimation.h"

#include "EncoderTexts.h"
#include "FileWrite.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <new>

namespace {

// libwebp's init functions fail for one thing alone: the library found at
// run time is of another version than the headers the program was built
// with, whose structures they would fill.
Failure OtherVersion(const QString &file)
{
    return CannotWrite(file, QString::fromLatin1(Text::OtherLibwebp));
}

// The frame as libwebp takes it, its pixels imported (and so copied) into
// libwebp's own form, top row first.
class Picture {
public:
    Picture() = default;
    ~Picture() { WebPPictureFree(&m_picture); }
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    // False where libwebp is of another version.
    bool Init() { return WebPPictureInit(&m_picture) != 0; }
    void Import(const RgbaFrame &frame)
    {
        m_picture.use_argb = 1;
        m_picture.width = frame.width;
        m_picture.height = frame.height;
        if (!WebPPictureImportRGBA(&m_picture, frame.top, int(frame.stride)))
            throw std::bad_alloc();
    }
    WebPPicture *get() { return &m_picture; }

private:
    WebPPicture m_picture{};
};

// Whether every pixel of the frame is opaque.
bool Opaque(const RgbaFrame &frame)
{
    for (int y = 0; y < frame.height; ++y) {
        const unsigned char *row = frame.Row(y);
        for (int x = 0; x < frame.width; ++x)
            if (row[4 * x + 3] != 255)
                return false;
    }
    return true;
}

// Lossless, and as small as libwebp makes it. Exact where the frame has
// transparent pixels, whose colours stay; an opaque frame leaves the
// encoder free to recolour the pixels it makes transparent where the frame
// before shows through, which no viewer sees, and whose runs then compress.
void MakeLossless(WebPConfig &config, const RgbaFrame &frame)
{
    config.lossless = 1;
    config.method = 6;
    config.quality = 100;
    config.exact = !Opaque(frame);
}

} // namespace

WebpAnimation::WebpAnimation(const QString &file, Protection protection) : m_file(file), m_protection(protection)
{
}

WebpAnimation::~WebpAnimation()
{
    WebPAnimEncoderDelete(m_encoder);
}

Failure WebpAnimation::Fail()
{
    const char *why = m_encoder ? WebPAnimEncoderGetError(m_encoder) : "";
    return CannotWrite(m_file, QString::fromLatin1(why));
}

Failure WebpAnimation::Add(const RgbaFrame &frame, int delay)
{
    if (!m_encoder) {
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options))
            return OtherVersion(m_file);
        options.anim_params.loop_count = 0; // for ever
        m_encoder = WebPAnimEncoderNew(frame.width, frame.height, &options);
        // Of the version the options were, and of a size it takes: only
        // memory is left for it to fail for.
        if (!m_encoder)
            throw std::bad_alloc();
    }
    Picture picture;
    WebPConfig config;
    if (!picture.Init() || !WebPConfigInit(&config))
        return OtherVersion(m_file);
    picture.Import(frame);
    MakeLossless(config, frame);
    if (!WebPAnimEncoderAdd(m_encoder, picture.get(), m_time, &config)) {
        if (picture.get()->error_code == VP8_ENC_ERROR_OUT_OF_MEMORY)
            throw std::bad_alloc();
        return Fail();
    }
    m_time += delay;
    return std::nullopt;
}

Failure WebpAnimation::Finish()
{
    // The last frame's end, then the file.
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAdd(m_encoder, nullptr, m_time, nullptr) || !WebPAnimEncoderAssemble(m_encoder, &data))
        return Fail();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data.bytes), qsizetype(data.size));
    Failure failed = WriteFile(bytes, m_file, m_protection);
    WebPDataClear(&data);
    return failed;
}
