// The GIF coder alone: its image data, put in a GIF of one frame, decoded
// by giflib's decoder, and set against giflib's own encoder of the same
// indices, which the coder must not lose to where a table is worth keeping
// or worth clearing.
#include "LzwCoder.h"

#include <QTest>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Stream {
    int bits = 8; // the indices' width, as the palette's
    std::vector<LzwPixel> pixels;
};

struct Bytes {
    std::vector<GifByteType> data;
    std::size_t read = 0;
};

int Write(GifFileType *gif, const GifByteType *bytes, int length)
{
    auto *out = static_cast<Bytes *>(gif->UserData);
    out->data.insert(out->data.end(), bytes, bytes + length);
    return length;
}

int Read(GifFileType *gif, GifByteType *bytes, int length)
{
    auto *in = static_cast<Bytes *>(gif->UserData);
    const auto count = std::min<std::size_t>(std::size_t(length), in->data.size() - in->read);
    std::memcpy(bytes, in->data.data() + in->read, count);
    in->read += count;
    return int(count);
}

// The widest row of at most 4000 pixels that the pixels fill whole rows of.
int RowOf(std::size_t count)
{
    std::size_t width = std::min<std::size_t>(count, 4000);
    while (count % width != 0)
        --width;
    return int(width);
}

// A GIF of the pixels in rows in a grey palette of 2^bits entries, as the
// file's bytes put together by hand around the coder's image data.
std::vector<GifByteType> Framed(const Stream &stream, const std::vector<GifByteType> &imageData)
{
    const int width = RowOf(stream.pixels.size());
    const int height = int(stream.pixels.size()) / width;
    const int entries = 1 << stream.bits;
    std::vector<GifByteType> file{'G', 'I', 'F', '8', '9', 'a'};
    const auto word = [&file](int value) {
        file.push_back(GifByteType(value & 0xff));
        file.push_back(GifByteType(value >> 8));
    };
    word(width);
    word(height);
    file.push_back(GifByteType(0x80 | (stream.bits - 1)));
    file.push_back(0);
    file.push_back(0);
    for (int i = 0; i < entries; ++i)
        file.insert(file.end(), 3, GifByteType(i * 255 / (entries - 1)));
    file.push_back(0x2c);
    word(0);
    word(0);
    word(width);
    word(height);
    file.push_back(0);
    file.insert(file.end(), imageData.begin(), imageData.end());
    file.push_back(0x3b);
    return file;
}

// The indices giflib's decoder reads from the file, or none where it fails.
std::vector<GifByteType> Decoded(const std::vector<GifByteType> &file, QString &why)
{
    Bytes in{file, 0};
    int error = 0;
    GifFileType *gif = DGifOpen(&in, Read, &error);
    if (!gif) {
        why = QString::fromLatin1(GifErrorString(error));
        return {};
    }
    std::vector<GifByteType> indices;
    if (DGifSlurp(gif) == GIF_ERROR || gif->ImageCount != 1)
        why = QStringLiteral("%1, %2 images").arg(QString::fromLatin1(GifErrorString(gif->Error))).arg(gif->ImageCount);
    else
        indices.assign(gif->SavedImages[0].RasterBits,
                       gif->SavedImages[0].RasterBits
                           + std::size_t(gif->SavedImages[0].ImageDesc.Width) * std::size_t(gif->SavedImages[0].ImageDesc.Height));
    DGifCloseFile(gif, &error);
    return indices;
}

// The bytes giflib's own encoder makes of the same indices, each pixel its
// own index.
std::size_t GiflibBytes(const Stream &stream)
{
    Bytes out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, Write, &error);
    std::vector<GifColorType> grey(std::size_t(1) << stream.bits);
    ColorMapObject *map = GifMakeMapObject(int(grey.size()), grey.data());
    std::vector<GifPixelType> line;
    for (const LzwPixel &pixel : stream.pixels)
        line.push_back(pixel.index);
    const int width = RowOf(line.size());
    const int height = int(line.size()) / width;
    const bool written = EGifPutScreenDesc(gif, width, height, stream.bits, 0, map) != GIF_ERROR
        && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR
        && EGifPutLine(gif, line.data(), int(line.size())) != GIF_ERROR;
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return written ? out.data.size() : 0;
}

std::mt19937 &Random()
{
    static std::mt19937 random(45);
    return random;
}

Stream RandomIndices(int bits, std::size_t count)
{
    Stream stream{bits, {}};
    std::uniform_int_distribution<int> index(0, (1 << bits) - 1);
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = GifByteType(index(Random()));
        stream.pixels.push_back({value, value});
    }
    return stream;
}

Stream OneIndex(std::size_t count)
{
    return {8, std::vector<LzwPixel>(count, LzwPixel{7, 7})};
}

// A block of random indices repeated: the table full of its strings is
// worth keeping.
Stream Repeated(int bits, std::size_t period, std::size_t count)
{
    const Stream block = RandomIndices(bits, period);
    Stream stream{bits, {}};
    while (stream.pixels.size() < count)
        stream.pixels.push_back(block.pixels[stream.pixels.size() % period]);
    return stream;
}

// One repeated block, then another of other indices: the table of the
// first is worth clearing once the second comes.
Stream Changing(std::size_t count)
{
    Stream first = Repeated(4, 1500, count / 2);
    const Stream second = Repeated(8, 3000, count / 2);
    first.bits = 8;
    first.pixels.insert(first.pixels.end(), second.pixels.begin(), second.pixels.end());
    return first;
}

// Pixels free to be either of two: the index drawn, or the last entry, as
// a frame's unchanged pixels may be transparent.
Stream Free(int bits, std::size_t count, double share)
{
    Stream stream = Repeated(bits, 700, count);
    std::bernoulli_distribution free(share);
    const auto transparent = GifByteType((1 << bits) - 1);
    for (LzwPixel &pixel : stream.pixels)
        if (free(Random()))
            pixel.other = transparent;
    return stream;
}

} // namespace

Q_DECLARE_METATYPE(Stream)

class tst_Lzw : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void noLargerThanGiflib_data();
    void noLargerThanGiflib();
};

void tst_Lzw::roundTrip_data()
{
    QTest::addColumn<Stream>("stream");
    QTest::newRow("one pixel") << RandomIndices(8, 1);
    QTest::newRow("two pixels of two bits") << RandomIndices(2, 2);
    QTest::newRow("one index, 100,000 times") << OneIndex(100000);
    QTest::newRow("one bit, random") << RandomIndices(1, 50000);
    QTest::newRow("two bits, random") << RandomIndices(2, 50000);
    QTest::newRow("five bits, random") << RandomIndices(5, 50000);
    // Every code a new string: the table fills fastest, and widens to 12 bits.
    QTest::newRow("eight bits, random") << RandomIndices(8, 200000);
    for (const std::size_t count : {std::size_t(3839), std::size_t(3840), std::size_t(3841), std::size_t(4095)})
        QTest::addRow("eight bits, random, %zu", count) << RandomIndices(8, count);
    QTest::newRow("a block repeated") << Repeated(8, 1000, 200000);
    QTest::newRow("one block, then another") << Changing(200000);
    QTest::newRow("a tenth free") << Free(8, 100000, 0.1);
    QTest::newRow("half free, two bits") << Free(2, 100000, 0.5);
    QTest::newRow("all free") << Free(4, 100000, 1.0);
}

// What giflib's decoder reads is each pixel's index or the other it may be.
void tst_Lzw::roundTrip()
{
    QFETCH(Stream, stream);
    const int codeBits = std::max(2, stream.bits);
    const std::vector<GifByteType> imageData = LzwCoder(codeBits).ImageData(stream.pixels);
    QCOMPARE(int(imageData.front()), codeBits);
    QString why;
    const std::vector<GifByteType> decoded = Decoded(Framed(stream, imageData), why);
    QVERIFY2(decoded.size() == stream.pixels.size(), qPrintable(why));
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const LzwPixel &pixel = stream.pixels[i];
        if (decoded[i] != pixel.index && decoded[i] != pixel.other)
            QFAIL(qPrintable(QStringLiteral("pixel %1 is %2, not %3 or %4")
                                 .arg(i).arg(decoded[i]).arg(pixel.index).arg(pixel.other)));
    }
}

void tst_Lzw::noLargerThanGiflib_data()
{
    QTest::addColumn<Stream>("stream");
    QTest::addColumn<double>("share"); // of giflib's bytes, at most
    // Kept full, the table spells the block in long strings.
    QTest::newRow("a block repeated") << Repeated(8, 1000, 200000) << 0.65;
    // Cleared once its strings shorten, and kept full while they do not:
    // well under giflib's table, which is cleared each time it fills.
    QTest::newRow("one block, then another") << Changing(200000) << 0.75;
}

void tst_Lzw::noLargerThanGiflib()
{
    QFETCH(Stream, stream);
    QFETCH(double, share);
    const std::size_t ours = Framed(stream, LzwCoder(stream.bits).ImageData(stream.pixels)).size();
    const std::size_t giflib = GiflibBytes(stream);
    QVERIFY(giflib > 0);
    QVERIFY2(double(ours) <= share * double(giflib),
             qPrintable(QStringLiteral("%1 bytes against giflib's %2").arg(ours).arg(giflib)));
}

QTEST_APPLESS_MAIN(tst_Lzw)
#include "tst_lzw.moc"
