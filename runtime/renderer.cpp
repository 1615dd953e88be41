/*
 * Enters a renderer in its engine's registry on enabling and takes it out on disabling.
 */
#include "runtime/renderer.h"

#include "runtime/engine.h"
#include "runtime/render_registry.h"

namespace rt {

void Renderer::OnEnable() { engine().renderers().Add(this); }
void Renderer::OnDisable() { engine().renderers().Remove(this); }

}  // namespace rt
