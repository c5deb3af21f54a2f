#include "Picture.h"

#include "FileWrite.h"
#include "GifAnimation.h"
#include "ImageFiles.h"
#include "Interruption.h"
#include "PictureTexts.h"
#include "Progress.h"
#include "WebpAnimation.h"
#include "base/ErrorText.h"
#include "base/ProgramError.h"
#include "base/ProgramLine.h"
#include "gl/AddressSpace.h"
#include "gl/EglPlatform.h"
#include "gl/RenderContext.h"
#include "gl/ViewSetup.h"
#include "model/Frame.h"
#include "model/JointLabels.h"
#include "model/LightMarker.h"
#include "model/SceneLoad.h"
#include "scene/Framing.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>

namespace {

// What the frame reports, kept as the one line the program ends with.
class FirstReport final : public ErrorSink {
public:
    void Report(const ErrorRecord &error, Phase phase) override
    {
        if (!text)
            text = QString::fromStdString(ErrorReportText(error, phase))
                       .replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "))
                       .toStdString();
    }
    Failure text;
};

int Fail(const std::string &line)
{
    PrintProgramLine({line});
    return EXIT_FAILURE;
}

// A channel of 8 bits as GL takes it, from 0 to 1.
float Channel(unsigned char value)
{
    return float(value / 255.0);
}

bool KeepsAlpha(const PictureRequest &request)
{
    return request.background && request.background->alpha < 255;
}

std::unique_ptr<FrameWriter> WriterFor(const PictureRequest &request, int frames)
{
    const Encoding encoding = EncodingOf(request.format);
    const Protection protection = request.toTerminal ? Protection::Removed : Protection::Honoured;
    switch (encoding) {
    case Encoding::Png:
    case Encoding::Jpeg:
        break;
    case Encoding::Gif:
        return std::make_unique<GifAnimation>(request.file, protection);
    case Encoding::Webp:
        return std::make_unique<WebpAnimation>(request.file, protection);
    }
    return std::make_unique<ImageFiles>(request.file, encoding, request.series.kind != Series::Kind::None,
                                        KeepsAlpha(request), frames, protection);
}

// Each frame drawn and handed to the writer as soon as it is read back,
// until the last.
Failure DrawFrames(gl::EglPlatform &platform, const PictureRequest &request, const model::HandLists &lists,
                   model::LightMarker &marker, FirstReport &report)
{
    const std::vector<FrameInput> frames = SeriesFrames(request.state, request.series);
    const std::unique_ptr<FrameWriter> writer = WriterFor(request, int(frames.size()));
    Progress progress(int(frames.size()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // A frame that reported an error is no picture, presented or not.
        if (!model::RenderFrame(frames[i], lists, marker, platform, report) || report.text)
            return report.text.value_or(Text::PictureNotRead);
        const RgbaFrame frame = BottomUp(platform.Picture().data(), request.width, request.height);
        if (Failure failed = writer->Add(frame, request.series.delay))
            return failed;
        progress.Done(int(i), writer->FileOf(int(i)));
    }
    return writer->Finish();
}

// Where the eye stands: the window's, or one that fits the hand of every
// frame, with room for the labels beside it where they are shown.
Eye EyeFor(const PictureRequest &request)
{
    if (!request.fit)
        return {};
    Margins margins = FitMargins;
    if (request.state.Joints == JointView::Labelled) {
        const model::LabelRoom room = model::RoomForLabels(request.width, request.height);
        margins.across += double(room.across) / request.width;
        margins.upDown += double(room.upDown) / request.height;
    }
    return FittingEye(SeriesFrames(request.state, request.series), double(request.width) / request.height, margins);
}

// The load steps that need the context, as the window runs them, its first
// visible frame's resize, and the frames.
Failure DrawInto(gl::EglPlatform &platform, const PictureRequest &request)
{
    FirstReport report;
    try {
        const gl::ClientSize size{float(request.width), float(request.height)};
        // The frames asked for take the place of the start pose.
        model::LoadedScene scene;
        model::LoadScene(size, scene);
        if (const std::optional<Colour> &colour = request.background)
            gl::SetBackground(Channel(colour->red), Channel(colour->green), Channel(colour->blue),
                              Channel(colour->alpha));
        model::LightMarker marker;
        gl::ResizeView(size, EyeFor(request));
        return DrawFrames(platform, request, scene.lists, marker, report);
    } catch (const ProgramError &error) {
        report.Report(error.record(), Phase::Initialization);
    }
    return report.text;
}

// The context made, the frames drawn and the context released again: the
// line that says why the pictures are not all written, or nothing.
Failure DrawOffscreen(gl::EglPlatform &platform, const PictureRequest &request)
{
    // Before the driver is loaded: under too small a limit it crashes.
    if (Failure limited = gl::AddressSpaceRefusal(gl::Drawer::Picture, request.width, request.height, request.samples))
        return limited;
    Failure fatal;
    try {
        fatal = gl::AcceptPixelFormat(platform.ChooseConfig(gl::WindowPixelFormat()));
        if (!fatal)
            fatal = gl::RenderContextMade(platform.CreateContext());
    } catch (const ProgramError &error) {
        fatal = error.record().description;
    }
    Failure failed;
    if (fatal)
        failed = QString::fromLatin1(Text::NoOffscreenGl).arg(QString::fromStdString(*fatal)).toStdString();
    else if (Failure unready = platform.MakeReady())
        failed = std::move(unready);
    else
        try {
            failed = DrawInto(platform, request);
        } catch (const std::bad_alloc &) {
            failed = Text::NotEnoughMemory;
        }
    platform.ReleaseContext();
    return failed;
}

// The same drawing and the same bytes written, for a request that
// PictureRefusal has taken, with nothing printed: the line that says why
// the file is not written, or nothing.
Failure WritePicture(const PictureRequest &request)
{
    try {
        // Found and read while the context is made.
        if (request.state.Joints == JointView::Labelled)
            model::LoadLabelFontAhead();
        gl::EglPlatform platform(request.width, request.height, request.samples);
        return DrawOffscreen(platform, request);
    } catch (const std::bad_alloc &) {
        return Text::NotEnoughMemory;
    }
}

} // namespace

Failure WriteFrame(const PictureRequest &request, const RgbaFrame &frame)
{
    try {
        const std::unique_ptr<FrameWriter> writer = WriterFor(request, 1);
        if (Failure failed = writer->Add(frame, request.series.delay))
            return failed;
        return writer->Finish();
    } catch (const std::bad_alloc &) {
        return Text::NotEnoughMemory;
    }
}

int DrawPicture(const PictureRequest &request)
{
    if (BinaryRefusedThere(request.file, request.toTerminal))
        return Fail(Text::NotToATerminal);
    const Interruption interruption;
    const Failure failed = WritePicture(request);
    return failed ? Fail(*failed) : EXIT_SUCCESS;
}
