/*
 * Keeps a renderer listed for drawing while enabled; an override must call these too.
 */
#include "runtime/render/renderer.h"

#include "runtime/core/engine.h"
#include "runtime/render/render_registry.h"

namespace rt {

void Renderer::OnEnable() { engine().system<RenderRegistry>().Add(this); }
void Renderer::OnDisable() { engine().system<RenderRegistry>().Remove(this); }

}  // namespace rt
