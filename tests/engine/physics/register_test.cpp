// Content names of the physics components and their fields.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/register.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using namespace engine;

// Checks that physics components can be filled from JSON by field name through the type registry.
// Read finds the component's type, then the field, and runs that field's reader with a context
// that resolves no objects or assets, so it suits only fields that need neither. An empty string
// means the value was taken and any text is a refusal, failed lookups included. Registration has
// to come before the first Read.
struct NoFile final : ReadContext {
  GameObject* FindObject(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(std::type_index, const std::string&, std::string& error) override {
    error = "no assets here";
    return nullptr;
  }
};

std::string Read(Component& c, const char* field, const nlohmann::json& value) {
  // typeid through the reference gives the dynamic type, so a WheelJoint2D passed as a Component
  // is looked up as a WheelJoint2D.
  const TypeInfo* info = Registry::Instance().Find(typeid(c));
  if (!info) return "type not registered";
  const FieldInfo* f = info->FindField(field);
  if (!f) return std::string("no field ") + field;
  NoFile ctx;
  return f->read(c, value, ctx);
}

TEST(PhysicsRegistry, DesignerFieldsReadByTheirContentNames) {
  RegisterPhysicsComponents();
  RegisterPhysicsComponents();  // twice is harmless
  for (const char* name : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D",
                           "PolygonCollider2D", "EdgeCollider2D", "WheelJoint2D", "HingeJoint2D", "SpringJoint2D"}) {
    const TypeInfo* t = Registry::Instance().Find(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_TRUE(t->create) << name;
  }

  Rigidbody2D rb;
  EXPECT_EQ(Read(rb, "bodyType", "Kinematic"), "");
  EXPECT_EQ(rb.bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(Read(rb, "gravityScale", 0.5), "");
  EXPECT_EQ(rb.gravityScale(), 0.5f);
  EXPECT_TRUE(rb.useAutoMass());
  // Reading a mass also switches automatic mass off, which the check just before shows was on.
  EXPECT_EQ(Read(rb, "mass", 300), "");
  EXPECT_FALSE(rb.useAutoMass());
  EXPECT_NE(Read(rb, "bodyType", "Floating"), "");

  BoxCollider2D box;
  EXPECT_EQ(Read(box, "size", nlohmann::json::array({2, 3})), "");
  EXPECT_EQ(Read(box, "isTrigger", true), "");  // inherited from Collider2D
  EXPECT_EQ(box.size(), (Vec2{2, 3}));
  EXPECT_TRUE(box.isTrigger());

  WheelJoint2D wheel;
  EXPECT_EQ(Read(wheel, "suspension", {{"dampingRatio", 0.5}, {"frequency", 7}}), "");
  EXPECT_EQ(wheel.suspension().frequency, 7.0f);
  EXPECT_EQ(wheel.suspension().dampingRatio, 0.5f);
  EXPECT_EQ(wheel.suspension().angle, 90.0f);  // left as it was
  // A misspelt key is refused instead of being skipped, so a typing mistake in content does not
  // pass unnoticed.
  EXPECT_NE(Read(wheel, "suspension", {{"frequncy", 7}}), "");
  EXPECT_NE(Read(wheel, "suspension", 7), "");
  EXPECT_EQ(wheel.suspension().frequency, 7.0f);  // a refused value changes nothing

  HingeJoint2D hinge;
  // A min of 120 above a max of 0 is accepted, and min is kept as written, not swapped.
  EXPECT_EQ(Read(hinge, "limits", {{"min", 120}, {"max", 0}}), "");
  EXPECT_EQ(hinge.limits().min, 120.0f);
  EXPECT_EQ(Read(hinge, "motor", {{"motorSpeed", 90}, {"maxMotorTorque", 50}}), "");
  EXPECT_EQ(hinge.motor().motorSpeed, 90.0f);

  const FieldInfo* suspension = Registry::Instance().Find("WheelJoint2D")->FindField("suspension");
  // The writer gives back an object with the same keys the reader takes.
  EXPECT_EQ(suspension->write(wheel)["frequency"], 7.0f);
}

}  // namespace
