/*
 * Builds the engine's systems and services and provides each to the engine under its own type.
 * Most go through one helper that chooses the constructor; the advertisement network needs its
 * configuration and is provided directly, and the model wardrobe has its own function. The setup
 * supplies only the asset folder and that configuration.
 */
#include "app/systems.h"

#include <memory>
#include <type_traits>

#include "frontend/back_key.h"
#include "platform/adnetwork/ad_network.h"
#include "platform/adnetwork/ad_screen.h"
#include "platform/anim/avatar.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/model/model_cache.h"
#include "platform/model/model_wardrobe.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/services/app_lifecycle.h"
#include "platform/services/app_services.h"
#include "platform/services/development_view.h"
#include "platform/settings/memory_settings.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_system.h"
#include "player/auto_pilot.h"

namespace kb {

namespace {
// The constructor is chosen at compile time: a type that can be made from an Engine& gets the
// engine, any other is default-constructed. The returned reference relies on the engine's share of
// the object, as the local one ends here.
template <class T>
T& install(Engine& engine) {
  std::shared_ptr<T> made;
  if constexpr (std::is_constructible_v<T, Engine&>)
    made = std::make_shared<T>(engine);
  else
    made = std::make_shared<T>();
  engine.provide<T>(made);
  return *made;
}
}  // namespace

void installSystems(Engine& engine, const SystemsSetup& setup) {
  // Systems of the same order run in the order they are installed here.
  install<AssetDirectory>(engine).root = setup.assets;
  install<NavSystem>(engine);
  install<SettingsService>(engine).store = std::make_shared<MemorySettings>();
  install<AudioSystem>(engine);
  install<RenderSystem>(engine);
  install<AppServices>(engine);
  engine.provide<AdNetwork>(std::make_shared<AdNetwork>(setup.ads));
  install<AdScreen>(engine);
  install<DevelopmentView>(engine);
  install<UiSystem>(engine);
  install<Input>(engine);
  install<VirtualInput>(engine);
  install<PhysicsSystem>(engine);
  install<AppLifecycle>(engine);
  install<ModelCache>(engine);
  provideModelWardrobe(engine);  // the people's looks and clips from their model files
  install<AvatarLibrary>(engine);
  install<BackKey>(engine);
  install<AutoplayOutcome>(engine);
}

}  // namespace kb
