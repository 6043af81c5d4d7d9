#pragma once
// Start-up registration of the world subsystem (world, cameras and rendering).

namespace lua {
class Registrar;
}

namespace world {

// Registers the subsystem's component types, its hooks into the host, and the lua
// binder "world". Call after the subsystems below it have registered.
void Register();

// Back to a fresh process for the subsystem's static state (tests).
void ResetStatics();

// The subsystem's script surface.
void Bind(lua::Registrar& r);

// Instancing and grass (bind_world_instancing.cpp): script surface, scene data and
// hooks, static state.
void BindInstancing(lua::Registrar& r);
void RegisterInstancing();
void ResetInstancingStatics();
// The reflection and small scene effects: script surface, scene data, static state.
void BindReflection(lua::Registrar& r);
void RegisterReflection();
void ResetReflectionStatics();

// Movement probes and paths (bind_world_movement.cpp): script surface, component
// types, static state.
void BindMovement(lua::Registrar& r);
void RegisterMovement();
void ResetMovementStatics();

}  // namespace world
