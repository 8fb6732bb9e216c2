/*
 * Feeds hand-made draws to the batcher and checks how it cuts a batch into chunks: their index
 * ranges, bounding boxes and index counts. A test adds its draws, then settles them by repeating
 * the same update until they have stood still long enough, and reads the one batch that results.
 * The GL context is opened once for the suite and outlives each test's batches.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlBatches.h"
#include "engine/render/gl/GlContext.h"

namespace {

using qe::GlBatches;
using qe::PrimitiveType;
using qe::Vec3;

class GlBatchesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The static raw pointer takes over ownership, and TearDownTestSuite deletes it. After a
        // failed open it is null, which delete accepts.
        context = qe::GlContext::OpenOffscreen(64, 64, &error).release();
        ASSERT_TRUE(context) << error;
    }
    static void TearDownTestSuite() { delete context; }

    // A unit primitive standing on the ground (or lifted) at x, z.
    void Add(PrimitiveType type, Vec3 at) {
        qe::MeshDraw d;
        d.mesh = qe::PrimitiveMesh(type);
        d.material = material;
        // Half a unit up puts the bottom of a unit mesh centred on its origin at the given height.
        d.model = glm::translate(qe::Mat4(1), at + Vec3(0, 0.5f, 0));
        // Gives each draw the address of its own int, so no two share a source. The index is the
        // count before the push, and the 16 entries limit a test to 16 draws.
        d.source = &sources[draws.size()];
        draws.push_back(d);
    }
    // Long enough for every draw to settle into its batch.
    const GlBatches::Batch& Settle(const GlBatches::Options& options) {
        // Runs one update more than kSettleFrames, and does so again on a repeated call, so
        // changed options get the same time to take effect.
        for (int i = 0; i <= GlBatches::kSettleFrames; ++i) batches.Update(draws, {}, options);
        EXPECT_TRUE(batches.Loose().empty());
        EXPECT_EQ(batches.Batches().size(), 1u);
        // The checks above do not stop the function, so at() is used: it throws when there is no
        // batch.
        return *batches.Batches().at(0);
    }

    static qe::GlContext* context;
    std::shared_ptr<const qe::Material> material = qe::Material::Colored({1, 0, 0, 1});
    int sources[16] = {};
    std::vector<qe::MeshDraw> draws;
    GlBatches batches;
};

qe::GlContext* GlBatchesTest::context = nullptr;

TEST_F(GlBatchesTest, DrawsFarApartLandInSquaresWhoseBoxesHoldThem) {
    Add(PrimitiveType::Box, {0.5f, 0, 0.5f});
    Add(PrimitiveType::Box, {1.5f, 0, 1.5f});  // the same square as the first
    Add(PrimitiveType::Box, {20.5f, 0, 0.5f});
    Add(PrimitiveType::Box, {0.5f, 0, -30.5f});
    const GlBatches::Batch& b = Settle({});
    ASSERT_EQ(b.chunks.size(), 3u);
    GLsizei next = 0;
    for (const GlBatches::Chunk& c : b.chunks) {
        EXPECT_EQ(c.first, next) << "squares follow each other in the index buffer";
        next += c.count;
        EXPECT_LE(c.hi.x - c.lo.x, GlBatches::kChunkSize);
        EXPECT_NEAR(c.lo.y, 0, 1e-5f);
        EXPECT_NEAR(c.hi.y, 1, 1e-5f);
    }
    EXPECT_EQ(next, b.count);
    // A box has six faces of two triangles, 36 indices, and the first square holds two boxes.
    EXPECT_EQ(b.chunks[0].count, 2 * 36);
    // A box centred on 0.5 spans 0 to 1, and its neighbour at 1.5 ends at 2. The far ones start
    // half a unit before their centres, at 20 and -31.
    EXPECT_NEAR(b.chunks[0].lo.x, 0, 1e-5f);
    EXPECT_NEAR(b.chunks[0].hi.z, 2, 1e-5f);
    EXPECT_NEAR(b.chunks[1].lo.x, 20, 1e-5f);
    EXPECT_NEAR(b.chunks[2].lo.z, -31, 1e-5f);
}

TEST_F(GlBatchesTest, AWideDrawTakesAChunkOfItsOwnAndLeavesTheSquareSmall) {
    Add(PrimitiveType::Box, {0.5f, 0, 0.5f});
    Add(PrimitiveType::Plane, {0.5f, 0, 0.5f});  // the same square by its centre, but 40 wide
    // The scale applies in the mesh's own space, before the translation, so the plane widens
    // around its centre and stays in the box's square.
    draws.back().model = glm::scale(draws.back().model, Vec3(40, 1, 40));
    const GlBatches::Batch& b = Settle({});
    ASSERT_EQ(b.chunks.size(), 2u);
    EXPECT_NEAR(b.chunks[0].hi.x - b.chunks[0].lo.x, 1, 1e-5f) << "the box's square holds only the box";
    EXPECT_NEAR(b.chunks[1].hi.x - b.chunks[1].lo.x, 40, 1e-4f);
}

TEST_F(GlBatchesTest, BottomsAreLeftOutOnlyBelowTheGivenHeight) {
    Add(PrimitiveType::Box, {0, 0, 0});       // bottom at 0
    Add(PrimitiveType::Box, {0, 3, 0});       // bottom at 3
    Add(PrimitiveType::Cylinder, {0, 0, 4});  // a disc of 16 triangles at 0
    const int all = 36 + 36 + int(qe::PrimitiveMesh(PrimitiveType::Cylinder)->indices.size());
    // A box's bottom is two triangles, 6 indices, and the cylinder's disc is 48. Below 1 the low
    // box and the disc lose theirs, 54 fewer; below 4 the raised box does too, 60 fewer. Nothing
    // lies below minus infinity, so that case keeps them all.
    const struct {
        float below;
        int indices;
    } cases[] = {{-std::numeric_limits<float>::infinity(), all},
                 {1, all - 2 * 3 - 16 * 3},
                 {4, all - 2 * 2 * 3 - 16 * 3}};
    for (const auto& c : cases) {
        GlBatches::Options o;
        o.bottomsBelow = c.below;
        EXPECT_EQ(Settle(o).count, c.indices) << "below " << c.below;
    }
}

TEST_F(GlBatchesTest, CoarseDrawsRoundShapesWithTheirCoarseMeshes) {
    Add(PrimitiveType::Sphere, {0, 0, 0});
    Add(PrimitiveType::Box, {2, 0, 0});
    GlBatches::Options o;
    EXPECT_EQ(size_t(Settle(o).count), qe::PrimitiveMesh(PrimitiveType::Sphere)->indices.size() + 36);
    o.coarse = true;
    size_t coarse = qe::PrimitiveMesh(PrimitiveType::Sphere, true)->indices.size();
    // The coarse sphere has to have fewer than a third of the full one's indices.
    EXPECT_LT(coarse * 3, qe::PrimitiveMesh(PrimitiveType::Sphere)->indices.size());
    EXPECT_EQ(size_t(Settle(o).count), coarse + 36) << "the batch is rebuilt when the option changes";
}

}  // namespace
