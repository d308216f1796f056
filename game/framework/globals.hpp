#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "game/framework/session.hpp"
#include "game/framework/settings.hpp"

namespace game::lib_ads_v2 { class LibAds; }
namespace game::lib_ads_utils { class LibAdsUtils; }
namespace game::sounds { class Sounds; }
namespace game::console { class Console; }
namespace game::lib_notification { class LibNotification; }
namespace game::lib_gpgs { class LibGpgs; }
namespace game::tq_object_browser { class Browser; }
namespace game::utils { struct DevTools; }
namespace game::crosspromo { struct State; }
namespace game::lib_crosspromo_v2 { struct State; }
namespace game::lib_gdpr_notice { struct State; }
namespace plugins { class KestroLib; }

namespace game {

// A service the run owns. The deleter comes from the module that made it, so this header needs only the
// service's name and the framework never includes the modules above it.
template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;
template <typename T, typename... Args>
Owned<T> make_owned(Args&&... args) {
    return Owned<T>(new T(std::forward<Args>(args)...), [](T* p) { delete p; });
}
template <typename T>
Owned<T> no_service() { return Owned<T>(nullptr, [](T*) {}); }

// The patient being treated, drawn at the reception (or by the boat rescue).
struct Patient {
    int id = 1;                    // character 1..8
    int body_id = 1;
    std::optional<int> doctor_id;  // only when a doctor stands by
    bool operator==(const Patient&) const = default;
};

// What the hub keeps between visits during a run, in memory only; all unset at start.
struct RunRecords {
    bool app_reopened = false;
    nlohmann::json current_weather;     // null when unset
    // Reception visits since the last call; unset before the first visit.
    std::optional<int> last_call_before;
    // The reception's draws: the last patient's character id and the department bag (ids, drawn without
    // replacement); and its rate-dialog step, 0 before the first visit of the run and 1 after it.
    std::optional<int> last_patient_id;
    std::optional<std::vector<int>> diseases_to_select;
    std::optional<int> patient_cnt;
    // lib_interface: the name of the navigation button released last; nothing in the game reads it.
    std::string last_button_pressed;
    // utils: the reception allows the rate dialog from its second visit in a process on.
    bool showRateDialog = false;
    // parental_gate: the setting `parental_gate` as it stood when the gate was first asked.
    std::optional<bool> parental_gate_on;
};

// The developer tools' state and the debug-line sink.
struct DebugState {
    // utils: the developer tools' "Loading..." text while it is up; the back key then reaches no scene.
    engine::DisplayPtr loading_img;
    // utils: table files written in this run.
    int table_writes = 0;
    // utils: unhandled errors a debug build may still swallow; counts down past 0 and never resets.
    int error_countdown = 9;
    // Debug lines go to stdout; tests can also keep them.
    bool keep_log = false;
    std::vector<std::string> log;
};

// The game's process-wide objects, made by start-up; a test makes a fresh one.
struct Globals {
    explicit Globals(engine::Engine& e) : engine(e) {}
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
    ~Globals();

    engine::Engine& engine;

    // The settings record: built in code at start; a key that is not set is absent and the reader's default applies.
    settings::Settings kestro_settings;
    // The saved player record; no fields until start-up loads or makes it.
    session::Session session;
    // Set by start-up: the image suffix and the scene-change effects (ms).
    std::string suffix;
    std::string effect_next = "crossFade";
    std::string effect_back = "crossFade";
    int effect_time = 100;

    RunRecords run;

    // Services the run owns, each made by its module on start-up or first use; null until then.
    Owned<sounds::Sounds> sounds = no_service<sounds::Sounds>();
    Owned<console::Console> console = no_service<console::Console>();  // made by the first utils::handleErrors
    Owned<lib_ads_utils::LibAdsUtils> lib_ads_utils = no_service<lib_ads_utils::LibAdsUtils>();
    Owned<utils::DevTools> dev_tools = no_service<utils::DevTools>();
    Owned<lib_gpgs::LibGpgs> lib_gpgs = no_service<lib_gpgs::LibGpgs>();
    Owned<lib_notification::LibNotification> lib_notification = no_service<lib_notification::LibNotification>();
    // Shared because their owners hold them through a reference taken for each callback (a callback may drop
    // the service); the browser is also a display object on the stage.
    std::shared_ptr<lib_ads_v2::LibAds> lib_ads;
    std::shared_ptr<crosspromo::State> crosspromo;
    std::shared_ptr<lib_crosspromo_v2::State> lib_crosspromo_v2;
    std::shared_ptr<lib_gdpr_notice::State> lib_gdpr_notice;
    std::shared_ptr<tq_object_browser::Browser> tq_object_browser;
    // The maker's native library as the ad adapters set it ("lib_kestro_win" on windows, "kestroLib" by fyber
    // on itunes); null until one does. Owned by the engine's plug-in registry.
    plugins::KestroLib* kestroLib = nullptr;

    DebugState debug_state;
};

// The one accessor; null before start-up and after shutdown.
Globals& G();
bool has_globals();
// Makes the record for a run (start-up or a test) and drops the previous one.
Globals& make_globals(engine::Engine& e);
void drop_globals();

// The settings record; one with no key set before start-up and after shutdown.
const settings::Settings& setting();

// One debug line: "TAG (seconds): text", printed only when the setting `debug` is true.
void debug(const std::string& tag, const std::string& text);
// A line printed as it stands when `debug` is true (modules with their own line shapes).
void debug_raw(const std::string& line);
// A line printed in every build.
void print_line(const std::string& line);

}  // namespace game
