// Rays against mesh colliders: the paint surface reports the texture coordinate under a finger.
#include <gtest/gtest.h>

#include "engine/render/mesh_collider.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/render/scene_helpers.h"

namespace {

// A 2x2 square in the z = 0 plane, centred on the origin, so u = (x + 1) / 2 and v = (y + 1) / 2:
// local (-0.5, 0.5) has the texture coordinate (0.25, 0.75). Both triangles share the diagonal
// from (-1, -1) to (1, 1).
std::shared_ptr<engine::Mesh> Quad() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

class Raycast : public ::testing::Test {
 protected:
  Raycast() {
    body = engine::GameObject::Create("Body");
    body->AddComponent<engine::MeshFilter>()->mesh = Quad();
    // No sharedMesh is set here, so the hits expected below depend on the collider finding the
    // mesh filter's quad.
    collider = body->AddComponent<engine::MeshCollider>();
  }
  // Members are built before the constructor's body runs, so the engine exists by the time the
  // body object is created.
  engine::Engine engine;
  engine::GameObject* body;
  engine::MeshCollider* collider;
};

TEST_F(Raycast, HitReportsTheInterpolatedTextureCoordinate) {
  struct Case {
    engine::Vec2 at;
    engine::Vec2 uv;
  };
  // The centre lies on the diagonal shared by the triangles, (-0.5, 0.5) lies in the second one
  // and (0.9, -0.9) in the first, so both are interpolated.
  for (Case c : {Case{{0, 0}, {0.5f, 0.5f}}, Case{{-0.5f, 0.5f}, {0.25f, 0.75f}}, Case{{0.9f, -0.9f}, {0.95f, 0.05f}}}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({{c.at.x, c.at.y, -10}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-5f);
    EXPECT_NEAR(hit.distance, 10, 1e-5f);
    EXPECT_EQ(hit.collider, collider);
  }
}

TEST_F(Raycast, TheObjectsTransformMovesScalesAndTurnsTheSurface) {
  body->transform().SetPosition({5, 0, 0});
  body->transform().SetLocalScale({2, 2, 1});
  body->transform().SetEulerAngles({0, 0, 90});
  engine::RaycastHit hit;
  // Local (0.5, 0) turned 90° and scaled by 2 is world (5, 1): u = 0.75, v = 0.5.
  ASSERT_TRUE(engine::Physics::Raycast({{5, 1, -3}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-4f);
  // The hit point is in world space, unlike the texture coordinate, which belongs to the mesh.
  EXPECT_NEAR(hit.point.x, 5, 1e-4f);
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
}

TEST_F(Raycast, MissesBeyondTheEdgeTheDistanceOrTheMask) {
  engine::RaycastHit hit;
  EXPECT_FALSE(engine::Physics::Raycast({{1.01f, 0, -10}, {0, 0, 1}}, hit));
  // The quad is 10 units away, just past the limit of 9.5.
  EXPECT_FALSE(engine::Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit, 9.5f));
  EXPECT_FALSE(engine::Physics::Raycast({{0, 0, -10}, {0, 0, -1}}, hit));  // pointing away
  body->SetLayer(engine.NameToLayer("UI"));
  // The mask has one bit per layer. The body has just moved to the UI layer, so bit 0 no longer
  // matches it; the same ray with the body's own bit hits.
  EXPECT_FALSE(engine::Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit, 100, 1 << 0));
  EXPECT_TRUE(engine::Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit, 100, 1 << body->layer()));
  collider->SetEnabled(false);
  EXPECT_FALSE(engine::Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
}

TEST_F(Raycast, TheNearestOfTwoSurfacesWins) {
  auto* front = engine::GameObject::Create("Sticker");
  // One unit nearer to the ray's start: 9 against the body's 10. The sticker is made after the
  // body, so taking the first surface created would fail here.
  front->transform().SetPosition({0, 0, -1});
  front->AddComponent<engine::MeshCollider>()->sharedMesh = Quad();
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.transform()->gameObject(), front);
  EXPECT_NEAR(hit.distance, 9, 1e-5f);
}

TEST_F(Raycast, AScreenTouchThroughTheCameraFindsThePaintSpot) {
  // The size goes in before the ray is asked for, as pixels turn into units through it: 720 px
  // over 2 * 5 units of height gives 72 px a unit.
  engine::Screen::SetSize(1280, 720);
  engine::Camera* camera = test::AddCamera(5);
  // The screen's centre is the quad's centre; 36 px right of it is 0.5 units right (72 px a unit).
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(camera->ScreenPointToRay({640 + 36, 360, 0}), hit));
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-4f);
  EXPECT_NEAR(hit.textureCoord.y, 0.5f, 1e-4f);
}

}  // namespace
