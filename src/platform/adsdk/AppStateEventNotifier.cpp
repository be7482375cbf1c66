#include "platform/adsdk/AppStateEventNotifier.h"

#include "platform/adsdk/AdNetwork.h"
#include "platform/core/Engine.h"

namespace engine::ads {

const char* ToString(AppState state) {
  return state == AppState::Background ? "Background" : "Foreground";
}

int AppStateEventNotifier::Subscribe(std::function<void(AppState)> handler) {
  return AdNetwork::Get().Subscribe(std::move(handler));
}

void AppStateEventNotifier::Unsubscribe(int id) {
  // Subscribers unsubscribe from OnDestroy, which also runs while an engine is torn down.
  Engine* engine = Engine::CurrentOrNull();
  if (auto* network = engine ? engine->GetSystem<AdNetwork>() : nullptr) network->Unsubscribe(id);
}

void AppStateEventNotifier::Raise(AppState state) {
  AdNetwork::Get().Raise(state);
}

}  // namespace engine::ads
