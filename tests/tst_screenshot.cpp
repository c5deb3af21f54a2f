// The picture drawn without a window: the real binary, run with no display
// at all, its PNG against the reference scene and against the real window.
#include "ReferenceScene.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <cstdlib>

namespace {

// Both sides of a comparison go through the same 32-bit format, so pixels can be compared as plain
// values. That format has no alpha, which is why backgroundOfItsOwn reads its files another way.
// Bytes that are no PNG give a null image, whose size then fails the caller's comparison.
QImage Png(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class tst_Screenshot : public WindowTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesTheReference_data();
    void matchesTheReference();
    void matchesTheWindow();
    void toStandardOutput();
    void jpegByItsExtension();
    void notToATerminalUnlessForced_data();
    void notToATerminalUnlessForced();
    void backgroundOfItsOwn_data();
    void backgroundOfItsOwn();
    void writtenAsCpWrites_data();
    void writtenAsCpWrites();
    void failures_data();
    void failures();
    void closeFailing_data();
    void closeFailing();
    void namesQuoted_data();
    void namesQuoted();
    void picturesOfTheReadme_data();
    void picturesOfTheReadme();
    void pictureLoadsNoQtGui_data();
    void pictureLoadsNoQtGui();

private:
    // The program with no display, its arguments after "$0".
    Run Shot(const QStringList &arguments, const QString &script = QString::fromLatin1(ExecBinary));

    // Shared by all tests of the class: their pictures are written here, and its path goes into
    // the environment built for every run. Tests therefore use file names of their own, or remove
    // what they wrote. The folder goes away with the test object.
    QTemporaryDir m_home;
    // One renderer serves all rows of matchesTheReference, so it must give the same result
    // whatever size or scene it drew before.
    ReferenceRenderer m_reference;
};

// Qt Test runs none of the tests when this fails, so a missing binary or temporary folder is
// reported once here and not as a failure of every row.
void tst_Screenshot::initTestCase()
{
    QVERIFY(QFile::exists(qEnvironmentVariable("HANDVIEW_BINARY")));
    QVERIFY(m_home.isValid());
}

// The script sees the program as "$0" and the arguments as "$1" onwards. Scripts that need a pipe,
// a redirection or a second run pass their own text; the default just runs the program with the
// arguments given.
Run tst_Screenshot::Shot(const QStringList &arguments, const QString &script)
{
    return RunShell(script, arguments, NoDisplay(m_home.path()));
}

void tst_Screenshot::matchesTheReference_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("keyFrame");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("light");
    QTest::addColumn<QSize>("size");
    // The parameter types do the conversion: a row may say 35, and the column still receives a
    // double. Streaming a plain int into a column declared double would be refused by Qt Test when
    // the row is added.
    const auto row = [](const char *name, const QStringList &options, int keyFrame, double yaw, double pitch,
                        double light, QSize size) {
        QTest::newRow(name) << options << keyFrame << yaw << pitch << light << size;
    };
    const QSize first(474, 468);

    // With no options the program is expected to draw key frame 0 of the scene at yaw 35, with
    // pitch and light at 0, in 474 x 468 pixels. Rows that leave an option out rely on these
    // values.
    row("the defaults", {}, 0, 35, 0, 0, first);
    row("the fist", {"--key-frame", "8"}, 7, 35, 0, 0, first);
    // The option counts key frames from 1 and the reference scene from 0, so "--key-frame 4" is
    // compared with key frame 3. The angles are the same on both sides.
    row("every option",
        {"--key-frame", "4", "--yaw", "300", "--pitch", "20", "--light", "40", "--size", "640x360"}, 3, 300, 20, 40,
        QSize(640, 360));
    row("upright and narrow",
        {"--key-frame", "6", "--yaw", "90", "--pitch", "360", "--light", "359", "--size", "201x499"}, 5, 90, 360,
        359, QSize(201, 499));
    // The smallest size accepted; a side of 0 is a usage error, as a row of failures_data shows.
    row("one pixel", {"--size", "1x1"}, 0, 35, 0, 0, QSize(1, 1));
    // Leading zeros, as many as typed, under one rule for every number.
    row("leading zeros", {"--key-frame", "00000000002", "--yaw", "0000000035", "--size", "0000474x000000000468"}, 1,
        35, 0, 0, first);
    // Degrees with decimals, under the same rule.
    row("decimal degrees", {"--yaw", "90.5", "--pitch", "012.25", "--light", "359.75"}, 0, 90.5, 12.25, 359.75,
        first);
    row("the lowest of each", {"--key-frame", "1", "--yaw", "0", "--pitch", "0", "--light", "0"}, 0, 0, 0, 0, first);
    // Yaw and pitch include 360, but the light stops short of it, so its highest value here is
    // 359.999. The row "light at 360" checks that the next whole degree is refused.
    row("the highest of each", {"--key-frame", "8", "--yaw", "360", "--pitch", "360", "--light", "359.999"}, 7, 360,
        360, 359.999, first);
    // What Mesa's software GL draws at most, in each direction.
    row("as wide as GL draws", {"--size", "16384x1"}, 0, 35, 0, 0, QSize(16384, 1));
    // These two rows are the accepted side of the limit. The refused side is in failures_data,
    // where a width of 16385 ends with status 1.
    row("as tall as GL draws", {"--size", "1x16384"}, 0, 35, 0, 0, QSize(1, 16384));
}

void tst_Screenshot::matchesTheReference()
{
    QFETCH(QStringList, options);
    QFETCH(int, keyFrame);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    QFETCH(double, light);
    QFETCH(QSize, size);

    const QString file = m_home.filePath(QStringLiteral("picture.png"));
    const Run run = Shot(QStringList{"--screenshot", file} + options);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    const QImage shown = Png(Contents(file));
    QCOMPARE(shown.size(), size);
    const QImage expected = m_reference.Render({keyFrame, yaw, pitch, light}, size);
    // The value returned has to equal the whole area, for example 640 * 360 = 230400 for the row
    // with every option. A comparison that left pixels out would fail here even if the rest
    // matched.
    QVERIFY(ExpectSamePicture(QStringLiteral("screenshot-") + QString::fromLatin1(QTest::currentDataTag()),
                              shown, expected)
            == size.width() * size.height());
    // All rows write to the same name. Removing the picture after a row that passed keeps the next
    // one from reading it in place of its own.
    QVERIFY(QFile::remove(file));
}

// Pixel for pixel what the window shows, where no control lies.
void tst_Screenshot::matchesTheWindow()
{
    // m_viewer is drawn with and grabbed below, so the window has to be up first. If it cannot be
    // shown, the test ends here.
    QVERIFY(StartShown());
    // Key frame 4 counted from 0 is "--key-frame 5" for the program; yaw 120, pitch 15 and light
    // 60 are passed on unchanged.
    m_viewer.Draw(4, 120, 15, 60);
    const QImage window = m_viewer.Screen();

    const QString file = m_home.filePath(QStringLiteral("window.png"));
    // The size asked for is that of the grabbed image, not the window's logical size, so the two
    // pictures match pixel for pixel on a scaled screen as well.
    const Run run = Shot({"--screenshot", file, "--key-frame", "5", "--yaw", "120", "--pitch", "15", "--light",
                          "60", "--size", QStringLiteral("%1x%2").arg(window.width()).arg(window.height())});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage shot = Png(Contents(file));
    QCOMPARE(shot.size(), window.size());
    const std::vector<QRect> controls = ControlAreas(*m_viewer.window);
    int differing = 0, compared = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // The window's controls lie over the drawing and the shot has none, so pixels inside
            // any control's rectangle are passed over. They count neither as compared nor as
            // differing.
            if (std::any_of(controls.begin(), controls.end(), [x, y](const QRect &r) { return r.contains(x, y); }))
                continue;
            ++compared;
            differing += shot.pixel(x, y) != window.pixel(x, y);
        }
    // Both pictures are saved before the check below, because QCOMPARE returns from the test at
    // once when it fails.
    if (differing != 0) {
        SaveForInspection(shot, QStringLiteral("screenshot-window-shot"));
        SaveForInspection(window, QStringLiteral("screenshot-window-window"));
    }
    QCOMPARE(differing, 0);
    // Guards against passing on nothing: were the control areas to cover almost the whole picture,
    // no pixel would differ because none was looked at. At 474 x 468, more than 110916 pixels must
    // have been compared.
    QVERIFY(compared > shot.width() * shot.height() / 2);
}

// The same picture as JPEG, for a name that ends so: JPEG's own header,
// and every pixel close to the PNG's.
void tst_Screenshot::jpegByItsExtension()
{
    const QString png = m_home.filePath(QStringLiteral("same.png"));
    // The extension is in capitals on purpose: the format must be chosen whatever the case of the
    // letters.
    const QString jpeg = m_home.filePath(QStringLiteral("same.JPG"));
    QCOMPARE(Shot({"--screenshot", png}).status, 0);
    const Run run = Shot({"--screenshot", jpeg});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QByteArray bytes = Contents(jpeg);
    // A JPEG starts with the marker FF D8, and the next marker again begins with FF. Were the
    // extension ignored, a PNG signature would stand here and the test would end before decoding
    // anything.
    QVERIFY(bytes.startsWith("\xff\xd8\xff"));
    const QImage lossy = QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
    const QImage exact = Png(Contents(png));
    QCOMPARE(lossy.size(), exact.size());
    qint64 difference = 0;
    // JPEG is lossy, so pixels are not compared for equality. The differences in grey level are
    // summed over the picture, and the sum is judged as a mean.
    for (int y = 0; y < exact.height(); ++y)
        for (int x = 0; x < exact.width(); ++x)
            difference += std::abs(qGray(lossy.pixel(x, y)) - qGray(exact.pixel(x, y)));
    // The mean difference must stay under 4 of 255 grey levels. For 474 x 468 pixels, that is a
    // sum below 221832 * 4 = 887328. Widening the first factor makes the whole product 64 bits
    // wide, like the sum.
    QVERIFY2(difference < qint64(exact.width()) * exact.height() * 4,
             qPrintable(QStringLiteral("mean difference %1").arg(double(difference) / (exact.width() * exact.height()))));
}

// A picture or a scene file is binary: on a terminal it is refused, as
// gzip refuses binary there, unless --force asks for it. script(1) gives
// the program a terminal of its own, and relays what it shows. Standard
// output, by either of its names.
void tst_Screenshot::notToATerminalUnlessForced_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("refusal");
    QTest::addColumn<QByteArray>("written"); // what the bytes written begin with
    // The line ends are CR LF because the terminal turns each newline into the pair. The status is
    // printed by the inner shell's echo, so it stands right after the message.
    const QByteArray picture = "handview: a picture is not written to a terminal; redirect standard output, or add "
                               "--force\r\nstatus=1";
    const QByteArray scene = "handview: a scene is not written to a terminal; redirect standard output, or add "
                             "--force\r\nstatus=1";
    // The last column holds the first bytes of the format: a PNG signature here, and "glTF" for a
    // scene in binary glTF. The same bytes prove absence in the refused run and presence in the
    // forced one.
    QTest::newRow("a picture, -") << "--screenshot" << "-" << picture << QByteArray("\x89PNG");
    QTest::newRow("a picture, /dev/fd/1") << "--screenshot" << "/dev/fd/1" << picture << QByteArray("\x89PNG");
    QTest::newRow("a scene, -") << "--export" << "-" << scene << QByteArray("glTF");
    QTest::newRow("a scene, /dev/stdout") << "--export" << "/dev/stdout" << scene << QByteArray("glTF");
}

void tst_Screenshot::notToATerminalUnlessForced()
{
    QFETCH(QString, option);
    QFETCH(QString, file);
    QFETCH(QByteArray, refusal);
    QFETCH(QByteArray, written);
    // Two shells read this. The outer one expands $0 and $1 inside the double quotes, so $1 is
    // nothing in the first run and --force in the second. The escaped \$? reaches the inner shell,
    // which fills in the program's status. The record script keeps goes to /dev/null; its output
    // is what the test reads.
    const QString onATerminal = QStringLiteral("exec script -qec \"'$0' %1 %2 $1; echo status=\\$?\" /dev/null")
                                    .arg(option, file);
    const Run refused = Shot({}, onATerminal);
    // Some build environments have no pseudo-terminals. Then script itself fails, which says
    // nothing about the program, so the row is skipped.
    if (refused.err.contains(QLatin1String("pseudo-terminal")))
        QSKIP(qPrintable(QStringLiteral("no terminal can be made here: ") + refused.err.trimmed()));
    QVERIFY2(refused.out.contains(refusal), refused.out.constData());
    // The message alone is not enough: a program that complained and still wrote the picture would
    // pass the check above.
    QVERIFY(!refused.out.contains(written));
    const Run forced = Shot({"--force"}, onATerminal);
    // Forced, the binary must come first with no message before it, and the status line must end
    // the output. On failure, the first 40 bytes are shown in hex, as they may not be printable.
    QVERIFY2(forced.out.startsWith(written), forced.out.left(40).toHex().constData());
    QVERIFY2(forced.out.endsWith("status=0\r\n"), forced.out.right(40).constData());
}

// A background of its own changes the background alone: every pixel the
// window's grey filled takes the colour asked for (or none at all), and
// every other pixel, the hand and the marker, stays as it was, opaque.
void tst_Screenshot::backgroundOfItsOwn_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("#204060") << "#204060" << qRgba(0x20, 0x40, 0x60, 0xff);
    QTest::newRow("by its name") << "white" << qRgba(0xff, 0xff, 0xff, 0xff);
    QTest::newRow("#RGB, each digit twice") << "#24a" << qRgba(0x22, 0x44, 0xaa, 0xff);
    // Transparent pixels are expected with all four channels at 0, not as the window's grey with
    // alpha 0, because the whole 32-bit value is compared.
    QTest::newRow("transparent") << "transparent" << qRgba(0, 0, 0, 0);
    QTest::newRow("none, as ImageMagick says it") << "none" << qRgba(0, 0, 0, 0);
}

void tst_Screenshot::backgroundOfItsOwn()
{
    QFETCH(QString, colour);
    QFETCH(QRgb, expected);
    const QString plain = m_home.filePath(QStringLiteral("plain.png"));
    const QString coloured = m_home.filePath(QStringLiteral("coloured.png"));
    QCOMPARE(Shot({"--screenshot", plain}).status, 0);
    const Run run = Shot({"--screenshot", coloured, "--background", colour});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The Png helper would drop alpha, so these images are read directly in a format that keeps
    // it. Without that, a transparent background could not be told from an opaque black one.
    const QImage before = QImage(plain).convertToFormat(QImage::Format_ARGB32);
    const QImage after = QImage(coloured).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(after.size(), before.size());
    int background = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            // The background is recognised by its exact opaque grey in the plain picture. A pixel
            // even one shade off counts as hand or marker and has to be the same in both pictures.
            const bool grey = was == qRgb(0x80, 0x80, 0x80);
            background += grey;
            const QRgb now = after.pixel(x, y);
            // Each pixel falls under one of two rules: grey ones must have the colour asked for,
            // and all others must be unchanged. The first that breaks its rule ends the test with
            // its position, the value found and the value wanted, both as eight hex digits.
            if ((grey && now != expected) || (!grey && now != was))
                QFAIL(qPrintable(QStringLiteral("%1,%2: %3 for %4").arg(x).arg(y).arg(now, 8, 16, QLatin1Char('0'))
                                     .arg(grey ? expected : was, 8, 16, QLatin1Char('0'))));
        }
    // More than half of the picture must have been background. If the plain picture used another
    // grey, no pixel would match it, and a --background option without effect would pass
    // unnoticed.
    QVERIFY(background > before.width() * before.height() / 2);
}

// The same key frame is drawn twice, once to a file and once to the pipe. The pipe must carry the
// picture alone, since a single message byte before the signature would make it unreadable.
void tst_Screenshot::toStandardOutput()
{
    const QString file = m_home.filePath(QStringLiteral("file.png"));
    const Run toFile = Shot({"--screenshot", file, "--key-frame", "6"});
    const Run toPipe = Shot({"--screenshot", "-", "--key-frame", "6"});
    QVERIFY2(toPipe.status == 0, qPrintable(toPipe.err));
    QVERIFY(toPipe.err.isEmpty());
    // The full eight-byte PNG signature includes CR LF and a lone LF, so a stream that translated
    // line ends would already fail here.
    QVERIFY(toPipe.out.startsWith("\x89PNG\r\n\x1a\n"));
    // The decoded pixels are compared, not the files' bytes, so the encoded form may differ as
    // long as the picture does not.
    QCOMPARE(Png(toPipe.out), Png(Contents(file)));
    QVERIFY(QFile::remove(file));
    QVERIFY(!QFile::exists(m_home.filePath(QStringLiteral("-"))));
}

// A file is replaced only where that keeps all it had; otherwise it is
// written in place, as cp writes it: links, owners, modes and inodes are
// what they were, and what is not a regular file is written into, never
// replaced. Each script makes its own folders, FIFOs, nodes and links (and
// runs the program as nobody where a user's rights matter), compares what
// arrived with the picture written to standard output, and says what it
// found. Standard output is never named as /dev/stdout: a faulty build run
// as root could replace the machine's own.
void tst_Screenshot::writtenAsCpWrites_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("needsRoot");
    const QString nobody = QString::fromLatin1(AsNobody);
    QTest::newRow("a FIFO with a reader")
        << "mkfifo $d/f; cat $d/f > $d/got & \"$0\" --screenshot $d/f; s=$?; wait; "
           "[ -p $d/f ] && cmp -s $d/got $d/ref.png && echo \"fifo $s\""
        << "fifo 0" << false;
    QTest::newRow("a character device") << "mknod $d/null c 1 3 && \"$0\" --screenshot $d/null; s=$?; "
                                           "[ -c $d/null ] && echo \"device $s\""
                                        << "device 0" << true;
    QTest::newRow("standard output to a pipe")
        << "\"$0\" --screenshot /dev/fd/1 | cat > $d/got; cmp -s $d/got $d/ref.png && echo pipe" << "pipe" << false;
    // A descriptor takes the pictures of a series in turn, as "-" does.
    QTest::newRow("a series to standard output, as /dev/fd/1")
        << "\"$0\" --screenshot /dev/fd/1 --key-frame 1-2 > $d/got; s=$?; "
           "{ \"$0\" --screenshot - --key-frame 1; \"$0\" --screenshot - --key-frame 2; } | cmp -s - $d/got && "
           "echo \"in turn $s\""
        << "in turn 0" << false;
    // What the shell writes before and after stays, in order.
    QTest::newRow("standard output to a file, as /proc/self/fd/1")
        << "{ echo a; \"$0\" --screenshot /proc/self/fd/1; s=$?; echo b; } > $d/got; "
           "{ echo a; cat $d/ref.png; echo b; } | cmp -s - $d/got && echo \"file $s\""
        << "file 0" << false;
    QTest::newRow("standard output to a file, as /dev/fd/1")
        << "{ echo a; \"$0\" --screenshot /dev/fd/1; s=$?; echo b; } > $d/got; "
           "{ echo a; cat $d/ref.png; echo b; } | cmp -s - $d/got && echo \"file $s\""
        << "file 0" << false;
    // A pipe that does not block, with a small buffer and a slow reader:
    // the kernel takes the picture in many parts.
    QTest::newRow("a write the kernel takes in parts")
        << "perl -MFcntl -e 'fcntl(STDOUT, 1031, 4096) or die; "
           "fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | O_NONBLOCK) or die; exec @ARGV' "
           "\"$0\" --screenshot - | dd bs=7 iflag=fullblock status=none > $d/got; "
           "cmp -s $d/got $d/ref.png && echo whole"
        << "whole" << false;
    // Root may write any file, as cp run by root does.
    QTest::newRow("a read-only file, replaced by root")
        << "echo old > $d/m.png; chmod 0444 $d/m.png; \"$0\" --screenshot $d/m.png; s=$?; "
           "cmp -s $d/m.png $d/ref.png && echo \"$s $(stat -c %a $d/m.png)\""
        << "0 444" << true;
    QTest::newRow("a hard link")
        << "echo old > $d/a.png; ln $d/a.png $d/b.png; \"$0\" --screenshot $d/a.png; s=$?; "
           "cmp -s $d/a.png $d/ref.png && cmp -s $d/b.png $d/ref.png && echo \"$s $(stat -c %h $d/a.png)\""
        << "0 2" << false;
    QTest::newRow("a symbolic link into another folder")
        << "mkdir $d/other; echo old > $d/other/t.png; i=$(stat -c %i $d/other/t.png); ln -s other/t.png $d/l.png; "
           "\"$0\" --screenshot $d/l.png; s=$?; [ -L $d/l.png ] && cmp -s $d/other/t.png $d/ref.png && "
           "[ $(stat -c %i $d/other/t.png) = $i ] && echo \"$s link kept, file written\""
        << "0 link kept, file written" << false;
    QTest::newRow("a dangling symbolic link")
        << "ln -s $d/nowhere.png $d/l.png; \"$0\" --screenshot $d/l.png 2> $d/said; s=$?; "
           "[ -L $d/l.png ] && [ ! -e $d/nowhere.png ] && echo \"$s $(sed \"s|$d|D|\" $d/said)\""
        << "1 handview: cannot write 'D/l.png': it is a symbolic link to nothing, which is not written through"
        << false;
    // Owners, groups and set-user-ID bits end as cp leaves them.
    QTest::newRow("another user's file, replaced by root")
        << "for f in ours cps; do echo old > $d/$f.png; chown 65534:65534 $d/$f.png; chmod 4755 $d/$f.png; done; "
           "\"$0\" --screenshot $d/ours.png; s=$?; cp $d/ref.png $d/cps.png; cmp -s $d/ours.png $d/ref.png && "
           "echo \"$s $(stat -c '%u %g %a' $d/ours.png), cp: $(stat -c '%u %g %a' $d/cps.png)\""
        << "0 65534 65534 4755, cp: 65534 65534 4755" << true;
    QTest::newRow("a set-user-ID file of the writer's own")
        << nobody
            + "mkdir $d/own; for f in ours cps; do echo old > $d/own/$f.png; chmod 4755 $d/own/$f.png; done; "
              "chown -R 65534:65534 $d/own; chmod 4755 $d/own/*.png; as $d/program --screenshot $d/own/ours.png; s=$?; "
              "as cp $d/ref.png $d/own/cps.png; cmp -s $d/own/ours.png $d/ref.png && "
              "echo \"$s $(stat -c '%u %a' $d/own/ours.png), cp: $(stat -c '%u %a' $d/own/cps.png)\""
        << "0 65534 755, cp: 65534 755" << true;
    // Another user's file that the writer may write, in a folder it may not.
    QTest::newRow("a file in a folder its writer may not write")
        << nobody
            + "mkdir $d/fixed; echo old > $d/fixed/p.png; chmod 646 $d/fixed/p.png; i=$(stat -c %i $d/fixed/p.png); "
              "as $d/program --screenshot $d/fixed/p.png; s=$?; cmp -s $d/fixed/p.png $d/ref.png && "
              "[ $(stat -c %i $d/fixed/p.png) = $i ] && echo \"$s $(stat -c '%u %a' $d/fixed/p.png) $(ls -A $d/fixed)\""
        << "0 0 646 p.png" << true;
    QTest::newRow("root's file in a sticky folder, written by another user")
        << nobody
            + "mkdir -m 1777 $d/shared; echo old > $d/shared/r.png; chmod 666 $d/shared/r.png; "
              "as $d/program --screenshot $d/shared/r.png; s=$?; cmp -s $d/shared/r.png $d/ref.png && "
              "echo \"$s $(stat -c '%u %a' $d/shared/r.png) $(ls -A $d/shared)\""
        << "0 0 666 r.png" << true;
    // What a file has beyond its owner and mode (an ACL, attributes) and
    // the protection its owner gave it, set by the writer on a file of its
    // own and on a twin that cp writes: each ends as the twin does.
    const QString twins = nobody
        + "umask 022; mkdir $d/own; chown 65534:65534 $d/own; chmod 666 $d/ref.png; "
          "has() { echo $(stat -c %a $1) $(getfacl -cpE $1) $(getfattr -d --absolute-names $1 | grep -v '^#'); }; "
          "two() { for f in ours cps; do as sh -c \"echo old > \\$0; $1\" $d/own/$f.png || exit; "
          "done; }; "
          "both() { as $d/program --screenshot $d/own/ours.png \"$@\" 2> $d/said; s=$?; "
          "as cp \"$@\" $d/ref.png $d/own/cps.png 2> /dev/null; c=$?; "
          "cmp -s $d/own/ours.png $d/ref.png && echo written || echo \"$(cat $d/own/ours.png)\"; "
          "echo $s $(has $d/own/ours.png) $(sed \"s|$d|D|\" $d/said); echo cp: $c $(has $d/own/cps.png); }; ";
    QTest::newRow("an ACL with a named user and a mask")
        << twins + "two 'chmod 640 $0; setfacl -m u:1234:rw $0'; both"
        << "written\n0 660 user::rw- user:1234:rw- group::r-- mask::rw- other::---\n"
           "cp: 0 660 user::rw- user:1234:rw- group::r-- mask::rw- other::---"
        << true;
    QTest::newRow("a user attribute")
        << twins + "two 'chmod 604 $0; setfattr -n user.tag -v kept $0'; both"
        << "written\n0 604 user::rw- group::--- other::r-- user.tag=\"kept\"\n"
           "cp: 0 604 user::rw- group::--- other::r-- user.tag=\"kept\""
        << true;
    // One the writer may not give a new file (set by root): written in place.
    QTest::newRow("an attribute the writer cannot set")
        << twins
            + "two ''; for f in ours cps; do setfattr -n security.tag -v kept $d/own/$f.png; done; both; "
              "for f in ours cps; do getfattr --absolute-names -n security.tag --only-values $d/own/$f.png; echo; done"
        << "written\n0 644 user::rw- group::r-- other::r--\ncp: 0 644 user::rw- group::r-- other::r--\nkept\nkept"
        << true;
    // A new file takes the folder's default ACL, as the system gives it; an
    // old one made before the default keeps having none.
    QTest::newRow("a default ACL on the folder")
        << twins
            + "two ''; as setfacl -d -m u:1234:rw,g::r,o::- $d/own; both; "
              "as rm $d/own/ours.png $d/own/cps.png; both"
        << "written\n0 644 user::rw- group::r-- other::r--\ncp: 0 644 user::rw- group::r-- other::r--\n"
           "written\n0 660 user::rw- user:1234:rw- group::r-- mask::rw- other::---\n"
           "cp: 0 660 user::rw- user:1234:rw- group::r-- mask::rw- other::---"
        << true;
    // Refused as cp refuses it, the file as it was; forced, a new file of
    // the writer's takes its place, as cp -f makes one.
    QTest::newRow("a read-only file of the writer's own")
        << twins + "two 'chmod 0444 $0'; both; both --force"
        << "old\n1 444 user::r-- group::r-- other::r-- handview: cannot write 'D/own/ours.png': Permission denied\n"
           "cp: 1 444 user::r-- group::r-- other::r--\n"
           "written\n0 644 user::rw- group::r-- other::r--\ncp: 0 644 user::rw- group::r-- other::r--"
        << true;
    QTest::newRow("a file of the writer's own with no rights at all")
        << twins + "two 'chmod 0000 $0'; both; both --force"
        << "old\n1 0 user::--- group::--- other::--- handview: cannot write 'D/own/ours.png': Permission denied\n"
           "cp: 1 0 user::--- group::--- other::---\n"
           "written\n0 644 user::rw- group::r-- other::r--\ncp: 0 644 user::rw- group::r-- other::r--"
        << true;
    // Every writer honours the protection, and --force: an animation's, a
    // scene's.
    QTest::newRow("a read-only animation and scene of the writer's own")
        << nobody
            + "mkdir $d/own; chown 65534:65534 $d/own; "
              "for w in \"--screenshot $d/own/a.gif --cycle\" \"--export $d/own/a.glb\"; do "
              "f=$(echo $w | cut -d' ' -f2); "
              "as sh -c \"echo old > $f; chmod 0444 $f\"; as $d/program $w 2> /dev/null; s=$?; "
              "o=$(head -c 3 $f); as $d/program $w --force; t=$?; echo \"$s $o, forced $t $(head -c 4 $f)\"; done"
        << "1 old, forced 0 GIF8\n1 old, forced 0 glTF" << true;
    // The longest name a folder holds, new and replaced: no temporary name
    // is longer.
    QTest::newRow("a name of 255 bytes")
        << nobody
            + "mkdir $d/own; chown 65534:65534 $d/own; "
              "n=$d/own/$(printf %0251d 0).png; t=$d/own/$(printf %0251d 1).png; "
              "for i in new replaced; do as $d/program --screenshot $n; s=$?; as cp $d/ref.png $t; c=$?; "
              "cmp -s $n $d/ref.png && cmp -s $t $d/ref.png && "
              "echo \"$i $s, cp: $c, $(ls -A $d/own | wc -l) files\"; done"
        << "new 0, cp: 0, 2 files\nreplaced 0, cp: 0, 2 files" << true;
}

void tst_Screenshot::writtenAsCpWrites()
{
    QFETCH(QString, script);
    QFETCH(QString, verdict);
    QFETCH(bool, needsRoot);
    // Rows marked so call mknod or chown, or switch users, which the kernel refuses to an ordinary
    // user. They are skipped, not failed, when the suite runs without root.
    if (needsRoot && ::geteuid() != 0)
        QSKIP("device nodes, other owners and other users need root");
    // Every script runs between the same two parts: a new folder with the reference picture before
    // it and the folder's removal after it. That removal comes last and hides the script's own
    // status, so the printed verdict is what counts.
    const Run run = Shot({}, QStringLiteral("d=$(mktemp -d); \"$0\" --screenshot - > $d/ref.png; ") + script
                                 + QStringLiteral("; rm -rf $d"));
    // This catches more than the program's complaints: a tool missing from the machine or a
    // mistake in a script also writes to standard error, and is then shown as it is.
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(QString::fromLocal8Bit(run.out).trimmed(), verdict);
}

void tst_Screenshot::failures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("script");

    // The file is there before each run, and must be left as it was.
    const QString picture = QStringLiteral("@/kept.png");
    const QString plain = QStringLiteral("exec \"$0\" \"$@\"");
    // A usage error: one line, then where to read more.
    const auto usage = [](const char *complaint) {
        return QStringLiteral("handview: %1\nTry 'handview --help' for more information.\n")
            .arg(QString::fromLatin1(complaint));
    };
    // Counted from 1 to 8, as the window tells them.
    QTest::newRow("key frame 0") << QStringList{"--screenshot", picture, "--key-frame", "0"} << "" << 2
                                 << usage("--key-frame: '0' is not a key frame within 1 to 8, nor FIRST-LAST of them") << plain;
    QTest::newRow("key frame 9") << QStringList{"--screenshot", picture, "--key-frame", "9"} << "" << 2
                                 << usage("--key-frame: '9' is not a key frame within 1 to 8, nor FIRST-LAST of them") << plain;
    QTest::newRow("a point with no digits") << QStringList{"--screenshot", picture, "--yaw", "12."} << "" << 2
                                            << usage("--yaw: '12.' is not degrees written as digits, with a point and decimals if need be") << plain;
    QTest::newRow("ten digits beyond the zeros") << QStringList{"--screenshot", picture, "--yaw", "0001000000000"} << ""
                                                 << 2 << usage("--yaw: '0001000000000' is not within 0 to 360") << plain;
    QTest::newRow("yaw below 0") << QStringList{"--screenshot", picture, "--yaw", "-1"} << "" << 2
                                 << usage("--yaw: '-1' is not within 0 to 360") << plain;
    QTest::newRow("pitch past 360") << QStringList{"--screenshot", picture, "--pitch", "361"} << "" << 2
                                    << usage("--pitch: '361' is not within 0 to 360") << plain;
    QTest::newRow("light at 360") << QStringList{"--screenshot", picture, "--light", "360"} << "" << 2
                                  << usage("--light: '360' is not within 0 up to but not including 360") << plain;
    QTest::newRow("yaw not a number") << QStringList{"--screenshot", picture, "--yaw", "3,5"} << "" << 2
                                      << usage("--yaw: '3,5' is not degrees written as digits, with a point and "
                                               "decimals if need be") << plain;
    // A number, but not in the form taken: not refused as out of range.
    QTest::newRow("yaw with an exponent") << QStringList{"--screenshot", picture, "--yaw", "1e2"} << "" << 2
                                          << usage("--yaw: '1e2' is not degrees written as digits, with a point "
                                                   "and decimals if need be") << plain;
    // Shown as the bytes typed, as a name is, not as Qt read them.
    QTest::newRow("a value not valid UTF-8")
        << QStringList{"@"} << "" << 2
        << usage("--light: 'a'$'\\377' is not degrees written as digits, with a point and decimals if need be")
        << QStringLiteral("exec \"$0\" --screenshot \"$1/p.png\" --light \"$(printf 'a\\377')\"");
    // The whole value is the number: a newline or another control after it
    // is no part of one. What was typed shows as the shell would take it
    // back, on the one line.
    QTest::newRow("a key frame and a newline") << QStringList{"--screenshot", picture, "--key-frame", "5\n"} << ""
                                               << 2 << usage("--key-frame: '5'$'\\n' is not a key frame within 1 to 8, nor FIRST-LAST of them") << plain;
    QTest::newRow("a size and a newline") << QStringList{"--screenshot", picture, "--size", "100x100\n"} << "" << 2
                                          << usage("--size: '100x100'$'\\n' is not WIDTHxHEIGHT, each side 1 or more") << plain;
    QTest::newRow("decimal degrees and a newline") << QStringList{"--screenshot", picture, "--pitch", "12.5\n"}
                                                   << "" << 2 << usage("--pitch: '12.5'$'\\n' is not degrees written as digits, with a point and decimals if need be")
                                                   << plain;
    QTest::newRow("samples and a carriage return") << QStringList{"--screenshot", picture, "--samples", "4\r"} << ""
                                                   << 2 << usage("--samples: '4'$'\\r' is not within 2 to 16")
                                                   << plain;
    QTest::newRow("an argument with a newline") << QStringList{"--screenshot", picture, "a\nb"} << "" << 2
                                                << usage("unexpected argument 'a'$'\\n''b'") << plain;
    QTest::newRow("no height") << QStringList{"--screenshot", picture, "--size", "300"} << "" << 2
                               << usage("--size: '300' is not WIDTHxHEIGHT, each side 1 or more") << plain;
    QTest::newRow("no width") << QStringList{"--screenshot", picture, "--size", "0x300"} << "" << 2
                              << usage("--size: '0x300' is not WIDTHxHEIGHT, each side 1 or more") << plain;
    QTest::newRow("an unknown option") << QStringList{"--screenshot", picture, "--zoom", "2"} << "" << 2
                                       << usage("unknown option '--zoom'") << plain;
    QTest::newRow("no file") << QStringList{"--screenshot"} << "" << 2
                             << usage("missing value after '--screenshot'") << plain;
    // The window starts in a state asked for, in whole degrees; the rest is
    // the picture's alone.
    QTest::newRow("a size without a picture") << QStringList{"--key-frame", "3", "--size", "100x100"} << "" << 2
                                              << usage("'--size' only goes with '--screenshot' or '--export'") << plain;
    QTest::newRow("smoothing without a picture") << QStringList{"--samples", "4"} << "" << 2
                                                 << usage("'--samples' only goes with '--screenshot'") << plain;
    QTest::newRow("decimals for the window")
        << QStringList{"--key-frame", "3", "--pitch", "12.5"} << "" << 2
        << usage("--pitch: '12.5' has decimals: the window turns by whole degrees, as its sliders do (decimals "
                 "only go with '--screenshot')")
        << plain;
    QTest::newRow("a light off its circle for the window")
        << QStringList{"--light", "30"} << "" << 2
        << usage("--light: '30' is not a multiple of 20: the window moves the light by 20 degrees (other "
                 "angles only go with '--screenshot' or '--export')")
        << plain;
    QTest::newRow("a series for the window") << QStringList{"--light", "0:360:20"} << "" << 2
                                             << usage("--light: '0:360:20' is a series, which only goes with "
                                                      "'--screenshot'")
                                             << plain;
    QTest::newRow("a key frame out of range for the window")
        << QStringList{"--key-frame", "0"} << "" << 2
        << usage("--key-frame: '0' is not a key frame within 1 to 8, nor FIRST-LAST of them") << plain;
    QTest::newRow("larger than GL draws") << QStringList{"--screenshot", picture, "--size", "16385x10"} << ""
                                          << 1
                                          << QStringLiteral("handview: a picture of 16385 x 10 is larger than "
                                                            "OpenGL draws here (16384 x 16384)\n") << plain;
    QTest::newRow("no GL") << QStringList{"--screenshot", picture} << "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent"
                           << 1
                           << QStringLiteral("handview: no OpenGL draws here without a display: "
                                             "Could not retrieve pixel format!\n") << plain;
    QTest::newRow("no context") << QStringList{"--screenshot", picture} << "LD_PRELOAD=" HANDVIEW_NO_EGL_CONTEXT << 1
                                << QStringLiteral("handview: no OpenGL draws here without a display: "
                                                  "Could not create rendering context!\n") << plain;
    // GLU as it is when it cannot make the marker's quadric.
    QTest::newRow("a drawing error")
        << QStringList{"--screenshot", picture}
        << "LD_PRELOAD=" HANDVIEW_NO_QUADRIC << 1
        << QStringLiteral("handview: Error #1006 has occured in GLU during auxSolidSphere creation. "
                          "Description: ") << plain;
    QTest::newRow("no framebuffer objects")
        << QStringList{"--screenshot", picture} << "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object" << 1
        << QStringLiteral("handview: the OpenGL found has no framebuffer objects to draw into\n") << plain;
    // Read-only for root too, who runs the suite in CI.
    QTest::newRow("a folder nobody may write to") << QStringList{"--screenshot", "/sys/handview.png"} << "" << 1
                                                  << QStringLiteral("handview: cannot write '/sys/handview.png': "
                                                                    "Permission denied\n") << plain;
    QTest::newRow("an extension no writer takes") << QStringList{"--screenshot", "@/out.tif"} << "" << 2
                                                  << QStringLiteral("handview: cannot write '@/out.tif': its "
                                                                    "extension names no picture format written "
                                                                    "here\n")
                                                  << plain;
    // A file may grow to 2 KiB here: the write fails part way, as on a full disk.
    QTest::newRow("the write fails part way")
        << QStringList{"--screenshot", picture} << "" << 1
        << QStringLiteral("handview: cannot write '@/kept.png': File too large\n")
        << QStringLiteral("trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"");
    QTest::newRow("a small picture's write fails")
        << QStringList{"--screenshot", picture, "--size", "1x1"} << "" << 1
        << QStringLiteral("handview: cannot write '@/kept.png': File too large\n")
        << QStringLiteral("trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"");
    // A name with a byte that UTF-8 does not take would be written as another.
    QTest::newRow("an extension no writer takes, with an escape in the name")
        << QStringList{"--screenshot", "@/x\033[2J.tif"} << "" << 2
        << QStringLiteral("handview: cannot write '@/x'$'\\033''[2J.tif': its extension names no picture format "
                          "written here\n")
        << plain;
    QTest::newRow("transparent in JPEG") << QStringList{"--screenshot", "@/see-through.jpg", "--background", "transparent"}
                                         << "" << 2
                                         << QStringLiteral("handview: cannot write '@/see-through.jpg': its format "
                                                           "keeps no transparency\n") << plain;
    QTest::newRow("none in JPEG") << QStringList{"--screenshot", "@/see-through.jpg", "--background", "none"} << ""
                                  << 2
                                  << QStringLiteral("handview: cannot write '@/see-through.jpg': its format keeps no "
                                                    "transparency\n")
                                  << plain;
    QTest::newRow("a colour that is none") << QStringList{"--screenshot", picture, "--background", "#12345"} << "" << 2
                                           << usage("--background: '#12345' is not #RRGGBB, #RGB, a colour's name, transparent or none") << plain;
    // Eight digits are #AARRGGBB to Qt and #RRGGBBAA to CSS.
    QTest::newRow("a colour with alpha") << QStringList{"--screenshot", picture, "--background", "#80ff0000"} << ""
                                         << 2 << usage("--background: '#80ff0000' is not #RRGGBB, #RGB, a colour's name, transparent or none") << plain;
    QTest::newRow("a space before a name") << QStringList{"--screenshot", picture, "--background", " red"} << "" << 2
                                           << usage("--background: ' red' is not #RRGGBB, #RGB, a colour's name, transparent or none") << plain;
    QTest::newRow("a space inside a name") << QStringList{"--screenshot", picture, "--background", "light blue"}
                                           << "" << 2 << usage("--background: 'light blue' is not #RRGGBB, #RGB, a colour's name, transparent or none")
                                           << plain;
    QTest::newRow("a tab after a name") << QStringList{"--screenshot", picture, "--background", "red\t"} << "" << 2
                                        << usage("--background: 'red'$'\\t' is not #RRGGBB, #RGB, a colour's name, transparent or none") << plain;
    // Quoted as the bytes typed, which no character replaces.
    const QString notUtf8 = QStringLiteral("handview: cannot write %1: file names are taken as UTF-8, "
                                           "whatever the locale; the name typed is not valid UTF-8 and would be "
                                           "written as another\n");
    QTest::newRow("a name not valid UTF-8")
        << QStringList{"@"} << "" << 2 << notUtf8.arg(QStringLiteral("'@/bad'$'\\377''.png'"))
        << QStringLiteral("exec \"$0\" --screenshot \"$1/$(printf 'bad\\377.png')\"");
    // The bytes of the value the name came from, however it was given: after
    // "=", with one dash, the last of two, or for a scene file.
    QTest::newRow("a name not valid UTF-8 after =")
        << QStringList{"@"} << "" << 2 << notUtf8.arg(QStringLiteral("'@/bad'$'\\377''.png'"))
        << QStringLiteral("exec \"$0\" --screenshot=\"$1/$(printf 'bad\\377.png')\"");
    QTest::newRow("a name not valid UTF-8 after one dash")
        << QStringList{"@"} << "" << 2 << notUtf8.arg(QStringLiteral("'@/bad'$'\\377''.png'"))
        << QStringLiteral("exec \"$0\" -screenshot \"$1/$(printf 'bad\\377.png')\"");
    QTest::newRow("the last of two names not valid UTF-8")
        << QStringList{"@"} << "" << 2 << notUtf8.arg(QStringLiteral("'@/bad'$'\\377''.png'"))
        << QStringLiteral("exec \"$0\" --screenshot \"$1/kept.png\" --screenshot \"$1/$(printf 'bad\\377.png')\"");
    QTest::newRow("a scene file's name not valid UTF-8")
        << QStringList{"@"} << "" << 2 << notUtf8.arg(QStringLiteral("'@/bad'$'\\377''.glb'"))
        << QStringLiteral("exec \"$0\" --export \"$1/$(printf 'bad\\377.glb')\"");
    // Another value that reads as the name would be written is not the name.
    QTest::newRow("a name not valid UTF-8 beside the name it would be")
        << QStringList{"@"} << "" << 2 << notUtf8.arg(QStringLiteral("'@/bad'$'\\377''.png'"))
        << QStringLiteral("exec \"$0\" --screenshot \"$1/$(printf 'bad\\377.png')\" "
                          "-title \"$1/$(printf 'bad\\357\\277\\275.png')\"");
    // In a Latin-1 locale made for the run, where localedef can make one.
    QTest::newRow("a Latin-1 name in a Latin-1 locale")
        << QStringList{"@"} << "" << 2 << notUtf8.arg(QStringLiteral("'@/caf'$'\\351''.png'"))
        << QStringLiteral("l=$(mktemp -d); localedef -i fr_FR -f ISO-8859-1 $l/fr_FR.ISO-8859-1 2> /dev/null; "
                          "LOCPATH=$l LC_ALL=fr_FR.ISO-8859-1 \"$0\" --screenshot \"$1/$(printf 'caf\\351.png')\"; "
                          "s=$?; rm -rf $l; exit $s");
    // The program's own allocations fail as they do when memory runs out.
    QTest::newRow("out of memory") << QStringList{"--screenshot", picture, "--size", "4096x4096"}
                                   << "LD_PRELOAD=" HANDVIEW_NO_LARGE_ALLOCATIONS << 1
                                   << QStringLiteral("handview: not enough memory for the picture\n") << plain;
    QTest::newRow("out of memory in a series")
        << QStringList{"--screenshot", "@/cycle.gif", "--cycle", "--size", "4096x4096"}
        << "LD_PRELOAD=" HANDVIEW_NO_LARGE_ALLOCATIONS << 1
        << QStringLiteral("handview: not enough memory for the picture\n") << plain;
    // An encoder that does not start for another reason says which.
    QTest::newRow("a libwebp of another version")
        << QStringList{"--screenshot", "@/cycle.webp", "--cycle"} << "LD_PRELOAD=" HANDVIEW_ENCODERS_NOT_STARTED << 1
        << QStringLiteral("handview: cannot write '@/cycle.webp': the libwebp found is not the version the program "
                          "was built with\n")
        << plain;
    QTest::newRow("a GIF that giflib does not open")
        << QStringList{"--screenshot", "@/cycle.gif", "--cycle"} << "LD_PRELOAD=" HANDVIEW_ENCODERS_NOT_STARTED << 1
        << QStringLiteral("handview: cannot write '@/cycle.gif': Failed to open given file\n") << plain;
    // A series and how it is asked for.
    const QString noNumber = QStringLiteral("handview: cannot write a series to '@/%1': its name needs a place for "
                                            "the number, as in frame%d.png, or a .gif or .webp extension\n");
    QTest::newRow("a series under one name") << QStringList{"--screenshot", picture, "--cycle"} << "" << 2
                                             << noNumber.arg(QStringLiteral("kept.png")) << plain;
    QTest::newRow("a percent that is no number")
        << QStringList{"--screenshot", "@/f%x.png", "--key-frame", "1-2"} << "" << 2
        << noNumber.arg(QStringLiteral("f%x.png")) << plain;
    QTest::newRow("two places for the number")
        << QStringList{"--screenshot", "@/f%d-%03d.png", "--key-frame", "1-2"} << "" << 2
        << noNumber.arg(QStringLiteral("f%d-%03d.png")) << plain;
    QTest::newRow("two series") << QStringList{"--screenshot", "@/f%d.png", "--yaw", "0:360:90", "--light", "0:90:30"}
                                << "" << 2
                                << usage("'--yaw' and '--light' cannot both make a series: one thing changes in a "
                                         "series")
                                << plain;
    QTest::newRow("the cycle and a range of key frames")
        << QStringList{"--screenshot", "@/f%d.png", "--key-frame", "2-4", "--cycle"} << "" << 2
        << usage("'--key-frame' and '--cycle' cannot both make a series: one thing changes in a series") << plain;
    QTest::newRow("a delay without a series") << QStringList{"--screenshot", picture, "--delay", "200"} << "" << 2
                                              << usage("'--delay' only goes with a series") << plain;
    QTest::newRow("a delay too short") << QStringList{"--screenshot", "@/a.gif", "--cycle", "--delay", "9"} << ""
                                       << 2 << usage("--delay: '9' is not within 10 to 60000") << plain;
    // Browsers play a GIF delay of one hundredth of a second at ten.
    QTest::newRow("10 ms in GIF") << QStringList{"--screenshot", "@/a.gif", "--cycle", "--delay", "10"} << "" << 2
                                  << QStringLiteral("handview: a GIF cannot show a frame for 10 ms: browsers play "
                                                    "delays under 20 ms at 100 ms\n")
                                  << plain;
    QTest::newRow("19 ms in GIF") << QStringList{"--screenshot", "@/a.GIF", "--key-frame", "1-8", "--delay", "19"}
                                  << "" << 2
                                  << QStringLiteral("handview: a GIF cannot show a frame for 19 ms: browsers play "
                                                    "delays under 20 ms at 100 ms\n")
                                  << plain;
    QTest::newRow("a turn to where it starts") << QStringList{"--screenshot", "@/a.gif", "--yaw", "10:10:1"} << ""
                                               << 2 << usage("--yaw: '10:10:1' is not a turn FROM:TO:STEP, each within 0 to 360, with TO "
              "beyond FROM and STEP above 0") << plain;
    QTest::newRow("a turn backwards") << QStringList{"--screenshot", "@/a.gif", "--pitch", "90:0:10"} << "" << 2
                                      << usage("--pitch: '90:0:10' is not a turn FROM:TO:STEP, each within 0 to 360, with TO "
              "beyond FROM and STEP above 0") << plain;
    QTest::newRow("a step of nothing") << QStringList{"--screenshot", "@/a.gif", "--yaw", "0:360:0"} << "" << 2
                                       << usage("--yaw: '0:360:0' is not a turn FROM:TO:STEP, each within 0 to 360, with TO "
              "beyond FROM and STEP above 0") << plain;
    QTest::newRow("more frames than a series has")
        << QStringList{"--screenshot", "@/a.gif", "--light", "0:360:0.001"} << "" << 2
        << usage("--light: '0:360:0.001' makes more than 100000 frames, the most a series has") << plain;
    // 360 / 0.00359999 is 100000.3: one frame past the most.
    QTest::newRow("one frame more than a series has")
        << QStringList{"--screenshot", "@/a.gif", "--yaw", "0:360:0.00359999"} << "" << 2
        << usage("--yaw: '0:360:0.00359999' makes more than 100000 frames, the most a series has") << plain;
    QTest::newRow("a light turned past its orbit")
        << QStringList{"--screenshot", "@/a.gif", "--light", "0:361:10"} << "" << 2
        << usage("--light: '0:361:10' is not a turn FROM:TO:STEP, each within 0 to 360, with TO "
              "beyond FROM and STEP above 0") << plain;
    QTest::newRow("key frames past the fist") << QStringList{"--screenshot", "@/a.gif", "--key-frame", "1-9"} << ""
                                              << 2 << usage("--key-frame: '1-9' is not a key frame within 1 to 8, nor FIRST-LAST of them") << plain;
    QTest::newRow("transparent in GIF") << QStringList{"--screenshot", "@/a.gif", "--background", "transparent"}
                                        << "" << 2
                                        << QStringLiteral("handview: cannot write '@/a.gif': its format keeps no "
                                                          "transparency\n") << plain;
    QTest::newRow("one sample a pixel") << QStringList{"--screenshot", picture, "--samples", "1"} << "" << 2
                                        << usage("--samples: '1' is not within 2 to 16") << plain;
    QTest::newRow("more samples than GL takes") << QStringList{"--screenshot", picture, "--samples", "16"} << ""
                                                << 1
                                                << QStringLiteral("handview: the OpenGL found smooths with at most ")
                                                << plain;
    QTest::newRow("a folder that does not exist") << QStringList{"--screenshot", "@/none/p.png"} << "" << 1
                                                  << QStringLiteral("handview: cannot write '@/none/p.png': ") << plain;
}

// Every failure prints what it says, writes nothing and leaves the file
// that was there as it was.
void tst_Screenshot::failures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(QString, script);

    // A new folder for each row, so the listing at the end shows exactly what this one run left.
    const QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept.png"));
    {
        // The braces matter: the file is closed, and its contents written out, when they end. The
        // program must find the old picture complete, or the final comparison would prove nothing.
        QFile old(kept);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the picture before");
    }
    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), folder.path());
    said.replace(QLatin1Char('@'), folder.path());
    QProcessEnvironment given = NoDisplay(m_home.path());
    // The text is split at the first "=" only, since section with index 1 takes all that follows.
    // A value may therefore contain the sign itself.
    const QString variable = environment.section(QLatin1Char('='), 0, 0);
    // A library to preload goes through the helper and not straight into the environment like the
    // other variables.
    if (variable == QLatin1String("LD_PRELOAD"))
        Preload(given, environment.section(QLatin1Char('='), 1));
    else if (!environment.isEmpty())
        given.insert(variable, environment.section(QLatin1Char('='), 1));
    const Run run = RunShell(script, arguments, given);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.startsWith(said), qPrintable(run.err));
    // One line, and after a usage error the line that points to --help.
    QCOMPARE(run.err.count(QLatin1Char('\n')), said.contains(QLatin1String("Try 'handview --help'")) ? 2 : 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(Contents(kept), QByteArray("the picture before"));
    // Hidden entries are listed too, so a temporary file left under a name with a leading dot
    // would be found, as would a picture written in part.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"kept.png"});
}

void tst_Screenshot::closeFailing_data()
{
    QTest::addColumn<QString>("before"); // in the folder, @
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("untouched"); // a file as it was, if any
    QTest::newRow("a new file") << "" << QStringList{"--screenshot", "@/p.png"} << "p.png" << QStringList{} << "";
    QTest::newRow("a file replaced whole") << "echo old > @/p.png" << QStringList{"--screenshot", "@/p.png"}
                                           << "p.png" << QStringList{"p.png"} << "p.png";
    QTest::newRow("a file written in place") << "echo old > @/p.png; ln @/p.png @/q.png"
                                             << QStringList{"--screenshot", "@/p.png"} << "p.png"
                                             << QStringList{"p.png", "q.png"} << "";
    QTest::newRow("a file of a series") << "" << QStringList{"--screenshot", "@/f%d.png", "--key-frame", "1-3"}
                                        << "f1.png" << QStringList{} << "";
    QTest::newRow("an animation replacing a file") << "echo old > @/p.gif"
                                                   << QStringList{"--screenshot", "@/p.gif", "--cycle"} << "p.gif"
                                                   << QStringList{"p.gif"} << "p.gif";
}

// A close that fails (a file system that writes back only then) fails the
// write: one line that says why, status 1, and a file replaced whole left
// as it was, with nothing beside it.
void tst_Screenshot::closeFailing()
{
    QFETCH(QString, before);
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    QFETCH(QStringList, left);
    QFETCH(QString, untouched);
    const QTemporaryDir folder;
    for (QString &argument : arguments)
        argument.replace(QLatin1Char('@'), folder.path());
    QProcessEnvironment environment = NoDisplay(m_home.path());
    Preload(environment, QStringLiteral(HANDVIEW_CLOSE_FAILS));
    environment.insert(QStringLiteral("HANDVIEW_CLOSE_FAILS"), folder.path());
    const Run run = RunShell(before.replace(QLatin1Char('@'), folder.path()) + QStringLiteral("\nexec \"$0\" \"$@\""),
                             arguments, environment);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QStringLiteral("handview: cannot write '%1': Input/output error\n").arg(folder.filePath(named)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), left);
    if (!untouched.isEmpty())
        QCOMPARE(Contents(folder.filePath(untouched)), QByteArray("old\n"));
}

// The names cover characters that the shell treats specially, some only at the start of a word,
// and control characters that a terminal would obey if they were printed raw.
void tst_Screenshot::namesQuoted_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "plain.png";
    QTest::newRow("a space") << "with space.png";
    QTest::newRow("a single quote") << "it's.png";
    QTest::newRow("a single quote and more") << "it's $HOME.png";
    QTest::newRow("shell words") << "a`b`;c|d&e(f)*?[g].png";
    QTest::newRow("first a tilde") << "~home.png";
    QTest::newRow("first a hash") << "#hash.png";
    QTest::newRow("a colour sequence") << "x\033[31m.png";
    QTest::newRow("a title sequence first") << "\033]0;title\a.png";
    QTest::newRow("a newline") << "line\nbreak.png";
    QTest::newRow("a tab and a carriage return") << "tab\there\r.png";
    QTest::newRow("delete") << "\x7f.png";
    QTest::newRow("UTF-8") << "h\u00e9l\u00e8ne.png";
    // U+0085 is a control character although it takes two bytes in UTF-8, so looking only for
    // bytes below 0x20 would miss it.
    QTest::newRow("a control of Latin-1") << "next\u0085line.png";
}

// A name in an error is quoted exactly as ls quotes it for the shell: the
// name is a folder, which the program cannot write, and ls lists.
void tst_Screenshot::namesQuoted()
{
    QFETCH(QString, name);
    // The name is passed as an argument and used only within quotes, so the shell never interprets
    // it. The program's error is merged into standard output and ls writes after it, so one stream
    // holds both lines in order.
    const Run run = Shot({name}, QStringLiteral("d=$(mktemp -d); mkdir \"$d/$1\"; \"$0\" --screenshot \"$d/$1\" 2>&1; "
                                                "LC_ALL=C.UTF-8 ls -d --quoting-style=shell-escape-always \"$d/$1\"; "
                                                "rm -rf \"$d\""));
    // Takes the last line. The output ends in a newline, so the search starts one place before it
    // and finds the newline that ends the program's message. In "E\nL\n" of 4 characters it starts
    // at 2, finds 1 and leaves "L". A newline within a name does not disturb this, as ls shows it
    // escaped.
    const QByteArray listed = run.out.mid(run.out.lastIndexOf('\n', run.out.size() - 2) + 1).trimmed();
    // Makes sure that ls answered with a quoted name and did not fail. Either quote may come
    // first: a name with an apostrophe, such as it's.png, can be put in double quotes.
    QVERIFY2(listed.startsWith('\'') || listed.startsWith('"'), run.out.constData());
    // The whole output is compared, so the program's quoting must match that of ls byte for byte,
    // with nothing printed besides.
    QCOMPARE(run.out, "handview: cannot write " + listed + ": Is a directory\n" + listed + '\n');
}

void tst_Screenshot::picturesOfTheReadme_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("the hand") << "docs/hand.png" << QStringList{};
    QTest::newRow("the fist") << "docs/fist.png" << QStringList{"--key-frame", "8"};
    QTest::newRow("the hand fitted") << "docs/fit.png" << QStringList{"--fit"};
    QTest::newRow("the joints labelled")
        << "docs/joints.png" << QStringList{"--labels", "--fit", "--key-frame", "5", "--yaw", "20", "--size", "800x600"};
}

// The README shows what its command makes.
void tst_Screenshot::picturesOfTheReadme()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    const Run run = Shot(QStringList{"--screenshot", "-"} + options);
    QCOMPARE(run.status, 0);
    // The picture is read from the source folder, so after a change to the drawing this fails
    // until the files under docs are made again.
    const QImage shown = Png(Contents(QStringLiteral(HANDVIEW_SOURCE_DIR "/") + file));
    QVERIFY2(!shown.isNull(), qPrintable(file));
    ExpectSamePicture(QStringLiteral("readme-") + QString::fromLatin1(QTest::currentDataTag()), shown,
                      Png(run.out));
}

void tst_Screenshot::pictureLoadsNoQtGui_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file"); // none: an answer
    QTest::newRow("--help") << QStringList{"--help"} << "";
    QTest::newRow("--version") << QStringList{"--version"} << "";
    QTest::newRow("PNG") << QStringList{} << "p.png";
    QTest::newRow("PNG, transparent") << QStringList{"--background", "none"} << "p.png";
    QTest::newRow("JPEG, in a colour by its name") << QStringList{"--background", "SteelBlue"} << "p.jpg";
    QTest::newRow("GIF, the cycle") << QStringList{"--cycle", "--size", "120x118"} << "p.gif";
    QTest::newRow("WebP") << QStringList{} << "p.webp";
    QTest::newRow("a series of PNG") << QStringList{"--key-frame", "1-3"} << "p%d.png";
    QTest::newRow("PNG, the joints labelled and fitted") << QStringList{"--labels", "--fit"} << "p.png";
}

// An answer or a picture loads no library of Qt Gui, the widgets or Qt's
// image plug-ins on the way, as the dynamic linker lists what it loads:
// only the window's library links them.
void tst_Screenshot::pictureLoadsNoQtGui()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    const QTemporaryDir folder;
    const QStringList arguments = file.isEmpty() ? options : QStringList{"--screenshot", file} + options;
    const auto [run, libraries] = RunListingLibraries(
        QStringLiteral("cd \"$1\" && shift && exec \"$0\" \"$@\" >/dev/null"), QStringList{folder.path()} + arguments,
        NoDisplay(m_home.path()));
    QCOMPARE(run.status, 0);
    QVERIFY2(libraries.contains(QLatin1String("libQt6Core.so.6")), qPrintable(libraries.join(QLatin1Char(' '))));
    for (const QString &library : libraries)
        QVERIFY2(!library.contains(QLatin1String("libQt6Gui")) && !library.contains(QLatin1String("libQt6Widgets"))
                     && !library.contains(QLatin1String("/imageformats/")),
                 qPrintable(library));
    QCOMPARE(QDir(folder.path()).isEmpty(), file.isEmpty());
}

HANDVIEW_GUI_TEST_MAIN(tst_Screenshot)
#include "tst_screenshot.moc"
