#pragma once
// Draws one frame from what the scenes describe: the main camera's view of every active mesh
// renderer under the first directional light, then the UI draw list on top. Reads the render
// registry and the UI layout; knows nothing of the game.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/WorldRenderer.h"
#include "engine/render/SkinPose.h"

class FontAtlas;
class PassTimer;
class GlTexture;
class MeshRenderer;
class RenderAssets;
class UiRenderer;
struct UIElement;

class FrameRenderer {
public:
    FrameRenderer();  // needs a current GL context; throws when the font or a shader is missing
    explicit FrameRenderer(std::unique_ptr<FontAtlas> font);  // with the text font loaded already
    // The UI's font with its bold weight, as the renderer draws text with; it needs no GL context,
    // so a backend may load it while it opens its window. Throws when the font is missing.
    static std::unique_ptr<FontAtlas> LoadFont();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Into the bound framebuffer; `overlay` adds the backend's own quads above the scenes' UI.
    // `beforeDrawing` runs once the frame is worked out and its shadow map drawn, before its first
    // pixel on the screen: the moment to show the last frame, which the GPU may still have been
    // drawing until then.
    void Draw(int width, int height, const std::function<void(UiRenderer&)>& overlay = {},
              const std::function<void()>& beforeDrawing = {});
    bool timed() const;  // the passes are timed (each waits for the GPU)
    // See WorldRenderer::flushAfterCourse: on for a desktop GPU or a software rasteriser.
    void FlushAfterCourse(bool on) { world_->flushAfterCourse = on; }

    int worldDrawCalls() const;  // of the last frame
    int uiDrawCalls() const;
    int batchesUploaded() const;
    int worldTriangles() const;                  // the camera's, of the last frame
    RenderAssets& assets() { return *assets_; }  // for the backend's overlays

private:
    static void KeepTheHeap();  // tunes the C library's allocator for the rasteriser's churn
    void CollectWorld(float aspect, WorldView& view);
    void DrawElement(const UIElement& e);
    const GlTexture* Sprite(const std::string& sprite);  // by the name a scene gives it, looked up once

    std::unique_ptr<PassTimer> timer_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<RenderAssets> assets_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<UiRenderer> ui_;
    std::vector<WorldItem> items_;
    std::unordered_map<std::string, const GlTexture*> sprites_;
    std::unordered_map<const MeshRenderer*, SkinPose> poses_;  // skinned renderers' joints
    long frame_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};
