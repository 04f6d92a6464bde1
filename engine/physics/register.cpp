/*
 * Ties each physics component's text name and field names to the C++ class and members behind
 * them, for the shared component registry. Registration is one pass that runs at most once, with
 * the base types Collider2D and Joint2D entered before the types that derive from them. A separate
 * helper reads a JSON object into a set of floats and reports trouble as text instead of throwing.
 */
#include "engine/physics/register.h"

#include "engine/core/registry.h"
#include "engine/physics/colliders.h"
#include "engine/physics/joints2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace detail {

// Returns an empty string on success, otherwise a message for the first bad entry. Targets whose
// keys are absent keep their current value, so callers can preset defaults. Values are stored as
// the loop goes, so entries read before an error stay written.
std::string ReadFloatFields(const nlohmann::json& j, const std::vector<std::pair<const char*, float*>>& fields) {
  if (!j.is_object()) return JsonTypeError("an object", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    float* target = nullptr;
    for (auto& [name, ptr] : fields)
      if (it.key() == name) target = ptr;
    // An unmatched key is an error rather than skipped, so a misspelled name is noticed instead of
    // leaving a default in place.
    if (!target) return "unknown field \"" + it.key() + "\"";
    if (!it.value().is_number()) return "\"" + it.key() + "\": " + JsonTypeError("a number", it.value());
    *target = it.value().get<float>();
  }
  return {};
}

}  // namespace detail

void RegisterPhysicsComponents() {
  Registry& r = Registry::Instance();
  // Rigidbody2D is the first type registered below, so finding it means an earlier call got here.
  // Keep it first if the order changes.
  if (r.Find("Rigidbody2D")) return;  // registered already

  // The fields bind to members directly, not through setters such as SetMass. An authored mass of
  // 0 is therefore stored as 0, which useAutoMass() reads as true; that value is derived from the
  // mass and has no member to bind.
  r.Register<Rigidbody2D, Behaviour>("Rigidbody2D")
      .Enum("bodyType", &Rigidbody2D::m_bodyType, {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}})
      .Field("simulated", &Rigidbody2D::m_simulated)
      .Field("mass", &Rigidbody2D::m_mass)
      .Field("useCustomCenterOfMass", &Rigidbody2D::m_customCenter)
      .Field("centerOfMass", &Rigidbody2D::m_centerOfMass)
      .Field("gravityScale", &Rigidbody2D::m_gravityScale)
      .Field("freezeRotation", &Rigidbody2D::m_freezeRotation)
      .Field("drag", &Rigidbody2D::m_drag)
      .Field("angularDrag", &Rigidbody2D::m_angularDrag)
      .Field("velocity", &Rigidbody2D::m_velocity)
      .Field("angularVelocity", &Rigidbody2D::m_angularVelocity)
      .State("useAutoMass", &Rigidbody2D::useAutoMass);

  // Settings shared by the collider shapes. The shapes below name Collider2D as their base and
  // list only what they add.
  r.Register<Collider2D, Behaviour>("Collider2D")
      .Field("isTrigger", &Collider2D::m_isTrigger)
      .Field("offset", &Collider2D::m_offset)
      .Field("density", &Collider2D::m_density)
      .Field("friction", &Collider2D::m_friction)
      .Field("bounciness", &Collider2D::m_bounciness)
      .Field("surfaceSpeed", &Collider2D::m_surfaceSpeed);
  r.Register<BoxCollider2D, Collider2D>("BoxCollider2D").Field("size", &BoxCollider2D::m_size);
  r.Register<CircleCollider2D, Collider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::m_radius);
  r.Register<CapsuleCollider2D, Collider2D>("CapsuleCollider2D")
      .Field("size", &CapsuleCollider2D::m_size)
      .Enum("direction", &CapsuleCollider2D::m_direction, {{"Vertical", 0}, {"Horizontal", 1}});
  r.Register<PolygonCollider2D, Collider2D>("PolygonCollider2D").Field("points", &PolygonCollider2D::m_points);
  r.Register<EdgeCollider2D, Collider2D>("EdgeCollider2D").Field("points", &EdgeCollider2D::m_points);

  // The same pattern for joints: the link and its anchors sit on the base, while the wheel, hinge
  // and spring types add their own settings.
  r.Register<Joint2D, Behaviour>("Joint2D")
      .Field("connectedBody", &Joint2D::m_connectedBody)
      .Field("anchor", &Joint2D::m_anchor)
      .Field("connectedAnchor", &Joint2D::m_connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &Joint2D::m_autoConfigureConnectedAnchor)
      .Field("enableCollision", &Joint2D::m_enableCollision);
  r.Register<WheelJoint2D, Joint2D>("WheelJoint2D")
      .Field("suspension", &WheelJoint2D::m_suspension)
      .Field("useMotor", &WheelJoint2D::m_useMotor)
      .Field("motor", &WheelJoint2D::m_motor);
  r.Register<HingeJoint2D, Joint2D>("HingeJoint2D")
      .Field("useLimits", &HingeJoint2D::m_useLimits)
      .Field("limits", &HingeJoint2D::m_limits)
      .Field("useMotor", &HingeJoint2D::m_useMotor)
      .Field("motor", &HingeJoint2D::m_motor);
  r.Register<SpringJoint2D, Joint2D>("SpringJoint2D")
      .Field("distance", &SpringJoint2D::m_distance)
      .Field("autoConfigureDistance", &SpringJoint2D::m_autoConfigureDistance)
      .Field("dampingRatio", &SpringJoint2D::m_dampingRatio)
      .Field("frequency", &SpringJoint2D::m_frequency);
}

}  // namespace engine
