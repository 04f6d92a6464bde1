/*
 * Describes three water-related components to the engine's registry by pairing string keys with
 * their members. One function does this in three chains, one for each component type. Entries made
 * with Enum and Field name the settings, entries made with State name values the component works
 * out while it runs, and Check hands over the water's own validation method. Nothing here moves
 * water or floats a body.
 */
#include "game/props/register.h"

#include "engine/core/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "game/props/floating_object.h"
#include "game/props/water.h"
#include "game/props/water_detector.h"

namespace game {

// Takes the registry from its singleton, unlike the registration functions of the rocket, seesaw
// and springboard, which are handed one by their caller.
void RegisterWaterComponents() {
  engine::Registry& registry = engine::Registry::Instance();
  using W = Water;
  // Keys are plain strings, so renaming a member leaves its key as it was. _MaxActiveNodes may
  // reach kMaxEdgeCount + 1 because a line of n edges has n + 1 nodes: 4 edges join 5. m_Colliders
  // is given as a count, through a lambda, not as the container itself.
  registry.Register<W>("Water")
      .Enum("_Type", &W::type_, {{"Animation", 0}, {"Interaction", 1}})
      .Enum("_Shape", &W::shape_,
            {{"Rectangle", 0},
             {"BottomEllipse", 1},
             {"RightHalfBottomEllipse", 2},
             {"LeftHalfBottomEllipse", 3},
             {"TopEllipse", 4}})
      .Field("_Color", &W::color_)
      .Field("_Size", &W::size_, {0, 1000})
      .Field("_EdgeCount", &W::edgeCount_, {W::kMinEdgeCount, W::kMaxEdgeCount})
      .Field("_MaxActiveNodes", &W::maxActiveNodes_, {1, W::kMaxEdgeCount + 1})
      .Field("_Tension", &W::tension_, {0, 1})
      .Field("_Damping", &W::damping_, {0, 1})
      .Field("_Spread", &W::spread_, {0, 0.5})
      .Field("_IdleWaveNum", &W::idleWaveNum_, {0, W::kMaxIdleWaves})
      .Field("_IdleWaveForce", &W::idleWaveForce_, {0, 1})
      .Field("_IdleWavesSpeed", &W::idleWavesSpeed_, {0, 1000})
      .Field("_Splash", &W::splash_)
      .Field("_SplashRate", &W::splashRate_, {0, 1})
      .Field("_SplashAudio", &W::splashAudio_)
      .Field("_IntoWaterAudio", &W::intoWaterAudio_)
      .Field("_VelocityScale", &W::velocityScale_, {0, 100})
      .Field("_MaxVelocity", &W::maxVelocity_, {0, 1000})
      .Field("_UsePhysics", &W::usePhysics_)
      .Field("_Drag", &W::drag_, {0, 100})
      .Field("_AngularDrag", &W::angularDrag_, {0, 100})
      .Field("_NodeXs", &W::nodeXs_)
      .Field("_NodeYs", &W::nodeYs_)
      .Field("_Velocities", &W::velocities_)
      .Field("_Accelerations", &W::accelerations_)
      .Field("_Tops", &W::tops_)
      .Field("_Bottoms", &W::bottoms_)
      .Field("_Vectors", &W::vectors_)
      .Field("_ColliderPoints", &W::colliderPoints_)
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
  // _SinikDepth is the one setting here whose range goes below zero; size and density start at 0.
  registry.Register<F>("FloatingObject")
      .Field("_Center", &F::center_)
      .Field("_Size", &F::size_, {0, 100})
      .Field("_Density", &F::density_, {0, 100})
      .Field("_SinikDepth", &F::sinikDepth_, {-100, 100})
      .Field("_FixRotation", &F::fixRotation_)
      .State("m_Pos", &F::m_Pos);

  // The detector has no settings, only the water it currently refers to.
  registry.Register<WaterDetector>("WaterDetector").State("m_Water", &WaterDetector::m_Water);
}

}  // namespace game
