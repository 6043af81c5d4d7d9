#include "ui/SetFlowTexMaterial.h"

namespace ui {

int SetFlowTexMaterial::_FlashColor = 0;
int SetFlowTexMaterial::_Angle = 0;
int SetFlowTexMaterial::_LoopTime = 0;
int SetFlowTexMaterial::_Interval = 0;

void SetFlowTexMaterial::Awake() {
  _FlashColor = engine::Shader::PropertyToID("_FlashColor");
  _Angle = engine::Shader::PropertyToID("_Angle");
  _LoopTime = engine::Shader::PropertyToID("_LoopTime");
  _Interval = engine::Shader::PropertyToID("_Interval");
  // The engine's built-in UI shader exists once the default UI material does.
  engine::Graphic::defaultGraphicMaterial();
  if (!defaultMat) {
    if (engine::Shader* shader = engine::Shader::Find(defaultMatStr))
      defaultMat = engine::Material::Create(defaultMatStr, shader);
  }
  maskableGraphic = GetComponent<engine::MaskableGraphic>();
  image = dynamic_cast<engine::Image*>(maskableGraphic.get());
  if (!image) return;
  if (!defaultMat) defaultMat = image->material();
  if (engine::Shader* flow = engine::Shader::Find(kFlowShaderName)) {
    imageMat = engine::Material::Create(kFlowShaderName, flow);
    image->set_material(imageMat.get());
  }
}

void SetFlowTexMaterial::Start() { SetShader(); }

void SetFlowTexMaterial::SetShader() {
  engine::MaskableGraphic* g = maskableGraphic.get();
  if (!g) return;
  engine::Material* m = g->material();
  if (!m) return;
  m->SetColor(_FlashColor, tintCol);
  m->SetFloat(_Angle, angle);
  m->SetFloat(_LoopTime, looptime);
  m->SetFloat(_Interval, interval);
}

void SetFlowTexMaterial::OnEnable() {
  if (image && imageMat) image->set_material(imageMat.get());
}

void SetFlowTexMaterial::OnDisable() {
  if (image && defaultMat) image->set_material(defaultMat.get());
}

void SetFlowTexMaterial::OnDestroy() {
  if (image && defaultMat) image->set_material(defaultMat.get());
}

}  // namespace ui
