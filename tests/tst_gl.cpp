// The pixel format request and its set-up, against a platform of the test's own.
#include "base/ProgramError.h"
#include "gl/PixelFormat.h"
#include "gl/RenderPlatform.h"

#include <QTest>

#include <string>
#include <vector>

class tst_Gl : public QObject {
    Q_OBJECT

private slots:
    void pixelFormatRequest();
    void setupPixelFormatEndsTheProgramWithoutAFormat();
    void setupPixelFormatRefusesAnIndexBeyondSixteenBits();
};

void tst_Gl::pixelFormatRequest()
{
    const gl::PixelFormatRequest request = gl::WindowPixelFormat();
    QCOMPARE(request.flags, 0x25u);
    QCOMPARE(request.pixelType, gl::PixelFormatRequest::PixelType::Rgba);
    QCOMPARE(request.colorBits, 16);
    QCOMPARE(request.depthBits, 16);
    QCOMPARE(request.alphaBits + request.accumBits + request.stencilBits + request.auxBuffers, 0);
    QCOMPARE(request.layer, gl::PixelFormatRequest::Layer::MainPlane);
}

namespace {

// A platform offering one chosen format index and nothing else.
class FormatOnlyPlatform final : public gl::RenderPlatform {
public:
    explicit FormatOnlyPlatform(int index) : m_index(index) {}
    int setCalls = 0;

    int ChoosePixelFormat(const gl::PixelFormatRequest &) override { return m_index; }
    bool SetPixelFormat(int, const gl::PixelFormatRequest &) override { return ++setCalls, true; }
    gl::ContextHandle CreateContext() override { return 0; }
    bool MakeCurrent(gl::ContextHandle) override { return false; }
    bool DeleteContext(gl::ContextHandle) override { return false; }
    gl::FrameBuffer BeginFrame() override { return gl::FrameBuffer::OutOfMemory; }
    bool SwapBuffers() override { return false; }

private:
    int m_index;
};

} // namespace

void tst_Gl::setupPixelFormatEndsTheProgramWithoutAFormat()
{
    FormatOnlyPlatform none(0);
    std::vector<std::string> fatal;
    gl::SetupPixelFormat(none, [&fatal](const std::string &message) { fatal.push_back(message); });
    QCOMPARE(fatal, std::vector<std::string>{"Could not retrieve pixel format!"});
    QCOMPARE(none.setCalls, 0);

    FormatOnlyPlatform some(3);
    gl::SetupPixelFormat(some, [&fatal](const std::string &message) { fatal.push_back(message); });
    QCOMPARE(fatal.size(), std::size_t{1});
    QCOMPARE(some.setCalls, 1);
}

void tst_Gl::setupPixelFormatRefusesAnIndexBeyondSixteenBits()
{
    FormatOnlyPlatform wide(32768);
    QVERIFY_THROWS_EXCEPTION(ProgramError, gl::SetupPixelFormat(wide, [](const std::string &) {}));
    QCOMPARE(wide.setCalls, 0);
}

QTEST_APPLESS_MAIN(tst_Gl)
#include "tst_gl.moc"
