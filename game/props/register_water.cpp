#include "game/props/register.h"

#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "game/props/floating_object.h"
#include "game/props/water.h"
#include "game/props/water_detector.h"

namespace game {

void RegisterWaterComponents() {
  engine::Registry& registry = engine::Registry::Instance();
  using W = Water;
  registry.Register<W>("Water")
      .Enum("_Type", &W::_Type, {{"Animation", 0}, {"Interaction", 1}})
      .Enum("_Shape", &W::_Shape,
            {{"Rectangle", 0},
             {"BottomEllipse", 1},
             {"RightHalfBottomEllipse", 2},
             {"LeftHalfBottomEllipse", 3},
             {"TopEllipse", 4}})
      .Field("_Color", &W::_Color)
      .Field("_Size", &W::_Size, {0, 1000})
      .Field("_EdgeCount", &W::_EdgeCount, {W::kMinEdgeCount, W::kMaxEdgeCount})
      .Field("_MaxActiveNodes", &W::_MaxActiveNodes, {1, W::kMaxEdgeCount + 1})
      .Field("_Tension", &W::_Tension, {0, 1})
      .Field("_Damping", &W::_Damping, {0, 1})
      .Field("_Spread", &W::_Spread, {0, 0.5})
      .Field("_IdleWaveNum", &W::_IdleWaveNum, {0, W::kMaxIdleWaves})
      .Field("_IdleWaveForce", &W::_IdleWaveForce, {0, 1})
      .Field("_IdleWavesSpeed", &W::_IdleWavesSpeed, {0, 1000})
      .Field("_Splash", &W::_Splash)
      .Field("_SplashRate", &W::_SplashRate, {0, 1})
      .Field("_SplashAudio", &W::_SplashAudio)
      .Field("_IntoWaterAudio", &W::_IntoWaterAudio)
      .Field("_VelocityScale", &W::_VelocityScale, {0, 100})
      .Field("_MaxVelocity", &W::_MaxVelocity, {0, 1000})
      .Field("_UsePhysics", &W::_UsePhysics)
      .Field("_Drag", &W::_Drag, {0, 100})
      .Field("_AngularDrag", &W::_AngularDrag, {0, 100})
      .Field("_NodeXs", &W::_NodeXs)
      .Field("_NodeYs", &W::_NodeYs)
      .Field("_Velocities", &W::_Velocities)
      .Field("_Accelerations", &W::_Accelerations)
      .Field("_Tops", &W::_Tops)
      .Field("_Bottoms", &W::_Bottoms)
      .Field("_Vectors", &W::_Vectors)
      .Field("_ColliderPoints", &W::_ColliderPoints)
      .Check(&W::GeometryFault)
      .State("m_Gravity", &W::m_Gravity)
      .State("m_Rigidbodies", &W::m_Rigidbodies)
      .State("m_FloatingObjects", &W::m_FloatingObjects)
      .State("m_Colliders", [](const W& w) { return static_cast<int>(w.m_Colliders.size()); })
      .State("m_NodeCount", &W::m_NodeCount)
      .State("m_NodeFrom", &W::m_NodeFrom)
      .State("m_NodeTo", &W::m_NodeTo)
      .State("m_MinX", &W::m_MinX)
      .State("m_MaxX", &W::m_MaxX)
      .State("m_EdgeUnit", &W::m_EdgeUnit)
      .State("m_LastWaterAudioTime", &W::m_LastWaterAudioTime)
      .State("m_IdleWaveCounter", &W::m_IdleWaveCounter)
      .State("m_LastIdleWaveColumn", &W::m_LastIdleWaveColumn)
      .State("m_Inert", &W::m_Inert);

  using F = FloatingObject;
  registry.Register<F>("FloatingObject")
      .Field("_Center", &F::_Center)
      .Field("_Size", &F::_Size, {0, 100})
      .Field("_Density", &F::_Density, {0, 100})
      .Field("_SinikDepth", &F::_SinikDepth, {-100, 100})
      .Field("_FixRotation", &F::_FixRotation)
      .State("m_Pos", &F::m_Pos);

  registry.Register<WaterDetector>("WaterDetector").State("m_Water", &WaterDetector::m_Water);
}

}  // namespace game
