/*
 * Looks the material up by name and rewrites its three values each frame, so a field changed
 * during play takes effect at the next Update.
 */
#include "gameplay/ShaderScript.h"

#include "platform/core/EngineError.h"
#include "platform/render/MaterialLibrary.h"

void ShaderScript::Update() {
  // An empty name stops with an error that names the field, before the lookup.
  if (mat.empty()) throw engine::EngineError("ShaderScript.mat names no material");
  engine::Material& m = engine::MaterialLibrary::Get(mat);
  m.SetFloat("_Speed", _Speed);
  m.SetFloat("_Frequency", _Frequency);
  m.SetFloat("_Amplitude", _Amplitude);
}

void ShaderScript::Describe(engine::TypeInfo<ShaderScript>& t) {
  t.field("mat", &ShaderScript::mat);
  t.field("_Speed", &ShaderScript::_Speed);
  t.field("_Frequency", &ShaderScript::_Frequency);
  t.field("_Amplitude", &ShaderScript::_Amplitude);
}

BUSGAME_REGISTER(ShaderScript)
