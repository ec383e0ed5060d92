#include "engine/frame/FrameSession.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/gl/Renderer.h"

namespace sn {

FrameSession::FrameSession(Engine& engine, Platform& platform) : engine_(engine), platform_(platform) {}

FrameSession::~FrameSession() {
    Shutdown();
}

bool FrameSession::Start() {
    if (!platform_.Init(engine_)) return false;
    started_ = true;
    if (platform_.GlProc() && !MakeRenderer()) {
        Shutdown();
        return false;
    }
    return true;
}

bool FrameSession::MakeRenderer() {
    // Whatever an old renderer held died with its context: its deletes are harmless no-ops.
    renderer_.reset();
    auto renderer = std::make_unique<gl::Renderer>();
    if (!renderer->Init(platform_.GlProc(), engine_.app.assetsDir, programCache_)) return false;
    renderer_ = std::move(renderer);
    rendererGeneration_ = platform_.ContextGeneration();
    LogInfoF("renderer: {}", renderer_->Describe());
    return true;
}

bool FrameSession::Advance() {
    platform_.PumpEvents(engine_);
    if (engine_.app.quitRequested) return false;
    engine_.Frame(platform_.FrameSeconds(engine_));
    return true;
}

bool FrameSession::Draw() {
    if (!renderer_ || !platform_.CanDraw()) return false;
    // A context given back after a loss has none of the old one's shaders, meshes, textures or
    // glyph atlas: they are made afresh (the pictures from the files already loaded, the meshes
    // from the scene as it stands).
    if (rendererGeneration_ != platform_.ContextGeneration()) {
        if (!MakeRenderer()) {
            LogErrorF("the GL context came back but the renderer could not be rebuilt");
            rendererGeneration_ = platform_.ContextGeneration();  // one line, not one a frame
            return false;
        }
        LogInfoF("the renderer was rebuilt on the new context");
    }
    const glm::ivec2 size = platform_.DrawableSize();
    renderer_->Render(engine_, size.x, size.y);
    return true;
}

void FrameSession::Show() {
    Draw();
    platform_.Swap(engine_);
}

bool FrameSession::Step() {
    if (!Advance()) return false;
    Show();
    return true;
}

bool FrameSession::Screenshot(const std::string& pngPath) {
    // The shown frame is gone after the swap: draw it again and read it before it is shown.
    if (!Draw()) return false;
    const glm::ivec2 size = platform_.DrawableSize();
    Bitmap frame = renderer_->ReadPixels(size.x, size.y);
    if (!frame.WritePng(pngPath)) return false;
    LogInfoF("screenshot {} ({}x{})", pngPath, frame.width, frame.height);
    return true;
}

void FrameSession::FinishGpu() {
    if (renderer_) renderer_->Finish();
}

glm::ivec2 FrameSession::DrawableSize() const {
    return platform_.DrawableSize();
}

void FrameSession::Shutdown() {
    if (!started_) return;
    started_ = false;
    renderer_.reset();
    platform_.Shutdown(engine_);
}

}  // namespace sn
