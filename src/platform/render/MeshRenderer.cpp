/*
 * Keeps each renderer in a live list from constructor to destructor, which All hands out, and
 * describes its fields by name for the type registry.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/LiveList.h"
#include "platform/render/MaterialLibrary.h"

namespace engine {

MeshRenderer::MeshRenderer() {
  LiveList<MeshRenderer>::Add(this);
}
MeshRenderer::~MeshRenderer() {
  LiveList<MeshRenderer>::Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
  return LiveList<MeshRenderer>::All();
}

// Looked up by name at each call, so a changed material field takes effect at once; an unknown
// name makes a new entry.
Material& MeshRenderer::sharedMaterial() const {
  return MaterialLibrary::Get(material);
}

bool MeshRenderer::IsPrimitive() const {
  return mesh == "box" || mesh == "cylinder" || mesh == "sphere" || mesh == "plane" ||
         mesh == "capsule";
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh);
  t.field("material", &MeshRenderer::material);
  t.field("color", &MeshRenderer::color);
  t.field("castShadows", &MeshRenderer::castShadows);
}

BUSGAME_REGISTER(MeshRenderer)

}  // namespace engine
