#pragma once
#include <string>

// The title menu, the scene "menu": the splash with its ambient life (a doctor who steps in and waves, a
// boat, a seagull, the sea), the pulsing start button that opens the reception, the music toggle, the
// privacy button behind the parental gate, the cross-promotion bar and the version text.
namespace game::menu {

// What the ambient loop's roll from 1 to 100 starts.
enum class Ambient { Doctor, Boat, Seagull };
Ambient ambient_event(int roll);

// "v." + app_version + the store's initial, and " - " + the engine build in debug builds.
std::string version_text();

// Registers the scene "menu"; the cross-promotion view is chosen here, by the setting `crosspromo_version`.
void register_scene();

}  // namespace game::menu
