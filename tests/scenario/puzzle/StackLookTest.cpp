#include "PuzzleFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace sn::test {
namespace {

// A piece under another is drawn without the top that piece hides; the moment the piece above
// leaves, its whole top must be back, or the floor's rod would show through.
TEST_F(PuzzleTest, APieceShowsItsTopExactlyWhileNothingSitsOnIt) {
    Play({{"Red", "Blue", "Green"}, {}, {"Red", "Red", "Red", "Blue"}, {"Blue"}}, 2);
    auto triangles = [&](int piece) -> size_t {
        Node* body = Floor(0)->Child(piece)->Find("Body");
        auto* r = body ? body->GetComponent<MeshRenderer>() : nullptr;
        const Mesh* mesh = r ? r->mesh.get() : nullptr;
        return mesh ? mesh->indices.size() / 3 : 0;
    };
    const size_t whole = triangles(2);
    ASSERT_GT(whole, 0u);
    EXPECT_LT(triangles(0), whole);
    EXPECT_LT(triangles(1), whole);

    TapFloor(0);  // lifts the green piece
    Settle();
    EXPECT_EQ(triangles(1), whole);
    EXPECT_LT(triangles(0), whole);

    TapFloor(0);  // puts it back
    Settle();
    run.Seconds(0.5);
    EXPECT_LT(triangles(1), whole);
    EXPECT_EQ(triangles(2), whole);
}

}  // namespace
}  // namespace sn::test
