#pragma once
// Meshes that have stood still for a while are merged, per look, into a few big vertex buffers already in
// world space, so a level of thousands of walls, marks and parked cars costs a handful of draw calls. What
// moves is drawn one by one; a batch is rebuilt only when what it holds changes. Each batch keeps its
// triangles in square chunks of the ground, so what lies outside the view is never sent.
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/RenderList.h"

namespace qe {

struct Texture;

class GlBatches {
public:
    /// Frames a mesh must keep its place before it joins a batch.
    static constexpr int kSettleFrames = 20;

    /// Side of the ground squares a batch is cut into.
    static constexpr float kChunkSize = 2;

    /// One square's triangles: a run of the batch's indices and the world box around them.
    struct Chunk {
        Vec3 lo{0, 0, 0}, hi{0, 0, 0};
        GLsizei first = 0, count = 0;
    };
    struct Batch {
        std::shared_ptr<Texture> texture;
        Vec2 tiling{1, 1};
        bool lit = true;
        bool receiveShadows = true;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        std::vector<Chunk> chunks;
    };

    struct Options {
        bool coarse = false;  ///< primitives drawn with their coarse meshes
        /// Faces looking straight down that lie wholly below this height are left out: no view from above
        /// sees them. Minus infinity keeps them all.
        float bottomsBelow = -std::numeric_limits<float>::infinity();
        bool operator==(const Options&) const = default;
    };

    GlBatches() = default;
    GlBatches(const GlBatches&) = delete;
    GlBatches& operator=(const GlBatches&) = delete;
    ~GlBatches();

    /// Splits `opaque` into batches (kept on the GPU) and the draws still moving, which stay in `loose`;
    /// the same for shadow casters, whose batch is one depth-only buffer.
    void Update(const std::vector<MeshDraw>& opaque, const std::vector<MeshDraw>& casters,
                const Options& options);
    const std::vector<Batch*>& Batches() const { return drawn_; }
    const std::vector<const MeshDraw*>& Loose() const { return loose_; }
    const Batch* CasterBatch() const { return casters_.count > 0 ? &casters_ : nullptr; }
    const std::vector<const MeshDraw*>& LooseCasters() const { return looseCasters_; }
    /// Changes whenever the batched casters do.
    uint64_t CasterSignature() const { return casterSlot_.signature; }
    /// Changes whenever the drawn batches or what they hold do.
    uint64_t Signature() const { return signature_; }

private:
    struct Seen {
        Mat4 model{1};
        int stillFrames = 0;
        int64_t frame = 0;
    };
    struct Slot {
        Batch batch;
        uint64_t signature = 0;
        int64_t frame = 0;
    };

    bool Settled(const MeshDraw& d);
    void Fill(Batch& b, const std::vector<const MeshDraw*>& draws, bool depthOnly);
    const std::shared_ptr<const MeshData>& MeshOf(const MeshDraw& d) const;
    uint64_t SignatureOf(const std::vector<const MeshDraw*>& draws) const;
    static void Release(Batch& b);

    int64_t frame_ = 0;
    uint64_t signature_ = 0;
    Options options_;
    std::unordered_map<const void*, Seen> seen_;
    std::unordered_map<uint64_t, Slot> slots_;  // by look
    Slot casterSlot_;
    Batch& casters_ = casterSlot_.batch;
    std::vector<Batch*> drawn_;
    std::vector<const MeshDraw*> loose_;
    std::vector<const MeshDraw*> looseCasters_;
    std::vector<float> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<std::shared_ptr<const MeshData>> held_;  // keeps batched meshes' addresses unique
};

}  // namespace qe
