#pragma once
// The platform services: their components by name, and the implementations installed behind the
// interface seams (advertisements, sharing) at start-up.
namespace pondara {

class Transform;

void RegisterServices();
// The object that runs the mobile services while its scene lives (the splash scene has one).
void AddRemoteConfigControl();

}  // namespace pondara
