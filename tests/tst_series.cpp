// Series drawn without a window: the real binary, run with no display, its
// numbered pictures, GIF and WebP decoded here (giflib and libwebp's own
// decoders) and set frame by frame against the reference scene, each held
// for as long as the file says. Every format is read back by a decoder of
// its own: ImageMagick's for PNG and JPEG, and for GIF beside giflib's.
#include "GifAnimation.h"
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <gif_lib.h>
#include <sys/stat.h>
#include <webp/demux.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

constexpr QSize Size(240, 236);

// A frame as a viewer shows it, and for how long (milliseconds).
struct Shown {
    QImage picture;
    int delay = 0;
};

// A GIF frame's image: the rectangle it covers, what it was drawn over,
// its data's code size and greatest index (the pixels' and the transparent
// one), and the colours of its own palette that its indices reach.
struct GifImage {
    QRect area;
    QImage under;
    int codeSize = 0;
    int greatest = 0;
    int colours = 0; // of a palette of its own
};

// What a decoder read: the frames, and whether the animation loops for ever.
struct Decoded {
    std::vector<Shown> frames;
    std::vector<GifImage> images; // of a GIF
    bool loopsForEver = false;
    QString problem;
};

// The browsers' loop: an application extension "NETSCAPE2.0" whose
// sub-block 1 gives the count, 0 for ever.
bool LoopsForEver(const SavedImage &first)
{
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock &block = first.ExtensionBlocks[i];
        const ExtensionBlock &next = first.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11
            && std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 && next.Bytes[0] == 1)
            return next.Bytes[1] == 0 && next.Bytes[2] == 0;
    }
    return false;
}

// The code size each image of the GIF's bytes starts its data with, from
// the file's own layout: giflib keeps it to itself.
std::vector<int> CodeSizes(const QByteArray &file)
{
    std::vector<int> sizes;
    const auto byte = [&file](qsizetype at) { return at < file.size() ? uchar(file[at]) : 0x3b; };
    const auto table = [&byte](qsizetype flags) { return byte(flags) & 0x80 ? 3 * (2 << (byte(flags) & 7)) : 0; };
    qsizetype at = 13 + table(10);
    const auto skipBlocks = [&byte, &at] {
        while (byte(at) != 0)
            at += byte(at) + 1;
        ++at;
    };
    while (byte(at) != 0x3b) {
        if (byte(at) == 0x21) {
            at += 2;
            skipBlocks();
        } else if (byte(at) == 0x2c) {
            at += 10 + table(at + 9);
            sizes.push_back(byte(at));
            ++at;
            skipBlocks();
        } else {
            break;
        }
    }
    return sizes;
}

// Each frame painted over the last, as a viewer does: where a frame leaves
// what it covers in place, or restores what it covered once shown.
Decoded DecodeGif(const QString &path)
{
    Decoded decoded;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        decoded.problem = QStringLiteral("not a GIF: %1").arg(QString::fromLatin1(GifErrorString(gif ? gif->Error : error)));
        if (gif)
            DGifCloseFile(gif, &error);
        return decoded;
    }
    const std::vector<int> codeSizes = CodeSizes(Contents(path));
    if (codeSizes.size() != std::size_t(gif->ImageCount))
        decoded.problem = QStringLiteral("%1 images' data found of %2").arg(codeSizes.size()).arg(gif->ImageCount);
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    decoded.loopsForEver = gif->ImageCount > 0 && LoopsForEver(gif->SavedImages[0]);
    for (int i = 0; i < gif->ImageCount && decoded.problem.isEmpty(); ++i) {
        const SavedImage &image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        if (control.DisposalMode != DISPOSE_DO_NOT && control.DisposalMode != DISPOSE_PREVIOUS)
            decoded.problem = QStringLiteral("frame %1 disposes of itself to the background").arg(i);
        if (i == 0 && control.DisposalMode == DISPOSE_PREVIOUS)
            decoded.problem = QStringLiteral("the first frame restores what no frame drew");
        const ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc &at = image.ImageDesc;
        const QImage under = canvas.copy();
        int greatest = control.TransparentColor;
        for (int y = 0; y < at.Height; ++y)
            for (int x = 0; x < at.Width; ++x) {
                const int index = image.RasterBits[y * at.Width + x];
                greatest = std::max(greatest, index);
                if (index == control.TransparentColor)
                    continue;
                const GifColorType &colour = map->Colors[index];
                canvas.setPixel(at.Left + x, at.Top + y, qRgb(colour.Red, colour.Green, colour.Blue));
            }
        decoded.frames.push_back({canvas.copy(), control.DelayTime * 10});
        decoded.images.push_back({QRect(at.Left, at.Top, at.Width, at.Height), under, codeSizes[std::size_t(i)],
                                  greatest, image.ImageDesc.ColorMap ? greatest + 1 : 0});
        if (control.DisposalMode == DISPOSE_PREVIOUS)
            canvas = under;
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

Decoded DecodeWebp(const QString &path)
{
    Decoded decoded;
    const QByteArray bytes = Contents(path);
    const WebPData data{reinterpret_cast<const uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
    WebPAnimInfo info{};
    if (!decoder || !WebPAnimDecoderGetInfo(decoder, &info)) {
        decoded.problem = QStringLiteral("not a WebP");
        WebPAnimDecoderDelete(decoder);
        return decoded;
    }
    decoded.loopsForEver = info.loop_count == 0;
    int before = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t *pixels = nullptr;
        int time = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &time)) {
            decoded.problem = QStringLiteral("a frame does not decode");
            break;
        }
        const QImage frame(pixels, int(info.canvas_width), int(info.canvas_height), int(info.canvas_width) * 4,
                           QImage::Format_RGBA8888);
        decoded.frames.push_back({frame.convertToFormat(QImage::Format_ARGB32), time - before});
        before = time;
    }
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

// PNG after PNG, as image2pipe reads them: each ends with its IEND chunk.
std::vector<QByteArray> SplitPngs(const QByteArray &stream)
{
    std::vector<QByteArray> pngs;
    qsizetype start = 0;
    while (start < stream.size()) {
        qsizetype at = start + 8;
        for (;;) {
            if (at + 12 > stream.size())
                return pngs;
            const quint32 length = quint32(uchar(stream[at])) << 24 | quint32(uchar(stream[at + 1])) << 16
                | quint32(uchar(stream[at + 2])) << 8 | uchar(stream[at + 3]);
            const bool end = stream.mid(at + 4, 4) == "IEND";
            at += 12 + qsizetype(length);
            if (end)
                break;
        }
        pngs.push_back(stream.mid(start, at - start));
        start = at;
    }
    return pngs;
}

// The frames in the order they are shown, one a tick of that length: a
// frame held for two ticks is there twice.
std::vector<QImage> Ticks(const std::vector<Shown> &frames, int tick, QString &problem)
{
    std::vector<QImage> ticks;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].delay <= 0 || frames[i].delay % tick != 0)
            problem = QStringLiteral("frame %1 is shown for %2 ms, not a number of %3 ms ticks")
                          .arg(i)
                          .arg(frames[i].delay)
                          .arg(tick);
        for (int shown = 0; shown < frames[i].delay / tick; ++shown)
            ticks.push_back(frames[i].picture);
    }
    return ticks;
}

std::vector<SceneState> KeyFrames(std::initializer_list<int> shown)
{
    std::vector<SceneState> states;
    for (const int keyFrame : shown)
        states.push_back({keyFrame, 35, 0, 0});
    return states;
}

template <typename Member>
std::vector<SceneState> Turn(Member member, std::initializer_list<double> degrees)
{
    std::vector<SceneState> states;
    for (const double angle : degrees) {
        SceneState state;
        state.*member = angle;
        states.push_back(state);
    }
    return states;
}

// A picture as ImageMagick reads it, with what it says of it (PNG's colour
// type, JPEG's quality and sampling) in the words of its format string.
struct Identified {
    QImage picture;
    QString said;
};

Identified ReadByImageMagick(const QString &file, const char *format)
{
    const QStringList what{file, QString::fromLatin1(format)};
    const Run identified = RunShell(QStringLiteral("exec identify -format \"$2\" \"$1\""), what);
    const Run decoded = RunShell(QStringLiteral("exec convert \"$1\" -depth 8 rgba:-"), what);
    const QStringList size = QString::fromLatin1(identified.out).section(QLatin1Char(' '), 0, 1).split(QLatin1Char(' '));
    if (identified.status != 0 || decoded.status != 0 || size.size() != 2)
        return {QImage(), identified.err + decoded.err};
    const int width = size[0].toInt(), height = size[1].toInt();
    if (decoded.out.size() != qsizetype(width) * height * 4)
        return {QImage(), QStringLiteral("%1 bytes for %2 x %3").arg(decoded.out.size()).arg(width).arg(height)};
    const QImage rgba(reinterpret_cast<const uchar *>(decoded.out.constData()), width, height, width * 4,
                      QImage::Format_RGBA8888);
    return {rgba.convertToFormat(QImage::Format_ARGB32), QString::fromLatin1(identified.out)};
}

// The frames of a GIF as ImageMagick composes them, one a frame of the file.
std::vector<QImage> ComposedByImageMagick(const QString &file, const QSize &size)
{
    const Run run = RunShell(QStringLiteral("exec convert \"$1\" -coalesce -depth 8 rgb:-"), {file});
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 3;
    std::vector<QImage> frames;
    for (qsizetype at = 0; run.status == 0 && at + bytes <= run.out.size(); at += bytes)
        frames.push_back(QImage(reinterpret_cast<const uchar *>(run.out.constData() + at), size.width(), size.height(),
                                size.width() * 3, QImage::Format_RGB888)
                             .convertToFormat(QImage::Format_RGB32));
    return frames;
}

// The picture laid on the window's grey, and whether every pixel is either
// opaque or clear: what a picture with a transparent background shows where
// the window showed its own.
QImage OnGrey(const QImage &picture, bool &opaqueOrClear)
{
    QImage laid(picture.size(), QImage::Format_RGB32);
    opaqueOrClear = true;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            opaqueOrClear = opaqueOrClear && (qAlpha(pixel) == 0 || qAlpha(pixel) == 255);
            laid.setPixel(x, y, qAlpha(pixel) == 0 ? qRgb(0x80, 0x80, 0x80) : pixel);
        }
    return laid;
}

int Clear(const QImage &picture)
{
    int clear = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            clear += qAlpha(picture.pixel(x, y)) == 0;
    return clear;
}

int Colours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// What the sync log told, in order: each call and the device and inode it
// was about.
struct Told {
    QByteArray call;
    QByteArray about;
};

std::vector<Told> SyncLog(const QString &file)
{
    std::vector<Told> told;
    for (const QByteArray &line : Contents(file).split('\n'))
        if (!line.isEmpty()) {
            const qsizetype space = line.indexOf(' ');
            told.push_back({line.left(space), space < 0 ? QByteArray() : line.mid(space + 1)});
        }
    return told;
}

// The device and inode, as the log tells them.
QByteArray Identity(const QString &path)
{
    struct stat found {};
    if (::stat(QFile::encodeName(path).constData(), &found) != 0)
        return "missing " + QFile::encodeName(path);
    return QByteArray::number(quint64(found.st_dev)) + ':' + QByteArray::number(quint64(found.st_ino));
}

bool IsSync(const Told &told)
{
    for (const char *call : {"fsync", "fdatasync", "syncfs", "sync_file_range", "sync"})
        if (told.call == call)
            return true;
    return false;
}

// A sync of the file's data, as against its whole file system's.
bool IsDataSync(const Told &told)
{
    return told.call == "fsync" || told.call == "fdatasync";
}

// Where a file is put under its name: a link only gives it a name beside.
bool IsPlacing(const Told &told)
{
    return told.call.startsWith("rename");
}

// The lines of that kind about the file or folder, by their place in the log.
std::vector<std::size_t> Where(const std::vector<Told> &told, const QByteArray &about, bool (*kind)(const Told &))
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < told.size(); ++i)
        if (told[i].about == about && kind(told[i]))
            found.push_back(i);
    return found;
}

std::size_t LastPlaced(const std::vector<Told> &told)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < told.size(); ++i)
        if (IsPlacing(told[i]))
            last = i;
    return last;
}

QString Telling(const std::vector<Told> &told)
{
    QStringList lines;
    for (const Told &line : told)
        lines << QString::fromLatin1(line.call + ' ' + line.about);
    return lines.join(QLatin1Char('\n'));
}

QStringList NumberedNames(const char *pattern, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QString::fromLatin1(pattern).arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<SceneState>)

class tst_Series : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void framesMatchTheReference_data();
    void framesMatchTheReference();
    void everyFormatReadBack_data();
    void everyFormatReadBack();
    void gifPaletteIsTheFramesOwn();
    void gifQuantisesManyColours();
    void gifQuantiserFailsAsWhatItIs();
    void gifCodesAsWideAsTheirIndices_data();
    void gifCodesAsWideAsTheirIndices();
    void smoothingChangesEdgesOnly();
    void transparentWebpKeepsTheHandOpaque();
    void progressOnlyOnATerminal();
    void signalPartWay_data();
    void signalPartWay();
    void signalEndsAtOnce_data();
    void signalEndsAtOnce();
    void animationOfTheReadme();
    void animationsNoLargerThanTheirTools_data();
    void animationsNoLargerThanTheirTools();
    void gifFramesAreTheLeast_data();
    void gifFramesAreTheLeast();
    void syncedOnceAtTheEnd_data();
    void syncedOnceAtTheEnd();
    void syncFailingAtTheEnd_data();
    void syncFailingAtTheEnd();
    void writtenInPlaceIsSynced_data();
    void writtenInPlaceIsSynced();
    void syncedAtTheEndWhatItsWriterMayNotRead();

private:
    // Runs with every sync and rename told in the log, through those stand-ins.
    QProcessEnvironment Logging(const QString &log, const QString &preload = QStringLiteral(HANDVIEW_SYNC_LOG));
    Run Series(const QStringList &arguments, const QString &script = QString::fromLatin1(ExecBinary));
    // The frames of a series written into the folder, in the order shown.
    std::vector<QImage> Frames(const QString &file, int tick, const QByteArray &out);
    std::vector<QImage> PngFrames(const QString &folder);

    QTemporaryDir m_home;
    ReferenceRenderer m_reference;
};

void tst_Series::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("HANDVIEW_BINARY")));
    QVERIFY(m_home.isValid());
}

Run tst_Series::Series(const QStringList &arguments, const QString &script)
{
    return RunShell(script, QStringList{"--size", "240x236"} + arguments, NoDisplay(m_home.path()));
}

std::vector<QImage> tst_Series::PngFrames(const QString &folder)
{
    std::vector<QImage> frames;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names)
        frames.push_back(QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32));
    return frames;
}

std::vector<QImage> tst_Series::Frames(const QString &file, int tick, const QByteArray &out)
{
    if (file == QLatin1String("-")) {
        std::vector<QImage> frames;
        for (const QByteArray &png : SplitPngs(out))
            frames.push_back(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32));
        return frames;
    }
    if (!file.endsWith(QLatin1String(".gif")) && !file.endsWith(QLatin1String(".webp")))
        return PngFrames(QFileInfo(file).path());
    const Decoded decoded = file.endsWith(QLatin1String(".gif")) ? DecodeGif(file) : DecodeWebp(file);
    QString problem = decoded.problem;
    if (!decoded.loopsForEver)
        problem = QStringLiteral("the animation does not loop for ever");
    const std::vector<QImage> ticks = Ticks(decoded.frames, tick, problem);
    if (!problem.isEmpty())
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
    return ticks;
}

void tst_Series::framesMatchTheReference_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");     // in a folder of its own, "-" for standard output
    QTest::addColumn<QStringList>("names"); // the files written, for numbered pictures
    QTest::addColumn<int>("tick");          // how long each state below is shown
    QTest::addColumn<std::vector<SceneState>>("shown");

    // The window's cycle from the open hand: one key frame a 100 ms tick up
    // to the fist and back, each end held for the tick that turns.
    const std::vector<SceneState> cycle = KeyFrames({0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0});
    QTest::newRow("key frames, numbered PNG")
        << QStringList{"--key-frame", "1-8"} << "frame%d.png"
        << QStringList{"frame1.png", "frame2.png", "frame3.png", "frame4.png", "frame5.png", "frame6.png",
                       "frame7.png", "frame8.png"}
        << 100 << KeyFrames({0, 1, 2, 3, 4, 5, 6, 7});
    QTest::newRow("key frames backwards, GIF") << QStringList{"--key-frame", "8-5"} << "back.gif" << QStringList{}
                                               << 100 << KeyFrames({7, 6, 5, 4});
    QTest::newRow("the cycle, GIF") << QStringList{"--cycle"} << "cycle.gif" << QStringList{} << 100 << cycle;
    QTest::newRow("the cycle, WebP") << QStringList{"--cycle"} << "cycle.webp" << QStringList{} << 100 << cycle;
    QTest::newRow("the cycle from key frame 6, PNG on standard output")
        << QStringList{"--cycle", "--key-frame", "6"} << "-" << QStringList{} << 100
        << KeyFrames({5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4});
    QTest::newRow("a turntable, WebP, 50 ms a frame")
        << QStringList{"--yaw", "0:360:45", "--delay", "50"} << "turn.webp" << QStringList{} << 50
        << Turn(&SceneState::yaw, {0, 45, 90, 135, 180, 225, 270, 315});
    QTest::newRow("a pitch turntable in decimal steps, padded names")
        << QStringList{"--pitch", "10:100:22.5"} << "p-%03d.png"
        << QStringList{"p-001.png", "p-002.png", "p-003.png", "p-004.png"} << 100
        << Turn(&SceneState::pitch, {10, 32.5, 55, 77.5});
    QTest::newRow("the light's orbit, GIF, 250 ms a frame")
        << QStringList{"--light", "0:360:40", "--delay", "250"} << "orbit.gif" << QStringList{} << 250
        << Turn(&SceneState::lightAngle, {0, 40, 80, 120, 160, 200, 240, 280, 320});
    // The shortest delays each format takes: 20 ms in GIF, 10 in WebP.
    QTest::newRow("key frames, GIF, 20 ms a frame") << QStringList{"--key-frame", "1-3", "--delay", "20"}
                                                    << "fast.gif" << QStringList{} << 20 << KeyFrames({0, 1, 2});
    QTest::newRow("key frames, WebP, 10 ms a frame") << QStringList{"--key-frame", "1-3", "--delay", "10"}
                                                     << "fast.webp" << QStringList{} << 10 << KeyFrames({0, 1, 2});
}

void tst_Series::framesMatchTheReference()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(int, tick);
    QFETCH(std::vector<SceneState>, shown);

    const QTemporaryDir folder;
    const QString path = file == QLatin1String("-") ? file : folder.filePath(file);
    const Run run = Series(QStringList{"--screenshot", path} + options);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    if (!names.isEmpty())
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), names);
    else if (file != QLatin1String("-"))
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{file});
    const std::vector<QImage> frames = Frames(path, tick, run.out);
    QCOMPARE(frames.size(), shown.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QString name = QStringLiteral("series-%1-%2").arg(QString::fromLatin1(QTest::currentDataTag())).arg(i);
        QCOMPARE(frames[i].size(), Size);
        QCOMPARE(ExpectSamePicture(name, frames[i].convertToFormat(QImage::Format_RGB32),
                                   m_reference.Render(shown[i], Size)),
                 Size.width() * Size.height());
    }
}

void tst_Series::everyFormatReadBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    for (const QSize size : {QSize(474, 468), QSize(237, 235)}) {
        const QStringList sized{"--size", QStringLiteral("%1x%2").arg(size.width()).arg(size.height())};
        const QStringList clear = sized + QStringList{"--background", "transparent"};
        const auto row = [&size](const char *name, const char *file, const QStringList &options, bool transparent) {
            QTest::addRow("%s, %dx%d", name, size.width(), size.height())
                << QString::fromLatin1(file) << options << size << transparent;
        };
        row("PNG", "p.png", sized, false);
        row("PNG, transparent", "p.png", clear, true);
        row("JPEG", "p.jpg", sized, false);
        row("GIF", "p.gif", sized, false);
        row("WebP", "p.webp", sized, false);
        row("WebP, transparent", "p.webp", clear, true);
    }
}

// Each format at the start size and at an odd one, read back by a decoder
// of its own: the size, what the format says of itself, and the pixels,
// against the reference scene (exactly where the format keeps them, near
// it in JPEG).
void tst_Series::everyFormatReadBack()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    const QTemporaryDir folder;
    const QString path = folder.filePath(file);
    const Run run = RunShell(QString::fromLatin1(ExecBinary), QStringList{"--screenshot", path} + options,
                             NoDisplay(m_home.path()));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QImage shown;
    if (file.endsWith(QLatin1String(".png"))) {
        const Identified png = ReadByImageMagick(path, "%w %h %[channels] %[png:IHDR.bit-depth-orig]");
        QCOMPARE(png.said.section(QLatin1Char(' '), 2), transparent ? QStringLiteral("srgba 8") : QStringLiteral("srgb 8"));
        shown = png.picture;
    } else if (file.endsWith(QLatin1String(".jpg"))) {
        const Identified jpeg = ReadByImageMagick(path, "%w %h %[channels] %Q %[jpeg:sampling-factor] %[interlace]");
        QCOMPARE(jpeg.said.section(QLatin1Char(' '), 2), QStringLiteral("srgb 75 2x2,1x1,1x1 None"));
        // Baseline: the frame's header is SOF0.
        QVERIFY(Contents(path).contains("\xff\xc0"));
        shown = jpeg.picture;
    } else {
        const bool gif = file.endsWith(QLatin1String(".gif"));
        const Decoded decoded = gif ? DecodeGif(path) : DecodeWebp(path);
        QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
        QCOMPARE(decoded.frames.size(), std::size_t(1));
        if (!gif) {
            const Run info = RunShell(QStringLiteral("exec webpinfo \"$1\""), {path});
            QVERIFY2(info.out.contains("Format: Lossless") && !info.out.contains("Format: Lossy"), info.out.constData());
        }
        shown = decoded.frames[0].picture.convertToFormat(QImage::Format_ARGB32);
    }
    QCOMPARE(shown.size(), size);
    bool opaqueOrClear = false;
    const QImage laid = OnGrey(shown, opaqueOrClear);
    QVERIFY(opaqueOrClear);
    if (transparent)
        QVERIFY(Clear(shown) > size.width() * size.height() / 2);
    else
        QCOMPARE(Clear(shown), 0);
    const QImage expected = m_reference.Render({0, 35, 0, 0}, size);
    if (!file.endsWith(QLatin1String(".jpg"))) {
        QCOMPARE(ExpectSamePicture(QStringLiteral("format-") + QString::fromLatin1(QTest::currentDataTag()), laid,
                                   expected),
                 size.width() * size.height());
        return;
    }
    qint64 difference = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb was = expected.pixel(x, y), is = laid.pixel(x, y);
            difference += std::abs(qRed(was) - qRed(is)) + std::abs(qGreen(was) - qGreen(is))
                + std::abs(qBlue(was) - qBlue(is));
        }
    const double mean = double(difference) / (3.0 * size.width() * size.height());
    QVERIFY2(mean < 3, qPrintable(QStringLiteral("mean difference %1").arg(mean)));
}

// A GIF frame is exactly the picture where it has 256 colours or fewer, as
// the drawing's frames have (a few dozen to about two hundred, smoothed or
// not).
void tst_Series::gifPaletteIsTheFramesOwn()
{
    const QTemporaryDir folder;
    for (const QStringList &smoothing : {QStringList{}, QStringList{"--samples", "4"}}) {
        const QString gif = folder.filePath(QStringLiteral("cycle.gif"));
        QCOMPARE(Series(QStringList{"--screenshot", gif, "--cycle"} + smoothing).status, 0);
        const QString pngs = folder.filePath(QStringLiteral("png"));
        QVERIFY(QDir().mkpath(pngs));
        QCOMPARE(Series(QStringList{"--screenshot", pngs + QStringLiteral("/%02d.png"), "--cycle"} + smoothing).status,
                 0);
        const std::vector<QImage> expected = PngFrames(pngs);
        const std::vector<QImage> shown = Frames(gif, 100, {});
        QCOMPARE(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            QVERIFY(Colours(expected[i]) <= 256);
            QCOMPARE(shown[i], expected[i]);
        }
        QVERIFY(QDir(pngs).removeRecursively());
    }
}

// A frame of more colours than a palette holds is quantised by giflib, and
// stays close to the frame.
void tst_Series::gifQuantisesManyColours()
{
    QImage gradient(128, 128, QImage::Format_RGBA8888);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            gradient.setPixel(x, y, qRgb(2 * x, 2 * y, 255 - x - y / 2));
    QVERIFY(Colours(gradient) > 256);
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("many.gif"));
    GifAnimation animation(file);
    Failure failed = animation.Add({gradient.constBits(), 128, 128, gradient.bytesPerLine()}, 100);
    if (!failed)
        failed = animation.Finish();
    QVERIFY2(!failed, failed ? failed->c_str() : "");
    const Decoded decoded = DecodeGif(file);
    QCOMPARE(decoded.frames.size(), std::size_t(1));
    const QImage &shown = decoded.frames[0].picture;
    QCOMPARE(shown.size(), gradient.size());
    qint64 difference = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const QRgb was = gradient.pixel(x, y), is = shown.pixel(x, y);
            difference += std::abs(qRed(was) - qRed(is)) + std::abs(qGreen(was) - qGreen(is))
                + std::abs(qBlue(was) - qBlue(is));
        }
    // Median cut leaves about 8 a channel on this gradient; a palette of
    // the wrong colours leaves tens.
    QVERIFY2(difference < 128 * 128 * 3 * 12, qPrintable(QString::number(double(difference) / (128 * 128 * 3))));
    QVERIFY(Colours(shown) > 64);
}

// Frames of every count of colours a palette takes, around each width of
// code: each decodes to its pixels exactly, in codes no wider than the
// greatest index it uses needs. The second frame changes the top half,
// the third takes the frame back to the first; or, where the last frame
// changes every other pixel of the top half into colours of its own (3 to
// 8 of them, after 200 that two frames use), it takes a palette of its
// own, of one more entry for the pixels it leaves.
void tst_Series::gifCodesAsWideAsTheirIndices_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("own"); // the last frame's own colours, if any
    for (const int colours : {1, 2, 3, 4, 5, 8, 9, 16, 17, 31, 32, 33, 64, 65, 127, 128, 129, 200, 255, 256})
        QTest::addRow("%d colours", colours) << colours << 0;
    for (const int own : {3, 4, 7, 8})
        QTest::addRow("200 colours, then %d of the last frame's own", own) << 200 << own;
}

void tst_Series::gifCodesAsWideAsTheirIndices()
{
    QFETCH(int, colours);
    QFETCH(int, own);
    const auto picture = [](const auto &colourAt) {
        QImage image(64, 64, QImage::Format_RGBA8888);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int colour = colourAt(x, y);
                image.setPixel(x, y, qRgb(colour, 255 - colour, (colour * 7) & 0xff));
            }
        return image;
    };
    const auto base = [colours](int x, int y, int shift) { return ((y * 64 + x) * 37 + shift) % colours; };
    const QImage first = picture([&](int x, int y) { return base(x, y, 0); });
    const QImage shifted = picture([&](int x, int y) { return base(x, y, 1); });
    const std::vector<QImage> frames = own == 0
        ? std::vector<QImage>{first, picture([&](int x, int y) { return base(x, y, y < 32); }), first}
        : std::vector<QImage>{first, shifted, picture([&](int x, int y) {
              return y < 32 && (x + y) % 2 == 0 ? colours + (y * 64 + x) * 37 % own : base(x, y, 1);
          })};
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("colours.gif"));
    GifAnimation animation(file);
    Failure failed;
    for (const QImage &image : frames)
        if (!failed)
            failed = animation.Add({image.constBits(), 64, 64, image.bytesPerLine()}, 100);
    if (!failed)
        failed = animation.Finish();
    QVERIFY2(!failed, failed ? failed->c_str() : "");
    const Decoded decoded = DecodeGif(file);
    QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
    QCOMPARE(decoded.frames.size(), colours == 1 ? std::size_t(1) : frames.size());
    for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
        QCOMPARE(decoded.frames[i].picture, frames[i].convertToFormat(QImage::Format_RGB32));
        int bits = 2;
        while ((1 << bits) <= decoded.images[i].greatest)
            ++bits;
        QCOMPARE(decoded.images[i].codeSize, bits);
    }
    if (own > 0)
        QCOMPARE(decoded.images.back().colours, own + 1);
}

// giflib's quantiser failing: for want of memory, as memory running out
// is told; for another cause, as the quantiser's failure. Run again in a
// process of its own, with the quantiser stood in for.
void tst_Series::gifQuantiserFailsAsWhatItIs()
{
    if (!qEnvironmentVariableIsSet("HANDVIEW_QUANTISER_STANDS_IN")) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        Preload(environment, QStringLiteral(HANDVIEW_QUANTISER_FAILS));
        environment.insert(QStringLiteral("HANDVIEW_QUANTISER_STANDS_IN"), QStringLiteral("1"));
        QProcess alone;
        alone.setProcessEnvironment(environment);
        alone.start(QCoreApplication::applicationFilePath(), {QStringLiteral("gifQuantiserFailsAsWhatItIs")});
        QVERIFY(alone.waitForFinished(60000));
        QVERIFY2(alone.exitStatus() == QProcess::NormalExit && alone.exitCode() == 0,
                 alone.readAllStandardOutput().constData());
        return;
    }
    QImage gradient(64, 64, QImage::Format_RGBA8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gradient.setPixel(x, y, qRgb(4 * x, 4 * y, 255 - 2 * x - y));
    QVERIFY(Colours(gradient) > 256);
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("many.gif"));
    const RgbaFrame frame{gradient.constBits(), 64, 64, gradient.bytesPerLine()};
    qunsetenv("HANDVIEW_QUANTISER_ERRNO");
    const Failure failed = GifAnimation(file).Add(frame, 100);
    QCOMPARE(QString::fromStdString(failed.value_or("nothing")),
             QStringLiteral("cannot write '%1': giflib's quantiser could not reduce a frame's colours to 256")
                 .arg(file));
    qputenv("HANDVIEW_QUANTISER_ERRNO", QByteArray::number(ENOMEM));
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, GifAnimation(file).Add(frame, 100));
    QVERIFY(!QFile::exists(file));
}

// Smoothing changes pixels on the edges alone (where a pixel of the plain
// picture has a neighbour of another colour), and many of them.
void tst_Series::smoothingChangesEdgesOnly()
{
    const Run plain = Series({"--screenshot", "-", "--key-frame", "5"});
    const Run smooth = Series({"--screenshot", "-", "--key-frame", "5", "--samples", "4"});
    QVERIFY2(smooth.status == 0, qPrintable(smooth.err));
    const QImage before = QImage::fromData(plain.out, "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage after = QImage::fromData(smooth.out, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(after.size(), before.size());
    const auto onAnEdge = [&before](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint near(x + dx, y + dy);
                if (before.rect().contains(near) && before.pixel(near) != before.pixel(x, y))
                    return true;
            }
        return false;
    };
    int changed = 0;
    QStringList inside;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            ++changed;
            if (!onAnEdge(x, y))
                inside << QStringLiteral("%1,%2").arg(x).arg(y);
        }
    QVERIFY2(changed > 200, qPrintable(QString::number(changed)));
    // Where two triangles of one surface meet, a sample may fall through the
    // seam that the pixel's centre did not: a pixel or two, never a surface.
    QVERIFY2(inside.size() * 100 <= changed,
             qPrintable(QStringLiteral("%1 of %2 changed inside a surface: %3")
                            .arg(inside.size())
                            .arg(changed)
                            .arg(inside.mid(0, 10).join(QLatin1Char(' ')))));
}

// A transparent background leaves the background alone see-through; every
// other pixel is the plain picture's, opaque.
void tst_Series::transparentWebpKeepsTheHandOpaque()
{
    const QTemporaryDir folder;
    const QString webp = folder.filePath(QStringLiteral("clear.webp"));
    const Run run = Series({"--screenshot", webp, "--key-frame", "1-3", "--background", "transparent"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const Decoded decoded = DecodeWebp(webp);
    QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
    QCOMPARE(decoded.frames.size(), std::size_t(3));
    for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
        const QImage plain = QImage::fromData(Series({"--screenshot", "-", "--key-frame", QString::number(i + 1)}).out,
                                              "PNG")
                                 .convertToFormat(QImage::Format_ARGB32);
        const QImage &clear = decoded.frames[i].picture;
        int seeThrough = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const bool grey = plain.pixel(x, y) == qRgb(0x80, 0x80, 0x80);
                seeThrough += grey;
                const QRgb expected = grey ? qRgba(0, 0, 0, 0) : plain.pixel(x, y);
                if (clear.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("frame %1 at %2,%3: %4 for %5")
                                         .arg(i)
                                         .arg(x)
                                         .arg(y)
                                         .arg(clear.pixel(x, y), 8, 16, QLatin1Char('0'))
                                         .arg(expected, 8, 16, QLatin1Char('0'))));
            }
        QVERIFY(seeThrough > plain.width() * plain.height() / 2);
    }
}

// A series that runs for more than a second tells how far it has come on a
// terminal (script(1) gives it one) and only there; a short one says
// nothing, and neither does one whose standard error is a file.
void tst_Series::progressOnlyOnATerminal()
{
    const QTemporaryDir folder;
    const QString onATerminal = QStringLiteral("exec script -qec \"'$0' --screenshot '$1' --yaw $2 --size "
                                               "474x468 2>&1; echo status=\\$?\" /dev/null");
    // A name that would colour the terminal and break the line, printed raw.
    const QString longSeries = folder.filePath(QStringLiteral("long\033[31m\n-%04d.png"));
    const Run shown = RunShell(onATerminal, {longSeries, "0:360:0.25"}, NoDisplay(m_home.path()));
    if (shown.out.contains("pseudo-terminal"))
        QSKIP("no terminal can be made here");
    // Quoted as ls quotes it.
    const Run listed = RunShell(QStringLiteral("LC_ALL=C.UTF-8 exec ls -d --quoting-style=shell-escape \"$1\""),
                                {folder.filePath(QStringLiteral("long\033[31m\n-1440.png"))});
    QCOMPARE(listed.status, 0);
    const QByteArray last = shown.out.mid(shown.out.lastIndexOf('\r', shown.out.size() - 14) + 1);
    QVERIFY2(last.startsWith("handview: frame 1440 of 1440: " + listed.out.trimmed() + "\033[K"), last.constData());
    QVERIFY2(shown.out.endsWith("\r\nstatus=0\r\n"), shown.out.right(80).constData());
    QVERIFY(shown.out.count("handview: frame ") > 2);

    // A signal once the line shows ends the line before the program.
    const Run ended = RunShell(QStringLiteral("exec script -qec \"'$0' --screenshot '$1' --yaw 0:360:0.1 2>&1 & "
                                              "sleep 1.5; kill -TERM \\$!; wait \\$!; echo status=\\$?\" /dev/null"),
                               {folder.filePath(QStringLiteral("ended-%04d.png"))}, NoDisplay(m_home.path()));
    // (The shell may say the program was terminated, on a line of its own.)
    QVERIFY2(ended.out.endsWith("status=143\r\n")
                 && ended.out.mid(ended.out.lastIndexOf("\033[K") + 3).startsWith("\r\n"),
             ended.out.right(80).constData());
    const Run quick = RunShell(onATerminal, {folder.filePath(QStringLiteral("quick-%d.png")), "0:360:90"},
                               NoDisplay(m_home.path()));
    QCOMPARE(quick.out, QByteArray("status=0\r\n"));
    const Run toAFile = Series({"--screenshot", folder.filePath(QStringLiteral("file-%04d.png")), "--yaw",
                                "0:360:0.25"},
                               QStringLiteral("\"$0\" \"$@\" 2> %1/said; cat %1/said >&2").arg(folder.path()));
    QCOMPARE(toAFile.status, 0);
    QCOMPARE(toAFile.err, QString());
}

void tst_Series::signalPartWay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("at");
    // Every signal that ends a program by default and may come from outside,
    // as the third picture is being written beside a temporary file.
    constexpr struct {
        const char *name;
        int number;
    } Ending[] = {{"HUP", SIGHUP},   {"INT", SIGINT},   {"QUIT", SIGQUIT},     {"PIPE", SIGPIPE}, {"ALRM", SIGALRM},
                  {"TERM", SIGTERM}, {"USR1", SIGUSR1}, {"USR2", SIGUSR2},     {"XCPU", SIGXCPU}, {"XFSZ", SIGXFSZ},
                  {"VTALRM", SIGVTALRM}, {"PROF", SIGPROF}, {"POLL", SIGPOLL}};
    for (const auto &signal : Ending)
        QTest::addRow("numbered PNG, SIG%s", signal.name) << "turn-%04d.png" << signal.number << "write 3";
    // Animations hold their frames until the last: the signal at the tenth.
    QTest::newRow("GIF, terminated") << "turn.gif" << int(SIGTERM) << "frame 10";
    QTest::newRow("GIF, interrupted") << "turn.gif" << int(SIGINT) << "frame 10";
    QTest::newRow("WebP, terminated") << "turn.webp" << int(SIGTERM) << "frame 10";
    QTest::newRow("WebP, hung up") << "turn.webp" << int(SIGHUP) << "frame 10";
}

// A signal part way through a series ends the program by that signal at
// once: no frame is drawn after it, the pictures finished are whole, the
// one being written is not there, and no temporary file is left.
void tst_Series::signalPartWay()
{
    QFETCH(QString, file);
    QFETCH(int, signal);
    QFETCH(QString, at);
    const QTemporaryDir folder;
    const QTemporaryDir notes;
    QProcessEnvironment environment = NoDisplay(m_home.path());
    // Mesa's cache would write files of its own.
    environment.insert(QStringLiteral("MESA_SHADER_CACHE_DISABLE"), QStringLiteral("true"));
    environment.insert(QStringLiteral("HANDVIEW_SIGNAL_AT"), QString::number(signal) + QLatin1Char(' ') + at);
    const QString framesRead = notes.filePath(QStringLiteral("read"));
    environment.insert(QStringLiteral("HANDVIEW_FRAMES_READ"), framesRead);
    // On a slow disk whose temporary files have names, which a signal could
    // leave behind.
    Preload(environment, QStringLiteral(HANDVIEW_SIGNAL_PART_WAY " " HANDVIEW_SLOW_DISK));
    const Run run = RunShell(QStringLiteral("ulimit -c 0; \"$0\" \"$@\"; echo $?"),
                             {"--size", "240x236", "--screenshot", folder.filePath(file), "--yaw", "0:360:0.1"},
                             environment);
    QCOMPARE(run.out.trimmed(), QByteArray::number(128 + signal));
    // The shell may name the signal; the program says nothing.
    QVERIFY2(!run.err.contains(QLatin1String("handview")), qPrintable(run.err));
    const QStringList left = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                           QDir::Name);
    if (at.startsWith(QLatin1String("frame"))) {
        QCOMPARE(left, QStringList());
        QCOMPARE(Contents(framesRead).size(), 10);
        return;
    }
    QCOMPARE(left, (QStringList{"turn-0001.png", "turn-0002.png"}));
    for (int i = 0; i < left.size(); ++i) {
        SceneState shown;
        shown.yaw = 0.1 * i;
        ExpectSamePicture(QStringLiteral("series-interrupted-%1").arg(i),
                          QImage(QDir(folder.path()).filePath(left[i])).convertToFormat(QImage::Format_RGB32),
                          m_reference.Render(shown, Size));
    }
}

void tst_Series::signalEndsAtOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("when");
    // A long turn: frames still to come at every moment. A GIF holds its
    // first frames until its palette is complete, then codes them all in
    // one go: no frame is drawn meanwhile.
    for (const char *file : {"turn.gif", "turn.webp"}) {
        QTest::addRow("%s, before the first frame", file) << file << "INT" << "at the start";
        QTest::addRow("%s, after the first frame", file) << file << "INT" << "after the first frame";
        QTest::addRow("%s, late", file) << file << "TERM" << "late";
    }
    QTest::newRow("turn.gif, as the frames held are coded") << "turn.gif" << "INT" << "while no frame is drawn";
    QTest::newRow("stuck inside the GL driver") << "turn.gif" << "TERM" << "stuck";
}

// A signal from outside ends a series at once, whatever the program is
// doing: by that signal, well within a frame's time of a slow machine (the
// figure itself is measured in bench/), with nothing left in the folder.
// A program that does not end is killed after 3 s.
void tst_Series::signalEndsAtOnce()
{
    QFETCH(QString, file);
    QFETCH(QString, signal);
    QFETCH(QString, when);
    const QTemporaryDir folder;
    const QTemporaryDir notes;
    QProcessEnvironment environment = NoDisplay(m_home.path());
    const QString read = notes.filePath(QStringLiteral("read"));
    environment.insert(QStringLiteral("HANDVIEW_FRAMES_READ"), read);
    environment.insert(QStringLiteral("HANDVIEW_STUCK"), notes.filePath(QStringLiteral("stuck")));
    Preload(environment, QStringLiteral(HANDVIEW_SIGNAL_PART_WAY));
    if (when == QLatin1String("stuck"))
        Preload(environment, QStringLiteral(HANDVIEW_STUCK_IN_DRIVER));
    // Frames read so far, by the bytes the stand-in adds a frame.
    const QString frames = QStringLiteral("$(stat -c %s ") + read + QStringLiteral(" 2> /dev/null || echo 0)");
    const QMap<QString, QString> waits{
        {"at the start", ":"},
        {"after the first frame", "while [ " + frames + " = 0 ]; do sleep 0.005; done"},
        {"while no frame is drawn",
         "l=0; while c=" + frames + "; [ $c = 0 ] || [ $c != $l ]; do l=$c; sleep 0.2; done"},
        {"late", "sleep 3"},
        {"stuck", "while [ ! -e $HANDVIEW_STUCK ]; do sleep 0.01; done"}};
    // Under bash's job control: sh would start the program with SIGINT
    // ignored, as it starts anything in the background.
    const Run run = RunShell(QStringLiteral("exec bash -c 'set -m; \"$0\" \"$@\" & p=$!; ") + waits.value(when)
                                 + QStringLiteral("; t=$(date +%s%N); kill -") + signal
                                 + QStringLiteral(" $p; (sleep 3; kill -KILL $p) & w=$!; wait $p; s=$?; "
                                                  "e=$(( ($(date +%s%N) - t) / 1000000 )); kill -- -$w; echo $s $e' "
                                                  "\"$0\" \"$@\""),
                             {"--screenshot", folder.filePath(file), "--yaw", "0:360:0.25", "--size", "1200x1200"},
                             environment);
    const QList<QByteArray> said = run.out.trimmed().split(' ');
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[0].toInt(), 128 + (signal == QLatin1String("INT") ? SIGINT : SIGTERM));
    QVERIFY2(said[1].toInt() < 500, said[1].constData());
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// The README shows what its command makes.
void tst_Series::animationOfTheReadme()
{
    const QTemporaryDir folder;
    const QString made = folder.filePath(QStringLiteral("cycle.gif"));
    const Run run = Series({"--screenshot", made, "--cycle", "--size", "237x234"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const std::vector<QImage> expected = Frames(made, 100, {});
    const std::vector<QImage> shown = Frames(QStringLiteral(HANDVIEW_SOURCE_DIR "/docs/cycle.gif"), 100, {});
    QCOMPARE(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        ExpectSamePicture(QStringLiteral("readme-cycle-%1").arg(i), shown[i], expected[i]);
}

void tst_Series::animationsNoLargerThanTheirTools_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    // A shell command that writes the tool's animation $2 from the
    // program's $1 or from the numbered pictures of the same frames in $3.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<double>("share"); // of the tool's bytes, at most
    const QString gifsicle = QStringLiteral("exec gifsicle -O3 \"$1\" -o \"$2\"");
    // Smaller than gifsicle's by a fiftieth: each frame chosen by its bytes
    // (which unchanged pixels go transparent, the palette, and the frame
    // before taken away again where the cycle turns back). A coder that
    // always makes them transparent is 2 to 4 % larger than gifsicle's, one
    // that never does 16 to 22 %, one that never takes a frame away 0.3 to
    // 1.3 %.
    QTest::newRow("the cycle, GIF, 474x468") << QStringList{"--cycle", "--size", "474x468"} << "a.gif" << gifsicle
                                             << 0.98;
    QTest::newRow("the cycle, GIF, 237x234") << QStringList{"--cycle", "--size", "237x234"} << "a.gif" << gifsicle
                                             << 0.98;
    QTest::newRow("a turntable, WebP")
        << QStringList{"--yaw", "0:360:20"} << "a.webp"
        << QStringLiteral("cd \"$3\" && exec img2webp -lossless -m 6 -q 100 -d 100 $(ls) -o \"$2\"") << 1.0;
}

// The animations are no larger than the tools made for making them small
// make from the same frames, and lose nothing: the program's, the tool's
// and the numbered pictures of the same frames show the same pixels.
void tst_Series::animationsNoLargerThanTheirTools()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(QString, tool);
    QFETCH(double, share);
    const QTemporaryDir folder;
    const QString made = folder.filePath(file);
    const QString pngs = folder.filePath(QStringLiteral("png"));
    QVERIFY(QDir().mkpath(pngs));
    for (const QString &written : {made, pngs + QStringLiteral("/%03d.png")}) {
        const Run run = Series(QStringList{"--screenshot", written} + options);
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }
    const QString theirs = folder.filePath(QStringLiteral("tool-") + file);
    const Run run = RunShell(tool, {made, theirs, pngs});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(double(QFileInfo(made).size()) <= share * double(QFileInfo(theirs).size()),
             qPrintable(QStringLiteral("%1 bytes against the tool's %2")
                            .arg(QFileInfo(made).size())
                            .arg(QFileInfo(theirs).size())));
    const std::vector<QImage> expected = PngFrames(pngs);
    const std::vector<QImage> ours = Frames(made, 100, {});
    const std::vector<QImage> toolFrames = Frames(theirs, 100, {});
    QCOMPARE(ours.size(), expected.size());
    QCOMPARE(toolFrames.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(ours[i].convertToFormat(QImage::Format_RGB32), expected[i]);
        QCOMPARE(toolFrames[i].convertToFormat(QImage::Format_RGB32), expected[i]);
    }
    if (!file.endsWith(QLatin1String(".gif")))
        return;
    // Frames taken away again are restored as other clients restore them:
    // ImageMagick's, and libwebp's of what gif2webp made of the GIF.
    const Decoded decoded = DecodeGif(made);
    const std::vector<QImage> composed = ComposedByImageMagick(made, decoded.frames.front().picture.size());
    QCOMPARE(composed.size(), decoded.frames.size());
    for (std::size_t i = 0; i < composed.size(); ++i)
        QCOMPARE(composed[i], decoded.frames[i].picture);
    const QString webp = folder.filePath(QStringLiteral("gif.webp"));
    const Run converted = RunShell(QStringLiteral("exec gif2webp -quiet \"$1\" -o \"$2\""), {made, webp});
    QVERIFY2(converted.status == 0, qPrintable(converted.err));
    const std::vector<QImage> viaWebp = Frames(webp, 100, {});
    QCOMPARE(viaWebp.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(viaWebp[i].convertToFormat(QImage::Format_RGB32), expected[i]);
}

// Each GIF frame holds no more than it must: its rectangle is the least
// that holds every pixel it shows that differs from what it is drawn over
// (a single pixel where none does), and its codes are as narrow as the
// greatest index it uses allows.
void tst_Series::gifFramesAreTheLeast_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("the cycle, 237x234") << QStringList{"--cycle", "--size", "237x234"};
    QTest::newRow("the cycle, 474x468") << QStringList{"--cycle", "--size", "474x468"};
    QTest::newRow("a turntable") << QStringList{"--yaw", "0:360:30", "--size", "200x150"};
}

void tst_Series::gifFramesAreTheLeast()
{
    QFETCH(QStringList, options);
    const QTemporaryDir folder;
    const QString made = folder.filePath(QStringLiteral("a.gif"));
    const Run run = Series(QStringList{"--screenshot", made} + options);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const Decoded decoded = DecodeGif(made);
    QVERIFY2(decoded.problem.isEmpty(), qPrintable(decoded.problem));
    for (std::size_t i = 0; i < decoded.frames.size(); ++i) {
        const QImage &shown = decoded.frames[i].picture;
        const GifImage &frame = decoded.images[i];
        QRect differs;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (i == 0 || shown.pixel(x, y) != frame.under.pixel(x, y))
                    differs |= QRect(x, y, 1, 1);
        const QRect least = differs.isEmpty() ? QRect(0, 0, 1, 1) : differs;
        QVERIFY2(frame.area == least, qPrintable(QStringLiteral("frame %1 covers %2,%3 %4x%5, not %6,%7 %8x%9")
                                                     .arg(i)
                                                     .arg(frame.area.x()).arg(frame.area.y())
                                                     .arg(frame.area.width()).arg(frame.area.height())
                                                     .arg(least.x()).arg(least.y())
                                                     .arg(least.width()).arg(least.height())));
        int bits = 2;
        while ((1 << bits) <= frame.greatest)
            ++bits;
        QVERIFY2(frame.codeSize == bits, qPrintable(QStringLiteral("frame %1: code size %2 for index %3")
                                                        .arg(i).arg(frame.codeSize).arg(frame.greatest)));
    }
}

QProcessEnvironment tst_Series::Logging(const QString &log, const QString &preload)
{
    QProcessEnvironment environment = NoDisplay(m_home.path());
    // Mesa's cache would write (and sync) files of its own.
    environment.insert(QStringLiteral("MESA_SHADER_CACHE_DISABLE"), QStringLiteral("true"));
    environment.insert(QStringLiteral("HANDVIEW_SYNC_LOG"), log);
    Preload(environment, preload);
    return environment;
}

void tst_Series::syncedOnceAtTheEnd_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");      // in a folder of its own, "-" for standard output
    QTest::addColumn<QStringList>("names"); // the files written
    QTest::addColumn<bool>("there");        // each is there before, and replaced
    QTest::addColumn<QString>("also");      // another stand-in loaded
    QTest::addColumn<bool>("atTheEnd");     // synced once all are in place, rather than each before

    const QStringList yaw{"--yaw", "0:360:36"};
    const QStringList pngs = NumberedNames("f%1.png", 10);
    QTest::newRow("ten PNG frames") << yaw << "f%02d.png" << pngs << false << "" << true;
    QTest::newRow("ten JPEG frames") << yaw << "f%02d.jpg" << NumberedNames("f%1.jpg", 10) << false << "" << true;
    QTest::newRow("ten PNG frames replacing files") << yaw << "f%02d.png" << pngs << true << "" << true;
    QTest::newRow("ten PNG frames, temporary files named")
        << yaw << "f%02d.png" << pngs << false << HANDVIEW_SLOW_DISK << true;
    QTest::newRow("a single picture") << QStringList{} << "one.png" << QStringList{"one.png"} << false << "" << false;
    QTest::newRow("a single picture replacing a file")
        << QStringList{} << "one.jpg" << QStringList{"one.jpg"} << true << "" << false;
    QTest::newRow("a GIF of eight frames")
        << QStringList{"--key-frame", "1-8"} << "eight.gif" << QStringList{"eight.gif"} << false << "" << false;
    QTest::newRow("a WebP of eight frames")
        << QStringList{"--key-frame", "1-8"} << "eight.webp" << QStringList{"eight.webp"} << false << "" << false;
    QTest::newRow("a series on standard output") << yaw << "-" << QStringList{} << false << "" << false;
}

// A file of a series is put in place without a sync of its own; once the
// last is in place, each is synced once and its folder after them. A
// single picture or an animation is synced once, before it is put in place;
// a descriptor is not synced. Nothing else is synced.
void tst_Series::syncedOnceAtTheEnd()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    QFETCH(bool, there);
    QFETCH(QString, also);
    QFETCH(bool, atTheEnd);

    const QTemporaryDir folder;
    const QTemporaryDir notes;
    for (const QString &name : there ? names : QStringList()) {
        QFile old(folder.filePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const QString log = notes.filePath(QStringLiteral("log"));
    const QString path = file == QLatin1String("-") ? file : folder.filePath(file);
    const QString preload = QStringLiteral(HANDVIEW_SYNC_LOG) + (also.isEmpty() ? also : QLatin1Char(' ') + also);
    const Run run = RunShell(QString::fromLatin1(ExecBinary),
                             QStringList{"--size", "240x236", "--screenshot", path} + options, Logging(log, preload));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             names);

    const std::vector<Told> told = SyncLog(log);
    const QString telling = Telling(told);
    const std::size_t lastPlaced = LastPlaced(told);
    for (const QString &name : names) {
        const QByteArray about = Identity(folder.filePath(name));
        const std::vector<std::size_t> synced = Where(told, about, IsSync);
        const std::vector<std::size_t> placed = Where(told, about, IsPlacing);
        QVERIFY2(synced.size() == 1, qPrintable(name + QLatin1Char('\n') + telling));
        QVERIFY2(placed.size() == 1, qPrintable(name + QLatin1Char('\n') + telling));
        QVERIFY2(atTheEnd ? synced[0] > lastPlaced : synced[0] < placed[0],
                 qPrintable(name + QLatin1Char('\n') + telling));
    }
    const std::vector<std::size_t> folderSynced = Where(told, Identity(folder.path()), IsSync);
    QVERIFY2(folderSynced.size() == std::size_t(atTheEnd), qPrintable(telling));
    QVERIFY2(!atTheEnd || folderSynced[0] > lastPlaced, qPrintable(telling));
    const auto syncs = std::count_if(told.begin(), told.end(), IsSync);
    QVERIFY2(syncs == names.size() + atTheEnd, qPrintable(telling));
}

void tst_Series::writtenInPlaceIsSynced_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("a single picture") << QStringList{} << "one.png" << QStringList{"one.png"};
    QTest::newRow("three frames") << QStringList{"--key-frame", "1-3"} << "f%02d.png" << NumberedNames("f%1.png", 3);
}

// A file with a second link is written in place, as cp writes it: it is
// never renamed, and is synced as it is written, so that the program's
// success means it is on disk as well.
void tst_Series::writtenInPlaceIsSynced()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    QFETCH(QStringList, names);
    const QTemporaryDir folder;
    const QTemporaryDir notes;
    for (const QString &name : names) {
        QFile old(folder.filePath(name));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // A second link, in another folder.
        QCOMPARE(::link(QFile::encodeName(folder.filePath(name)).constData(),
                        QFile::encodeName(notes.filePath(name)).constData()),
                 0);
    }
    const QString log = notes.filePath(QStringLiteral("log"));
    const Run run = RunShell(QString::fromLatin1(ExecBinary),
                             QStringList{"--size", "240x236", "--screenshot", folder.filePath(file)} + options,
                             Logging(log));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const std::vector<Told> told = SyncLog(log);
    for (const QString &name : names) {
        const QByteArray about = Identity(folder.filePath(name));
        QVERIFY2(Where(told, about, IsSync).size() == 1, qPrintable(name + QLatin1Char('\n') + Telling(told)));
        QVERIFY2(Where(told, about, IsPlacing).empty(), qPrintable(name + QLatin1Char('\n') + Telling(told)));
        QCOMPARE(QFileInfo(notes.filePath(name)).size(), QFileInfo(folder.filePath(name)).size());
    }
}

void tst_Series::syncFailingAtTheEnd_data()
{
    QTest::addColumn<QStringList>("failing"); // in the folder; empty for the folder itself
    QTest::addColumn<QString>("named");       // the file the line names
    QTest::newRow("a frame's file") << QStringList{"f05.png"} << "f05.png";
    // The first in the frames' order, though the last may fail first.
    QTest::newRow("two frames' files") << QStringList{"f09.png", "f04.png"} << "f04.png";
    QTest::newRow("the folder") << QStringList{""} << "f01.png";
}

// A sync that fails at the end of a series fails the program with the line
// of a write that failed: the series is not known to be on disk.
void tst_Series::syncFailingAtTheEnd()
{
    QFETCH(QStringList, failing);
    QFETCH(QString, named);
    const QTemporaryDir folder;
    const QTemporaryDir notes;
    QProcessEnvironment environment = Logging(notes.filePath(QStringLiteral("log")));
    for (QString &name : failing)
        name = folder.filePath(name);
    environment.insert(QStringLiteral("HANDVIEW_SYNC_FAILS"), failing.join(QLatin1Char(':')));
    const Run run = RunShell(QString::fromLatin1(ExecBinary),
                             {"--size", "240x236", "--screenshot", folder.filePath(QStringLiteral("f%02d.png")),
                              "--yaw", "0:360:36"},
                             environment);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("handview: cannot write '%1': Input/output error\n").arg(folder.filePath(named)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), NumberedNames("f%1.png", 10));
}

// Another user's series, in a folder they may write but not read (one
// that others drop files into), over a file of theirs that they may write
// but not read: neither can be opened again to be synced. The file is
// synced before it is put in place, as a single picture is; the folder's
// file system is synced once the last file is in place.
void tst_Series::syncedAtTheEndWhatItsWriterMayNotRead()
{
    if (::geteuid() != 0)
        QSKIP("another user needs root");
    const QTemporaryDir folder;
    const QString d = folder.path();
    QVERIFY(QFile::copy(QStringLiteral(HANDVIEW_SYNC_LOG), d + QStringLiteral("/log.so")));
    const Run run = RunShell(QStringLiteral("d=$1; shift; ") + QString::fromLatin1(AsNobody)
                                 + QStringLiteral("mkdir $d/drop; echo old > $d/drop/f03.png; "
                                                  "chmod 0200 $d/drop/f03.png; chown -R 65534:65534 $d/drop; "
                                                  "chmod 0300 $d/drop; : > $d/log; chmod 0666 $d/log; "
                                                  "as $d/program \"$@\""),
                             {d, "--size", "240x236", "--screenshot", d + QStringLiteral("/drop/f%02d.png"), "--yaw",
                              "0:360:36"},
                             Logging(d + QStringLiteral("/log"), d + QStringLiteral("/log.so")));
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QStringList names = NumberedNames("f%1.png", 10);
    QCOMPARE(QDir(d + QStringLiteral("/drop")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                         QDir::Name),
             names);

    const std::vector<Told> told = SyncLog(d + QStringLiteral("/log"));
    const QString telling = Telling(told);
    const std::size_t lastPlaced = LastPlaced(told);
    QSet<QByteArray> files;
    for (const QString &name : names) {
        const QByteArray about = Identity(d + QStringLiteral("/drop/") + name);
        files.insert(about);
        const std::vector<std::size_t> synced = Where(told, about, IsDataSync);
        const std::vector<std::size_t> placed = Where(told, about, IsPlacing);
        QVERIFY2(synced.size() == 1 && placed.size() == 1, qPrintable(name + QLatin1Char('\n') + telling));
        QVERIFY2(name == QLatin1String("f03.png") ? synced[0] < placed[0] : synced[0] > lastPlaced,
                 qPrintable(name + QLatin1Char('\n') + telling));
    }
    std::vector<std::size_t> wholeFileSystem;
    for (std::size_t i = 0; i < told.size(); ++i)
        if (told[i].call == "syncfs")
            wholeFileSystem.push_back(i);
    QVERIFY2(wholeFileSystem.size() == 1 && wholeFileSystem[0] > lastPlaced
                 && files.contains(told[wholeFileSystem[0]].about),
             qPrintable(telling));
    QVERIFY2(std::count_if(told.begin(), told.end(), IsSync) == names.size() + 1, qPrintable(telling));
}

HANDVIEW_GUI_TEST_MAIN(tst_Series)
#include "tst_series.moc"
