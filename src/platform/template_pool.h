#pragma once
// Template copies kept for reuse, where a game makes and destroys them by the hundred (the board's
// pieces). A copy made here goes back to its template's pool when it is destroyed instead of
// being freed, and a later copy of that template takes it: put back to exactly what a new copy
// starts as, with a new identity (Refs to its old life read null), then woken in the same order.
// Only data templates whose parts can all be reset are kept; a copy the game reshaped (a child or
// a template part gone or added) is freed as usual. Components the game added to the copy's root
// after it was made are freed when it comes back. The pool belongs to an engine context: a reset
// hands it on to the context's next game (whose first board is then made of the last one's
// pieces), a new context starts with an empty one.
#include <functional>
#include <memory>
#include <vector>

namespace pondara {

class GameObject;
class Prefab;
class Transform;

namespace TemplatePool {
// What Templates::Instantiate(prefab, parent) gives, made or taken from the pool.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
// The engine hands over a copy it destroys, after its OnDestroy and detached from its parent:
// kept (and `owned` left empty) when it came from the pool and can be used again.
void TakeBack(std::unique_ptr<GameObject>& owned);
// The engine hands over the roots of a scene it tears down, after every OnDestroy in it: the
// copies anywhere in them are kept as if each had been destroyed on its own (a copy inside
// another one first); what is left goes with the scene.
void TakeBackFromScene(std::vector<std::unique_ptr<GameObject>>& roots);
// Copies of `prefab` waiting to be used again.
int KeptCount(const Prefab* prefab);
// Frees every kept copy.
void Clear();
// Runs `clear` (which empties the current context) with the kept copies set aside, then gives
// them back to the context.
void KeepThrough(const std::function<void()>& clear);
}  // namespace TemplatePool

}  // namespace pondara
