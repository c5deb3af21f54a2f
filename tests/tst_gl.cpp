// The pixel format request and its set-up, against a platform of the test's own.
#include "base/ProgramError.h"
#include "gl/PixelFormat.h"
#include "gl/RenderContext.h"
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
    void renderContextHeldThenReleased();
    void renderContextThatCannotBeUsedEndsTheProgram_data();
    void renderContextThatCannotBeUsedEndsTheProgram();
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
    QCOMPARE(gl::SetupPixelFormat(none), gl::FatalMessage("Could not retrieve pixel format!"));
    QCOMPARE(none.setCalls, 0);

    FormatOnlyPlatform some(3);
    QCOMPARE(gl::SetupPixelFormat(some), gl::FatalMessage());
    QCOMPARE(some.setCalls, 1);
}

void tst_Gl::setupPixelFormatRefusesAnIndexBeyondSixteenBits()
{
    FormatOnlyPlatform wide(32768);
    QVERIFY_THROWS_EXCEPTION(ProgramError, (void)gl::SetupPixelFormat(wide));
    QCOMPARE(wide.setCalls, 0);
}

namespace {

// A platform whose one context is handle 7, recording what is done with it.
class ContextPlatform final : public gl::RenderPlatform {
public:
    gl::ContextHandle offered = 7;
    bool selectable = true;
    std::vector<std::string> calls;

    int ChoosePixelFormat(const gl::PixelFormatRequest &) override { return 1; }
    bool SetPixelFormat(int, const gl::PixelFormatRequest &) override { return true; }
    gl::ContextHandle CreateContext() override { return calls.push_back("create"), offered; }
    bool MakeCurrent(gl::ContextHandle context) override
    {
        calls.push_back("current " + std::to_string(context));
        return selectable || context == 0;
    }
    bool DeleteContext(gl::ContextHandle context) override
    {
        calls.push_back("delete " + std::to_string(context));
        return true;
    }
    gl::FrameBuffer BeginFrame() override { return gl::FrameBuffer::Ready; }
    bool SwapBuffers() override { return true; }
};

} // namespace

void tst_Gl::renderContextHeldThenReleased()
{
    ContextPlatform platform;
    gl::ContextHandle held = 0;
    QCOMPARE(gl::CreateRenderContext(platform, held), gl::FatalMessage());
    QCOMPARE(held, gl::ContextHandle(7));
    QCOMPARE(platform.calls, (std::vector<std::string>{"create", "current 7"}));

    gl::ReleaseRenderContext(platform, held);
    QCOMPARE(held, gl::ContextHandle(0));
    QCOMPARE(platform.calls, (std::vector<std::string>{"create", "current 7", "current 0", "delete 7"}));
    gl::ReleaseRenderContext(platform, held);
    QCOMPARE(platform.calls.size(), std::size_t{4});
}

void tst_Gl::renderContextThatCannotBeUsedEndsTheProgram_data()
{
    QTest::addColumn<gl::ContextHandle>("offered");
    QTest::addColumn<bool>("selectable");
    QTest::newRow("not created") << gl::ContextHandle(0) << true;
    QTest::newRow("not made current") << gl::ContextHandle(7) << false;
}

void tst_Gl::renderContextThatCannotBeUsedEndsTheProgram()
{
    QFETCH(gl::ContextHandle, offered);
    QFETCH(bool, selectable);
    ContextPlatform platform;
    platform.offered = offered;
    platform.selectable = selectable;
    gl::ContextHandle held = 0;
    QCOMPARE(gl::CreateRenderContext(platform, held), gl::FatalMessage("Could not create rendering context!"));
}

QTEST_APPLESS_MAIN(tst_Gl)
#include "tst_gl.moc"
