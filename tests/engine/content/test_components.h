// Small component types that the content tests place from JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace test {

// Gives the content tests components with one field for each kind of value that JSON can set, and
// registers them by name. RegisterTestComponents ties each JSON field name to a member and has to
// run before a file that uses these types is read. m_Turns is registered as state, so content that
// sets it is refused.
struct TestWheel final : engine::Behaviour {
  float _Speed = 1;
  int m_Turns = 0;
};

struct TestCarModel final : engine::Behaviour {
  // The numbers listed for _Type in RegisterTestComponents must follow this order; prop, for
  // example, is 2.
  enum class Kind { Rocket, Smoke, prop, Toplight };
  int _ID = 0;
  std::string _Name;
  bool _Roof = false;
  Kind _Type = Kind::Rocket;
  engine::Vec2 _GCenter;
  engine::Color _Tint;
  engine::WeakRef<engine::GameObject> _LeftWheel;
  engine::WeakRef<TestWheel> _RightWheel;
  std::vector<engine::WeakRef<engine::GameObject>> _Slots;
  engine::WeakRef<engine::GameObject> _Self;
  std::shared_ptr<engine::Prefab> _Spare;
  int _Mask = 0;
  // Not registered, so content cannot set it. It stays 0 in a template and becomes 1 in a copy
  // that has woken.
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

inline void RegisterTestComponents() {
  using engine::Registry;
  Registry::Instance().Register<TestWheel>("TestWheel").Field("_Speed", &TestWheel::_Speed).State("m_Turns", &TestWheel::m_Turns);
  Registry::Instance()
      .Register<TestCarModel>("TestCarModel")
      .Field("_ID", &TestCarModel::_ID)
      .Field("_Name", &TestCarModel::_Name)
      .Field("_Roof", &TestCarModel::_Roof)
      .Enum("_Type", &TestCarModel::_Type, {{"Rocket", 0}, {"Smoke", 1}, {"prop", 2}, {"Toplight", 3}})
      .Field("_GCenter", &TestCarModel::_GCenter)
      .Field("_Tint", &TestCarModel::_Tint)
      .Field("_LeftWheel", &TestCarModel::_LeftWheel)
      .Field("_RightWheel", &TestCarModel::_RightWheel)
      .Field("_Slots", &TestCarModel::_Slots)
      .Field("_Self", &TestCarModel::_Self)
      .Field("_Spare", &TestCarModel::_Spare)
      .LayerMask("_Mask", &TestCarModel::_Mask);
}

}  // namespace test
