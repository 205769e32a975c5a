#pragma once
// The platform services: their components by name, and the implementations installed behind the
// interface seams (advertisements, sharing) at start-up.
namespace pondara {

void RegisterServices();
// What the first scene starts: the mobile services (while the scene lives) and the reminder.
void AddStartServices();

}  // namespace pondara
