#pragma once
// The 3D view: the sun's shadow map, then every mesh of the frame lit by one directional light and faded
// into the fog. Meshes are batched per material: each frame the renderers sharing a material become
// one vertex stream in world space and one draw call. A batch whose members did not move since it
// was built is drawn from the GPU as it stands, so the static course costs a draw call per material
// and no uploads; objects that moved recently (horses, spinning coins) go into batches of their own,
// rebuilt each frame, so they never force the course's batches to be rebuilt. Skinned models (the
// horses) are drawn one call each from their rest-pose copy on the GPU, posed by their joints.
// A detailed mesh standing still in many copies (trees, fences, rocks) is drawn instanced instead:
// the mesh once, a matrix per copy, one call for all of them, so scenery costs a draw call per model.
// The shadow map covers a square of ground ahead of the camera, seen from the sun; whatever casts
// shadows is drawn into it once more (depth only): one more draw call per casting batch.
// Each view draws only what its frustum sees: the copies of a model it sees, the slabs of a long
// batch from the first it sees to the last (see WorldBatch), nothing of a batch it does not see.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/gl/Frustum.h"
#include "engine/backend/gl/MeshData.h"
#include "engine/backend/gl/Shaders.h"

class GlTexture;
class ShaderProgram;
class InstancedBatch;
class PassTimer;
class SkinnedMesh;
class WorldBatch;
struct ModelData;

// What the camera and the light of a frame say.
struct WorldView {
    glm::mat4 view{1};        // world to eye (the scenes' left-handed world: the eye looks down +z)
    glm::mat4 projection{1};  // eye to clip
    glm::vec3 eye{0};         // camera position, world
    glm::vec3 skyTop{0.35f, 0.6f, 0.95f};
    glm::vec3 skyHorizon{0.8f, 0.88f, 0.95f};
    glm::vec3 fogColor{0.8f, 0.88f, 0.95f};
    float fogStart = 40, fogEnd = 160;          // metres; no fog when fogEnd <= fogStart
    glm::vec3 lightDirection{-0.3f, -1, 0.4f};  // the way the light travels
    glm::vec3 lightColor{1, 0.97f, 0.9f};
    float lightIntensity = 1;
    glm::vec3 ambient{0.45f, 0.5f, 0.6f};
    bool shadows = true;        // the sun casts shadows
    glm::vec2 cloudDrift{0};    // where the cloud layer has drifted to (cloud widths)
    int width = 0, height = 0;  // of the frame's viewport, drawn into `framebuffer`
    unsigned framebuffer = 0;   // (asking GL for them would wait for the driver's thread)
};

// One mesh renderer of the frame.
struct WorldItem {
    uint64_t id;               // stable while the renderer lives (moves are told apart by it)
    const MeshData* mesh;      // owned by the caller's mesh cache
    glm::mat4 world;           // local to world
    glm::vec4 color;           // material colour; alpha < 1 blends
    const GlTexture* texture;  // null: plain colour
    glm::vec2 uvScale;         // material texture tiling
    glm::vec2 uvOffset;        // material texture offset (scrolling)
    const std::vector<glm::mat4>* joints = nullptr;  // a skinned mesh's joint matrices (mesh->skin set)
    bool castsShadow = true;  // drawn into the shadow map (the ground and the track are not)
    float gloss = 0;          // strength of the sun's highlight, 0 for matt
};

class WorldRenderer {
public:
    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // A frame in three steps: Prepare works out what the view shows (batches, copies, the shadow
    // map's square) and sends the vertex data; DrawShadowMap draws the frame's shadow map (one of
    // two, in turn: the last frame's may still be read); Draw renders the view into `view`'s
    // framebuffer. Until Draw the caller may still show the last frame: the first two draw nothing
    // it reads.
    void Prepare(const WorldView& view, const std::vector<WorldItem>& items);
    void DrawShadowMap(const WorldView& view);
    void Draw(const WorldView& view);
    void SetPassTimer(PassTimer* timer) { timer_ = timer; }
    // Sends the course and the sky to the GPU before the horses and the scenery are drawn (see
    // Draw). Right for a desktop GPU and a software rasteriser; a phone's tiling GPU would store and
    // load the whole screen for it.
    bool flushAfterCourse = false;
    // Makes the programs a ride draws with (else made on first use); a frame with no world to draw,
    // a menu's, is the time for it.
    void PrepareShaders();  // laps each pass, when it is enabled

    int drawCalls() const { return drawCalls_; }          // of the last Draw, the sky and shadows included
    int shadowDrawCalls() const { return shadowDraws_; }  // of those, into the shadow map
    int batchesBuilt() const { return rebuilt_; }         // batches uploaded in the last Draw
    int triangles() const { return triangles_; }  // the camera's in the last Draw, the sky's one included

    // The sky's grid over the screen: its light is worked out at the corners.
    static constexpr int kSkyColumns = 16, kSkyRows = 12, kSkyTriangles = kSkyColumns * kSkyRows * 2;
    static constexpr int kShadowMapSize = 1024;  // texels a side
    static constexpr float kShadowReach = 36;    // metres from the square's centre to its sides

private:
    struct QueuedDraw {
        WorldBatch* batch;
        const WorldItem* material;  // the first item of the group: its material is the group's
    };
    struct Tracked {
        glm::mat4 world;
        int stillFrames;  // frames since it last moved
        long lastSeen;
    };
    void TrackMovement(const std::vector<WorldItem>& items);  // material keys, moving ones apart
    void QueueBatches(const std::vector<WorldItem>& items,
                      const WorldView& view);  // one batch per key, rebuilt on change
    struct LitProgram {
        std::unique_ptr<ShaderProgram> program;
        int color = -1, uvOffset = -1, uvScale = -1, gloss = -1, model = -1, joints = -1;
        long preparedFor = -1;  // the frame whose uniforms it holds
    };
    LitProgram& MadeLit(LitPlacement placement, unsigned features);
    static ShaderProgram& Made(std::unique_ptr<ShaderProgram>& program, const ShaderSource& source);
    void BeginLit();  // the lit passes' state
    // The lit program for a placement and what `material` asks for (null: a plain colour), made on
    // first use, in use with the frame's uniforms.
    const LitProgram& UseLit(LitPlacement placement, const WorldItem* material, const WorldView& view);
    static void SetMaterial(const LitProgram& lit, const WorldItem& material);
    void DrawSkinned(const WorldView& view);
    void DrawInstanced(const WorldView& view);
    // Takes the repeated still meshes out of order_; each view gets the copies it sees.
    void QueueInstanced(const std::vector<WorldItem>& items, const WorldView& view);
    void PlaceShadowMap(const WorldView& view);  // the square of ground the map covers, this frame
    void DrawBatches(const WorldView& view, bool blended);  // the solid ones small to large, or the see-through
    void DrawShadows(const WorldView& view);     // what casts, into the map
    void DrawSky(const WorldView& view);
    void Lap(const char* pass);

    LitProgram lit_[3][kLitVariants];  // by placement and features
    std::unique_ptr<ShaderProgram> sky_, depth_, instancedDepth_, skinnedDepth_;
    unsigned shadowMaps_[2] = {}, shadowFramebuffers_[2] = {};
    int shadowSlot_ = 0;  // the map of this frame
    glm::mat4 lightViewProjection_{1};
    Frustum cameraFrustum_, sunFrustum_;  // this frame's
    std::unordered_map<const ModelData*, std::unique_ptr<SkinnedMesh>> skinnedMeshes_;
    std::vector<const WorldItem*> skinnedItems_;  // per frame
    struct InstanceGroup {
        const WorldItem* material = nullptr;  // the first copy: mesh and material
        std::vector<glm::mat4> placements;
    };
    std::unordered_map<uint64_t, InstanceGroup> instanceGroups_;  // per frame, by material and mesh
    std::unordered_map<uint64_t, std::unique_ptr<InstancedBatch>> instanced_;
    std::vector<std::pair<InstancedBatch*, const WorldItem*>> instancedDraws_;  // per frame
    std::vector<char> moving_;                                                  // per item
    unsigned skyVao_ = 0;
    std::unique_ptr<GlTexture> clouds_;
    std::unordered_map<uint64_t, std::unique_ptr<WorldBatch>> batches_;  // by material (and ordinal)
    std::unordered_map<uint64_t, int> slotUses_;                         // per frame: groups per material
    std::unordered_map<uint64_t, Tracked> tracked_;                      // by item id
    std::vector<size_t> order_;                                          // reused sort buffer
    std::vector<uint64_t> bases_, keys_;                                 // per item, reused
    std::vector<QueuedDraw> draws_;                                      // per frame, reused
    PassTimer* timer_ = nullptr;
    long frame_ = 0;
    int drawCalls_ = 0;
    int triangles_ = 0;
    int shadowDraws_ = 0;
    int rebuilt_ = 0;
};
