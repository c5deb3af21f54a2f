#pragma once

#include "gl/RenderPlatform.h"

#include <memory>
#include <utility>

namespace gl {

// Passes every call on to the platform it holds: the base of whatever
// stands between a caller and its platform, to watch the calls or fail them.
class ForwardingPlatform : public RenderPlatform {
public:
    explicit ForwardingPlatform(std::unique_ptr<RenderPlatform> inner) : m_inner(std::move(inner)) {}

    int ChoosePixelFormat(const PixelFormatRequest &request) override
    {
        return m_inner->ChoosePixelFormat(request);
    }
    bool SetPixelFormat(int index, const PixelFormatRequest &request) override
    {
        return m_inner->SetPixelFormat(index, request);
    }
    ContextHandle CreateContext() override { return m_inner->CreateContext(); }
    bool MakeCurrent(ContextHandle context) override { return m_inner->MakeCurrent(context); }
    bool DeleteContext(ContextHandle context) override { return m_inner->DeleteContext(context); }
    FrameBuffer BeginFrame() override { return m_inner->BeginFrame(); }
    bool SwapBuffers() override { return m_inner->SwapBuffers(); }

private:
    std::unique_ptr<RenderPlatform> m_inner;
};

} // namespace gl
