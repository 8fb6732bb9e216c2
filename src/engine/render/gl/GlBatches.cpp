/*
 * Sorts the frame's draws into settled ones, merged into buffers that last across frames, and
 * moving ones, merged anew in Update. Both kinds are grouped by a hash of their look, and a
 * settled group is refilled through Fill only when the hash of its meshes, transforms and colours
 * differs from the stored one. Shadow casters take the same path but share one buffer per kind,
 * whatever their look. Update must run once per frame with a GL context current, since frame_
 * drives settling and eviction. The loose lists point into the caller's draw vectors, which must
 * outlive their use.
 */
#include "engine/render/gl/GlBatches.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlHash.h"

namespace qe {

namespace {

constexpr int kFloats = 12;  // position, normal, uv, colour

// A batch draws with the material and shadow flag of the draws it holds, which share one look.
void TakeLook(GlBatches::Batch& b, const MeshDraw& d) {
    b.texture = d.material->texture;
    b.tiling = d.material->tiling;
    b.lit = d.material->lit;
    b.receiveShadows = d.receiveShadows;
}

// Colour is not part of the look because Fill writes it into the vertices: a red and a blue wall
// with the same texture and tiling share a batch. The texture counts by address, which stays
// unique while the slot's batch holds a reference to it.
uint64_t LookOf(const MeshDraw& d) {
    const Material& m = *d.material;
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, m.texture.get());
    h = Mix(h, m.tiling);
    h = Mix(h, m.lit);
    return Mix(h, d.receiveShadows);
}

}  // namespace

const std::shared_ptr<const MeshData>& GlBatches::MeshOf(const MeshDraw& d) const {
    return options_.coarse ? CoarseMesh(d.mesh) : d.mesh;
}

// Meshes count by address, so held_ has to keep them alive: a freed mesh's address could come back
// with another shape and the same signature. Order counts too, so the same draws in a new order
// cause a refill.
uint64_t GlBatches::SignatureOf(const std::vector<const MeshDraw*>& draws) const {
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, options_.coarse);
    h = Mix(h, options_.bottomsBelow);
    for (const MeshDraw* d : draws) {
        h = Mix(h, d->mesh.get());
        h = Mix(h, d->model);
        h = Mix(h, d->material->color);
    }
    return h;
}

GlBatches::~GlBatches() {
    for (auto& [k, s] : slots_) Release(s.batch);
    for (auto& [k, s] : moving_) Release(s.batch);
    Release(casters_);
    Release(movingCasters_);
}

void GlBatches::Release(Batch& b) {
    if (!b.vao) return;
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
    b = Batch{};
}

// Counts unchanged frames per source. The frame check lets a source that is both an opaque draw
// and a caster count once a frame. First seen in frame 100, a mesh stands at 0 there and, left
// alone, reaches 20 and settles in frame 120; a changed transform or one skipped frame sets it
// back to 0. A draw without a source cannot be followed, so it stays loose.
bool GlBatches::Settled(const MeshDraw& d) {
    Seen& s = seen_[d.source];
    if (s.frame != frame_) {
        s.stillFrames = s.frame == frame_ - 1 && s.model == d.model ? s.stillFrames + 1 : 0;
        s.model = d.model;
        s.frame = frame_;
    }
    return d.source && s.stillFrames >= kSettleFrames;
}

void GlBatches::Update(const std::vector<MeshDraw>& opaque, const std::vector<MeshDraw>& casters,
                       const Options& options) {
    ++frame_;
    options_ = options;
    loose_.clear();
    looseCasters_.clear();
    drawn_.clear();

    std::vector<uint64_t> order;
    std::unordered_map<uint64_t, std::vector<const MeshDraw*>> groups;
    for (const MeshDraw& d : opaque) {
        if (!Settled(d)) {
            loose_.push_back(&d);
            continue;
        }
        uint64_t look = LookOf(d);
        auto& g = groups[look];
        if (g.empty()) order.push_back(look);
        g.push_back(&d);
    }
    held_.clear();
    signature_ = Mix(1469598103934665603ull, options_.bottomsBelow);
    for (uint64_t look : order) {
        const auto& draws = groups[look];
        Slot& slot = slots_[look];
        uint64_t sig = SignatureOf(draws);
        if (slot.signature != sig || !slot.batch.vao) {
            TakeLook(slot.batch, *draws.front());
            Fill(slot.batch, draws, false);
            slot.signature = sig;
        }
        slot.frame = frame_;
        signature_ = Mix(Mix(signature_, look), slot.signature);
        // The map keeps its elements in place when it grows, and the loop below erases only slots
        // not used this frame, so this pointer holds until the next Update.
        drawn_.push_back(&slot.batch);
        for (const MeshDraw* d : draws) held_.push_back(d->mesh);
    }
    // Looks no longer seen give their buffers back.
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (it->second.frame != frame_) {
            Release(it->second.batch);
            it = slots_.erase(it);
        } else {
            ++it;
        }
    }

    std::vector<const MeshDraw*> still;
    for (const MeshDraw& d : casters) (Settled(d) ? still : looseCasters_).push_back(&d);
    uint64_t sig = SignatureOf(still);
    if (casterSlot_.signature != sig) {
        Fill(casters_, still, true);
        casterSlot_.signature = sig;
    }
    for (const MeshDraw* d : still) held_.push_back(d->mesh);

    order.clear();
    groups.clear();
    for (const MeshDraw* d : loose_) {
        uint64_t look = LookOf(*d);
        auto& g = groups[look];
        if (g.empty()) order.push_back(look);
        g.push_back(d);
    }
    movingDrawn_.clear();
    for (uint64_t look : order) {
        const auto& draws = groups[look];
        Slot& slot = moving_[look];
        TakeLook(slot.batch, *draws.front());
        Fill(slot.batch, draws, false);
        slot.frame = frame_;
        movingDrawn_.push_back(&slot.batch);
    }
    for (auto it = moving_.begin(); it != moving_.end();) {
        // An unused slot lasts 60 frames, so a look that comes and goes as things move does not
        // make and delete its buffers again and again.
        if (it->second.frame < frame_ - 60) {
            Release(it->second.batch);
            it = moving_.erase(it);
        } else {
            ++it;
        }
    }
    // When the last loose caster settles, one more fill with the empty list sets the count to 0;
    // otherwise the buffer would keep its triangles.
    if (!looseCasters_.empty() || movingCasters_.count > 0) Fill(movingCasters_, looseCasters_, true);

    // Forget what has not been seen for a while.
    if (frame_ % 120 == 0)
        for (auto it = seen_.begin(); it != seen_.end();)
            it = it->second.frame < frame_ - 1 ? seen_.erase(it) : ++it;
}

void GlBatches::Fill(Batch& b, const std::vector<const MeshDraw*>& draws, bool depthOnly) {
    vertices_.clear();
    indices_.clear();
    b.chunks.clear();
    // Draws go to the square under their centre; squares keep the order they are first met in (near to
    // far for a view), draws within one keep theirs.
    std::vector<std::pair<int64_t, std::vector<const MeshDraw*>>> squares;
    std::unordered_map<int64_t, size_t> squareOf;
    // A draw much wider than a square gets a chunk of its own, so that it does not stretch a square's box
    // over the draws around it.
    int64_t own = int64_t(1) << 62;
    for (const MeshDraw* d : draws) {
        const MeshData& m = *d->mesh;
        Vec3 c = Vec3(d->model * Vec4((m.boundsMin + m.boundsMax) * 0.5f, 1));
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        // The bits of i pick the corner: 5 takes max x, min y and max z.
        for (int i = 0; i < 8; ++i) {
            Vec3 p = Vec3(d->model * Vec4(i & 1 ? m.boundsMax.x : m.boundsMin.x,
                                          i & 2 ? m.boundsMax.y : m.boundsMin.y,
                                          i & 4 ? m.boundsMax.z : m.boundsMin.z, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        int64_t key =
            (int64_t(std::floor(c.x / kChunkSize)) << 32) ^ int64_t(uint32_t(std::floor(c.z / kChunkSize)));
        if (std::max(hi.x - lo.x, hi.z - lo.z) > 2 * kChunkSize) key = own++;
        auto [it, added] = squareOf.try_emplace(key, squares.size());
        if (added) squares.push_back({key, {}});
        squares[it->second].second.push_back(d);
    }
    // No height lies below minus infinity, so a depth-only buffer keeps its downward faces.
    const float below = depthOnly ? -std::numeric_limits<float>::infinity() : options_.bottomsBelow;
    for (const auto& [key, members] : squares) {
        Chunk chunk;
        chunk.first = GLsizei(indices_.size());
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const MeshDraw* d : members) {
            const MeshData& m = *MeshOf(*d);
            uint32_t base = uint32_t(vertices_.size() / kFloats);
            // The inverse transpose keeps normals square to their surface when a model is scaled
            // unevenly. They are not brought back to unit length, hence the length in the test
            // below.
            glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d->model)));
            const Color& c = d->material->color;
            for (size_t i = 0; i < m.positions.size(); ++i) {
                Vec3 p = Vec3(d->model * Vec4(m.positions[i], 1));
                Vec3 n = normalMat * (i < m.normals.size() ? m.normals[i] : kUp);
                Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
                vertices_.insert(vertices_.end(),
                                 {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                uint32_t k[3] = {base + m.indices[t], base + m.indices[t + 1], base + m.indices[t + 2]};
                bool bottom = true;
                for (uint32_t v : k) {
                    const float* f = &vertices_[size_t(v) * kFloats];
                    // All three corners must lie below the limit with a normal within about 8
                    // degrees of straight down (cosine 0.99). With a limit of 4, a floor slab's
                    // underside at 0 goes, while its top, whose normal points up, stays.
                    bottom = bottom && f[1] < below && f[4] < -0.99f * glm::length(Vec3(f[3], f[4], f[5]));
                }
                if (!bottom) indices_.insert(indices_.end(), {k[0], k[1], k[2]});
            }
        }
        chunk.count = GLsizei(indices_.size()) - chunk.first;
        chunk.lo = lo;
        chunk.hi = hi;
        // A square whose triangles were all dropped leaves no chunk, and the remaining runs still
        // follow each other without a gap.
        if (chunk.count > 0) b.chunks.push_back(chunk);
    }
    b.count = GLsizei(indices_.size());
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
    }
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be made while b.vao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_DYNAMIC_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    if (!depthOnly) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    }
    glBindVertexArray(0);
}

}  // namespace qe
