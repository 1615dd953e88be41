#include "services/cut_out.h"

namespace boltfall {

rt::MaterialPtr CutOut::GetModifiedMaterial() {
  // One copy kept and overwritten rather than a fresh clone per frame: a clone would lose the
  // material's baked-pattern cache and re-bake every frame.
  if (!rendered_) rendered_ = std::make_shared<rt::Material>();
  *rendered_ = material ? *material : rt::Material();
  rendered_->SetInt("_StencilComp", int(rt::StencilCompare::NotEqual));
  return rendered_;
}

void CutOut::DrawUi(rt::UiDrawContext& context) {
  rt::MaterialPtr own = material;
  material = GetModifiedMaterial();
  Image::DrawUi(context);
  material = std::move(own);
}

}  // namespace boltfall
