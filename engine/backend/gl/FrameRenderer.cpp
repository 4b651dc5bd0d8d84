#include "engine/backend/gl/FrameRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/backend/gl/FontAtlas.h"
#include "engine/backend/gl/Gl.h"
#include "engine/backend/gl/GlTexture.h"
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

// Sprites are named from assets/ui/ unless they say where they are.
std::string SpritePath(const std::string& sprite) {
    return sprite.find('/') == std::string::npos ? "ui/" + sprite : sprite;
}

}  // namespace

FrameRenderer::FrameRenderer()
    : font_(std::make_unique<FontAtlas>(FontAtlas::DefaultFontPath())),
      assets_(std::make_unique<RenderAssets>()),
      world_(std::make_unique<WorldRenderer>()),
      ui_(std::make_unique<UiRenderer>(*font_)) {}

FrameRenderer::~FrameRenderer() = default;

int FrameRenderer::worldDrawCalls() const {
    return world_->drawCalls();
}

int FrameRenderer::batchesUploaded() const {
    return world_->batchesBuilt();
}

int FrameRenderer::uiDrawCalls() const {
    return ui_->drawCalls();
}

void FrameRenderer::CollectWorld(float aspect, WorldView& view) {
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
    glm::mat4 placement = glm::translate(glm::mat4(1), eye) * glm::mat4_cast(t.worldRotation());
    view.view = glm::inverse(placement);
    view.projection = glm::perspectiveLH_NO(glm::radians(camera->VerticalFieldOfView(aspect)), aspect,
                                            std::max(camera->nearClip, 0.001f),
                                            std::max(camera->farClip, camera->nearClip + 0.01f));
    view.eye = eye;
    view.skyTop = Rgb(camera->skyColor);
    view.skyHorizon = Rgb(camera->backgroundColor);
    view.fogColor = Rgb(camera->fog ? camera->fogColor : camera->backgroundColor);
    view.fogStart = camera->fogStart;
    view.fogEnd = camera->fog ? camera->fogEnd : 0;

    const auto& lights = RenderRegistry::lights();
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
            SkinPose& pose = poses_[mr];
            if (!pose.boundTo(mr->gameObject(), mesh->skin.get())) pose.Bind(mr->gameObject(), *mesh->skin);
            joints = &pose.Update();
        }
        items_.push_back({reinterpret_cast<uintptr_t>(mr),
                          mesh,
                          mr->gameObject()->transform.worldMatrix(),
                          Rgba(m.color),
                          assets_->WorldTexture(m.texture),
                          {m.textureScale.x, m.textureScale.y},
                          {m.textureOffset.x, m.textureOffset.y},
                          joints});
    }
    if (frame_ % 300 == 0)  // forget the poses of renderers that are gone
        std::erase_if(poses_, [](auto& kv) {
            const auto& list = RenderRegistry::meshRenderers();
            return std::find(list.begin(), list.end(), kv.first) == list.end();
        });
}

void FrameRenderer::DrawElement(const UIElement& e) {
    UiRect r{e.rect.x, e.rect.y, e.rect.x + e.rect.width, e.rect.y + e.rect.height};
    glm::vec4 tint{1, 1, 1, 1};
    if (e.button) tint = Rgba(e.button->CurrentColor());
    if (e.onScreenButton && e.onScreenButton->held()) tint *= glm::vec4(0.75f, 0.75f, 0.75f, 1);

    if (e.image) {
        const Image& im = *e.image;
        const GlTexture* sprite = assets_->UiTexture(im.sprite.empty() ? "" : SpritePath(im.sprite));
        if (im.filled) {
            float fill = std::clamp(im.fillAmount(), 0.0f, 1.0f);
            ui_->Quad({r.x0, r.y0, r.x0 + (r.x1 - r.x0) * fill, r.y1}, Tinted(im.color, tint), sprite,
                      {0, 0, fill, 1});
        } else {
            ui_->Quad(r, Tinted(im.color, tint), sprite);
        }
    }
    if (e.rawImage) ui_->Quad(r, Tinted(e.rawImage->color, tint), assets_->Picture(e.rawImage->texture));
    if (e.slider) {
        const Slider& s = *e.slider;
        glm::vec4 look = s.interactable ? glm::vec4(1) : glm::vec4(1, 1, 1, 0.5f);
        float handle = std::min(s.handleWidth * e.scale, r.x1 - r.x0);
        float mid = (r.y0 + r.y1) / 2, half = std::max(2.0f, (r.y1 - r.y0) * 0.2f);
        float travel = (r.x1 - r.x0) - handle;
        float at = r.x0 + handle / 2 + travel * std::clamp(s.normalizedValue(), 0.0f, 1.0f);
        ui_->Quad({r.x0, mid - half, r.x1, mid + half}, Tinted(s.backgroundColor, look));
        ui_->Quad({r.x0, mid - half, at, mid + half}, Tinted(s.fillColor, look));
        glm::vec4 handleLook = look * (s.dragging() ? glm::vec4(0.8f, 0.8f, 0.8f, 1) : glm::vec4(1));
        ui_->Quad({at - handle / 2, r.y0, at + handle / 2, r.y1}, Tinted(s.handleColor, handleLook));
    }
    if (e.text && !e.text->text.empty()) {
        const Text& t = *e.text;
        glm::vec4 color = Rgba(t.color);
        if (e.button && !e.button->interactable) color.a *= 0.5f;
        ui_->Text(r, t.text, t.fontSize * e.scale, color, AlignOf(t.alignment));
    }
}

void FrameRenderer::Draw(int width, int height, const std::function<void(UiRenderer&)>& overlay) {
    ++frame_;
    glViewport(0, 0, width, height);
    // The sky covers whatever the world does not, so only depth needs clearing.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    WorldView view;
    CollectWorld(height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f, view);
    world_->Draw(view, items_);

    ui_->Begin(width, height);
    for (const UIElement& e : UILayout::elements()) DrawElement(e);
    if (overlay) overlay(*ui_);
    ui_->End();

    if (frame_ % 300 == 0) assets_->Collect();
}
