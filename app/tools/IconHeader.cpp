// Run at build time: writes a picture's pixels as a C++ header, so that the
// window can show its icon without an image reader, and so without Qt's
// search of its image plug-ins at every start.
//
//     handview_icon_header picture.png header.h
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// Affects just the layout of the header: lines break after this many pixels, wherever the
// picture's rows end.
constexpr int PixelsPerLine = 8;

// The image must be in Format_ARGB32, because its rows are read below as plain QRgb values.
void WriteHeader(QTextStream &out, const QImage &image, const QString &source)
{
    out << "// Made from " << source << " when the program was built.\n"
        << "#pragma once\n\n#include <cstdint>\n\n"
        << "namespace IconPixels {\n\n"
        << "inline constexpr int Width = " << image.width() << ";\n"
        << "inline constexpr int Height = " << image.height() << ";\n"
        << "// Rows from the top, each pixel 0xAARRGGBB, not premultiplied.\n"
        << "inline constexpr std::uint32_t Pixels[Width * Height] = {\n";
    // Set after Width and Height are written, which have to come out in decimal. The base adds no
    // prefix, so "0x" is written by hand.
    out.setIntegerBase(16);
    out.setFieldAlignment(QTextStream::AlignRight);
    out.setPadChar(QLatin1Char('0'));
    int written = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The field width holds for whatever is written next, so it is 8 for the pixel alone
            // and back to 0 before the comma; otherwise the punctuation would be padded with zeros
            // too. A pixel of value 0xff comes out as "0x000000ff,".
            out << (written % PixelsPerLine == 0 ? "    " : " ") << "0x" << qSetFieldWidth(8) << row[x]
                << qSetFieldWidth(0) << ',';
            if (++written % PixelsPerLine == 0)
                out << '\n';
        }
    }
    // Ends a last line that is not full: 10 pixels make a line of 8 and a line of 2, and the loop
    // has ended just the first.
    if (written % PixelsPerLine != 0)
        out << '\n';
    out << "};\n\n} // namespace IconPixels\n";
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s picture header\n", argv[0]);
        return EXIT_FAILURE;
    }
    const QString source = QFile::decodeName(argv[1]);
    const QImage image = QImage(source).convertToFormat(QImage::Format_ARGB32);
    // One check covers both steps, since converting a null image gives a null image.
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read the picture '%s'\n", argv[0], argv[1]);
        return EXIT_FAILURE;
    }
    QFile header(QFile::decodeName(argv[2]));
    if (!header.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[2]);
        return EXIT_FAILURE;
    }
    QTextStream out(&header);
    WriteHeader(out, image, QFileInfo(source).fileName());
    out.flush();
    // Text may still wait in the stream or in the file's buffer, so both are flushed before
    // success is reported; a full disk then ends in a failing status.
    return out.status() == QTextStream::Ok && header.flush() ? EXIT_SUCCESS : EXIT_FAILURE;
}
