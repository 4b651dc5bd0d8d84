/*
 * Turns the state of the scene into one frame on the bound framebuffer. Draw first has
 * CollectWorld fill a view and the list of items from the camera, the first light and the mesh
 * renderers, then prepares the world and its shadow map, and after that clears the screen and
 * draws the world. The UI follows in one Begin/End pair, element by element through DrawElement,
 * with the backend's overlay last so that it lies on top. Sprite lookups and skin poses are kept
 * between frames, and every 300 frames there is a round of tidying up.
 */
#include "engine/backend/gl/FrameRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/common.hpp>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/GlTexture.h"
#include "engine/backend/gl/PassTimer.h"
#include "engine/backend/gl/RenderAssets.h"
#include "engine/backend/gl/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OnScreenButton.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace {

glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

glm::vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Multiplies channel by channel, alpha included, so a white tint of alpha 0.5 just halves the
// opacity.
glm::vec4 Tinted(const Color& c, glm::vec4 tint) {
    return Rgba(c) * tint;
}

UiRenderer::Align AlignOf(Text::Alignment a) {
    switch (a) {
        case Text::Alignment::Left:
            return UiRenderer::Align::Left;
        case Text::Alignment::Right:
            return UiRenderer::Align::Right;
        default:
            return UiRenderer::Align::Center;
    }
}

// The skin's pictures a slider is drawn with, when the game has them (assets/ui/, skin.json).
const std::string kSliderTrack = "round_button.png", kSliderHandle = "round_button.png";
constexpr float kTrackBorder = 44;  // the round picture's radius: a track with round ends

// Sprites are named from assets/ui/ unless they say where they are.
std::string SpritePath(const std::string& sprite) {
    // "panel.png" becomes "ui/panel.png", while a name with a slash in it is used as it stands.
    return sprite.find('/') == std::string::npos ? "ui/" + sprite : sprite;
}

}  // namespace

FrameRenderer::FrameRenderer() : FrameRenderer(LoadFont()) {}

// Members are built in the order the class declares them: font_ has to stay ahead of ui_, which is
// given a reference to it, and timer_ ahead of world_, which may hold a pointer to it. Destruction
// runs the other way round, so both users go first.
FrameRenderer::FrameRenderer(std::unique_ptr<FontAtlas> font)
    : timer_(std::make_unique<PassTimer>()),
      font_(std::move(font)),
      assets_(std::make_unique<RenderAssets>()),
      world_(std::make_unique<WorldRenderer>()),
      ui_(std::make_unique<UiRenderer>(*font_)) {
    if (timer_->enabled()) world_->SetPassTimer(timer_.get());
    KeepTheHeap();
}

// Defined here because the header only declares the owned types, and unique_ptr needs them
// complete to delete them.
FrameRenderer::~FrameRenderer() = default;

std::unique_ptr<FontAtlas> FrameRenderer::LoadFont() {
    auto font = std::make_unique<FontAtlas>(FontAtlas::DefaultFontPath());
    // A missing bold file is no error, bold text is then drawn regular; a missing regular font
    // throws.
    if (std::string bold = FontAtlas::DefaultBoldFontPath(); !bold.empty()) font->LoadBold(bold);
    return font;
}

void FrameRenderer::KeepTheHeap() {
#if defined(__GLIBC__)
    // A software rasteriser allocates and frees its vertex buffers draw by draw. The C library would
    // hand the top of the heap back to the system after each (and big blocks are mapped afresh each
    // time), so every frame faulted the same pages in again: keep them instead.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // Free memory at the top of the heap is given back only beyond 128 MiB. Like the other
    // settings here, this holds for the whole process.
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // When the heap must grow, it grows by 16 MiB more than was asked, so that it grows less
    // often.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

bool FrameRenderer::timed() const {
    return timer_->enabled();
}

int FrameRenderer::worldDrawCalls() const {
    return world_->drawCalls();
}

int FrameRenderer::batchesUploaded() const {
    return world_->batchesBuilt();
}

int FrameRenderer::worldTriangles() const {
    return world_->triangles();
}

int FrameRenderer::uiDrawCalls() const {
    return ui_->drawCalls();
}

void FrameRenderer::CollectWorld(float aspect, WorldView& view) {
    // Cleared ahead of the early return below, so without a camera no meshes of an earlier frame
    // are left to draw.
    items_.clear();
    Camera* camera = Camera::main();
    if (!camera) {
        // Menus without a camera still get the sky behind their panels.
        view.view = glm::lookAtLH(glm::vec3(0, 1, 0), glm::vec3(0, 1.2f, 1), glm::vec3(0, 1, 0));
        view.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 100.0f);
        return;
    }
    const Transform& t = camera->gameObject()->transform;
    glm::vec3 eye = ToGlm(t.worldPosition());
    // Built from position and rotation alone: a scale on the camera or its parents does not
    // distort the view. The inverse of this placement takes world space to camera space.
    glm::mat4 placement = glm::translate(glm::mat4(1), eye) * glm::mat4_cast(t.worldRotation());
    view.view = glm::inverse(placement);
    // The clip planes are kept apart and in front of the eye, since the projection divides by
    // their distance: near 0 and far 0 become 0.001 and 0.01.
    view.projection = glm::perspectiveLH_NO(glm::radians(camera->VerticalFieldOfView(aspect)), aspect,
                                            std::max(camera->nearClip, 0.001f),
                                            std::max(camera->farClip, camera->nearClip + 0.01f));
    view.eye = eye;
    view.skyTop = Rgb(camera->skyColor);
    view.skyHorizon = Rgb(camera->backgroundColor);
    // With fog off this is the background colour, which Draw also clears the screen to.
    view.fogColor = Rgb(camera->fog ? camera->fogColor : camera->backgroundColor);
    view.fogStart = camera->fogStart;
    view.fogEnd = camera->fog ? camera->fogEnd : 0;
    // The clouds drift slowly with the wind, whatever the game's time scale.
    float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - started_).count();
    // The time wraps every hour, which keeps the float small enough for smooth steps. After 100
    // seconds the drift is (0.14, 0.05); at the wrap it starts again from zero.
    view.cloudDrift = glm::vec2(0.0014f, 0.0005f) * std::fmod(seconds, 3600.0f);

    const auto& lights = RenderRegistry::lights();
    // Without a light the view keeps the values it was made with.
    if (!lights.empty()) {
        const DirectionalLight* light = lights.front();
        view.lightDirection = ToGlm(light->direction());
        view.lightColor = Rgb(light->color);
        view.lightIntensity = light->intensity;
        view.ambient = Rgb(light->ambient);
    }

    for (MeshRenderer* mr : RenderRegistry::meshRenderers()) {
        const MeshData* mesh = assets_->Mesh(mr->mesh);
        if (!mesh) continue;
        const Material& m = mr->material;
        const std::vector<glm::mat4>* joints = nullptr;
        if (mesh->skin) {
            // Made on first sight of a renderer and kept for later frames. Growing the map does
            // not move the poses in it, so those taken earlier in this loop stay where they are.
            SkinPose& pose = poses_[mr];
            // Binds again when the game object or the skin has changed, which also covers a new
            // renderer that got the address of an old one.
            if (!pose.boundTo(mr->gameObject(), mesh->skin.get())) pose.Bind(mr->gameObject(), *mesh->skin);
            joints = &pose.Update();
        }
        // The renderer's address identifies the item, and stays the same from frame to frame while
        // the renderer lives.
        items_.push_back({reinterpret_cast<uintptr_t>(mr),
                          mesh,
                          mr->gameObject()->transform.worldMatrix(),
                          Rgba(m.color),
                          assets_->WorldTexture(m.texture),
                          {m.textureScale.x, m.textureScale.y},
                          {m.textureOffset.x, m.textureOffset.y},
                          joints,
                          mr->castShadows,
                          m.gloss});
    }
    if (frame_ % 300 == 0)  // forget the poses of renderers that are gone
        std::erase_if(poses_, [](auto& kv) {
            const auto& list = RenderRegistry::meshRenderers();
            return std::find(list.begin(), list.end(), kv.first) == list.end();
        });
}

const GlTexture* FrameRenderer::Sprite(const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    if (auto it = sprites_.find(sprite); it != sprites_.end()) return it->second;  // no allocation
    // A null result is stored as well, so a name without a picture is looked up once and not on
    // every frame.
    return sprites_[sprite] = assets_->UiTexture(SpritePath(sprite));
}

// One element may carry several parts; they are drawn from back to front as image, raw image,
// slider and text.
void FrameRenderer::DrawElement(const UIElement& e) {
    if (e.alpha <= 0) return;
    UiRect r{e.rect.x, e.rect.y, e.rect.x + e.rect.width, e.rect.y + e.rect.height};
    glm::vec4 tint{1, 1, 1, e.alpha};
    float lighten = 0;
    const std::string* sprite = nullptr;
    if (e.button) {
        tint *= Rgba(e.button->CurrentColor());
        lighten = e.button->CurrentLighten();
        // Set before the image is looked at, so the pressed picture takes the place of the image's
        // own sprite.
        if (e.button->pressed() && e.button->interactable && !e.button->pressedSprite.empty())
            sprite = &e.button->pressedSprite;
    }
    if (e.onScreenButton && e.onScreenButton->held()) tint *= glm::vec4(0.75f, 0.75f, 0.75f, 1);
    // Tints first, then moves the colour towards white and leaves alpha alone: a channel at 0.4
    // with a lighten of 0.5 ends at 0.7.
    auto shade = [&](const Color& c) {
        glm::vec4 v = Tinted(c, tint);
        return glm::vec4(glm::mix(glm::vec3(v), glm::vec3(1), lighten), v.a);
    };

    if (e.image) {
        const Image& im = *e.image;
        if (!sprite) sprite = &im.sprite;
        const GlTexture* picture = Sprite(*sprite);
        float fill = im.filled ? std::clamp(im.fillAmount(), 0.0f, 1.0f) : 1.0f;
        if (picture && im.sliceBorder > 0) {
            // A sliced picture is laid out anew in the filled width, so its borders are not cut
            // off by a partial fill.
            ui_->Sliced({r.x0, r.y0, r.x0 + (r.x1 - r.x0) * fill, r.y1}, shade(im.color), *picture,
                        im.sliceBorder, im.sliceScale * e.scale);
        } else {
            // The texture is cut at the same fraction as the quad, so a fill of 0.25 on a width of
            // 200 shows the left quarter in 50 pixels, unsqueezed.
            ui_->Quad({r.x0, r.y0, r.x0 + (r.x1 - r.x0) * fill, r.y1}, shade(im.color), picture,
                      {0, 0, fill, 1});
        }
    }
    if (e.rawImage) ui_->Quad(r, shade(e.rawImage->color), assets_->Picture(e.rawImage->texture));
    if (e.slider) {
        const Slider& s = *e.slider;
        glm::vec4 look = s.interactable ? glm::vec4(1, 1, 1, e.alpha) : glm::vec4(1, 1, 1, 0.5f * e.alpha);
        // Never wider than the slider, which keeps `travel` from going negative.
        float handle = std::min(s.handleWidth * e.scale, r.x1 - r.x0);
        // The track takes 40% of the height around the middle, and at least 2 pixels to either
        // side of it.
        float mid = (r.y0 + r.y1) / 2, half = std::max(2.0f, (r.y1 - r.y0) * 0.2f);
        float travel = (r.x1 - r.x0) - handle;
        // The handle's centre stays half a handle away from both ends: width 200, handle 20 and
        // value 0.5 give 10 + 180 * 0.5 = 100.
        float at = r.x0 + handle / 2 + travel * std::clamp(s.normalizedValue(), 0.0f, 1.0f);
        glm::vec4 handleLook = look * (s.dragging() ? glm::vec4(0.8f, 0.8f, 0.8f, 1) : glm::vec4(1));
        // In the skin: a rounded track filled up to a round handle; plain bars without it.
        const GlTexture* track = Sprite(kSliderTrack);
        const GlTexture* knob = Sprite(kSliderHandle);
        if (track && knob) {
            // The knob is a square of the larger measure, so the round picture is not stretched
            // into an oval.
            float side = std::max(handle, r.y1 - r.y0);
            // The scale brings the picture's border of 44 down to `half`, so the ends are half
            // circles as high as the track.
            ui_->Sliced({r.x0, mid - half, r.x1, mid + half}, Tinted(s.backgroundColor, look), *track,
                        kTrackBorder, half / kTrackBorder);
            // The fill is at least as wide as its two round ends together: with `half` 8 that is
            // 16 pixels, even where the handle's centre is at 10.
            ui_->Sliced({r.x0, mid - half, std::max(at, r.x0 + 2 * half), mid + half},
                        Tinted(s.fillColor, look), *track, kTrackBorder, half / kTrackBorder);
            ui_->Quad({at - side / 2, mid - side / 2, at + side / 2, mid + side / 2},
                      Tinted(s.handleColor, handleLook), knob);
        } else {
            ui_->Quad({r.x0, mid - half, r.x1, mid + half}, Tinted(s.backgroundColor, look));
            ui_->Quad({r.x0, mid - half, at, mid + half}, Tinted(s.fillColor, look));
            ui_->Quad({at - handle / 2, r.y0, at + handle / 2, r.y1}, Tinted(s.handleColor, handleLook));
        }
    }
    if (e.text && !e.text->text.empty()) {
        const Text& t = *e.text;
        // Text starts from its own colour instead of the tint, so a button's state colour does not
        // reach its label; the element's alpha and the fading of a disabled button do.
        glm::vec4 color = Rgba(t.color);
        color.a *= e.alpha;
        if (e.button && !e.button->interactable) color.a *= 0.5f;
        ui_->Text(r, t.text, t.fontSize * e.scale, color, AlignOf(t.alignment), t.bold);
    }
}

void FrameRenderer::Draw(int width, int height, const std::function<void(UiRenderer&)>& overlay,
                         const std::function<void()>& beforeDrawing) {
    // Counts before use, so the first frame is number 1 and the periodic work below first runs on
    // frame 300.
    ++frame_;
    timer_->BeginFrame();
    WorldView view;
    view.width = width, view.height = height;
    // A window of height 0 gets an aspect of 1 instead of a division by zero.
    CollectWorld(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f, view);
    timer_->Lap("collect");
    world_->Prepare(view, items_);
    world_->DrawShadowMap(view);
    if (beforeDrawing) beforeDrawing();

    // Set after the shadow map, so that a viewport used for that pass does not carry over to the
    // screen.
    glViewport(0, 0, width, height);
    // The sky covers whatever the world does not, but for the cells of it that are all the ground
    // colour under the horizon (see the sky's program): the screen is cleared to that.
    glDepthMask(GL_TRUE);
    glClearColor(view.fogColor.r, view.fogColor.g, view.fogColor.b, 1);
    // glClear obeys the depth mask, which is why it is switched on above: with it off, the depths
    // of the last frame would stay and hide parts of this one.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world_->Draw(view);

    ui_->Begin(width, height);
    // Drawn in list order, so later elements cover earlier ones.
    for (const UIElement& e : UILayout::elements()) DrawElement(e);
    if (overlay) overlay(*ui_);
    ui_->End();
    timer_->Lap("ui");

    // Comes after the frame's drawing, on the same beat as the sweep of the poses in CollectWorld.
    if (frame_ % 300 == 0) assets_->Collect();
    // The world's programs are made once the first frames are on the screen: neither the start nor
    // the first frame of a ride waits for them.
    if (frame_ == 3) world_->PrepareShaders();
}
