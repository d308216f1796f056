/*
 * Builds the sound catalogue and plays from it through the engine's audio. A name leads to its
 * catalogue entry, then to a resolved file, then to a handle kept in `sounds`, which is loaded the
 * first time the sound is played. The sound switch holds back new effects, while the music switch
 * pauses and resumes the music's channel; both toggles save the session. The constructor reads the
 * switches from the session, so the session has to be filled before start is called.
 */
#include "game/framework/sounds.hpp"

#include <string_view>
#include <utility>

#include "engine/core/engine.hpp"
#include "game/framework/globals.hpp"
#include "game/framework/osd.hpp"
#include "game/framework/utils.hpp"

namespace game::sounds {

namespace {

// Every catalogue name, in the catalogue's order; as a rule the file is named after the sound, at volume 1.
// The last, the bubble shooter's colour swap, is ours: without it the swap would be silent.
constexpr std::string_view kNames[] = {
    "board_whoosh", "board_checked", "get_star", "give_star", "star_other", "success_all", "star_receive",
    "bubble_speach", "popup", "shelve_slide", "on_desk", "well_done", "door_knock", "lift_open", "lift_close",
    "lift_up", "lift_down", "lift_ping", "au", "cry_boy", "cry_girl", "no", "blink_eye", "kid_scare", "amb_ambulants",
    "amb_reception", "amb_rain", "amb_stomach", "ambulance_sirene", "mri_switch", "mri_cart_move", "mri_scan",
    "mri_organ_touch", "mri_organ_position", "mri_organ_fall", "mri_green_scanner", "mri_organ_find",
    "mri_pills_open", "mri_pill_fly", "mri_swallow_pill", "brain_helmet_on", "brain_scan", "brain_puzzle_show",
    "brain_puzzle_go", "brain_puzzle_snap", "brain_puzzle_wrong", "brain_bandage_on", "trans_liquid",
    "trans_ball_bounce", "trans_wall_bounce", "plop_01", "plop_02", "plop_03", "plop_04", "plop_05", "plop_06",
    "bubble_01", "bubble_02", "bubble_03", "bubble_04", "stomach_scan_1", "stomach_scan_2", "stomach_vacum_start",
    "stomach_vacum_loop", "stomach_suck_1", "stomach_suck_2", "stomach_suck_3", "stomach_suck_4", "stomach_suck_5",
    "stomach_inject_bubblle_1", "stomach_inject_bubblle_2", "stomach_inject_bubblle_3", "stomach_inject_bubblle_4",
    "stomach_injection", "helicopter_start_anim", "helicopter_fly", "helicopter_end_anim", "helicopter_pass",
    "kid_jump", "kids_saved", "comp_voice_01", "comp_voice_02", "comp_voice_03", "fleas_jump_01", "fleas_jump_02",
    "fleas_jump_03", "fleas_jump_04", "fleas_jump_05", "fleas_jump_06", "fleas_jump_07", "fleas_jump_08",
    "fleas_jump_09", "fleas_jump_10", "fleas_jump_11", "fleas_smash_01", "fleas_smash_02", "fleas_smash_03",
    "fleas_smash_04", "fleas_smash_05", "fleas_smash_06", "fleas_smash_07", "heart_strap_on", "heart_rythm",
    "monster_smash_01", "monster_smash_02", "monster_smash_03", "monster_smash_04", "monster_smash_05",
    "monster_smash_06", "lung_pump_in", "lung_pump_out", "lung_laser_shoot", "lung_evil_smash", "lung_ventolin",
    "troat_wipe_01", "troat_wipe_02", "troat_wipe_03", "troat_bubble_shoot", "troat_bubble_bounce",
    "troat_bubble_glue", "troat_bubble_match", "boat_pass", "boat_drive", "boat_drive_slow", "boat_crash_01",
    "boat_crash_02", "boat_crash_03", "boat_crash_04", "inject_shoot_01", "inject_shoot_02", "inject_shoot_03",
    "inject_evil_smash", "inject_bonus", "success", "fleas_trans_evil", "fleas_transition", "heartbeat_norm",
    "heartbeat_fast", "heartbeat_slow_01", "heartbeat_fast_01", "heartbeat_small", "reanimation", "heart_red_shooter",
    "veselje_lift", "ice_cream_eat", "bubble_bath_01", "bubble_bath_02", "bubble_bath_03", "bubble_bath_04",
    "bubble_bath_05", "bubble_bath_06", "bubble_bath_07", "bubble_bath_08", "shampoo_on", "bub_color_change"
};

// Replaces the whole entry of a name, so the volume must be given even where only the file
// differs. `base` is the file's name without folder and suffix.
struct Exception {
    std::string_view name, base;
    double volume;
};
// The entries whose file or volume differ from the rule.
constexpr Exception kExceptions[] = {
    {"well_done", "all_well_done", 1},
    {"trans_ball_bounce", "trans_ball_bounce_01", 1},
    {"bubble_04", "bubble_03", 1},
    {"stomach_vacum_start", "stomach_vacum_start_1sec", 1},
    {"helicopter_end_anim", "helicopter_end_anim_01", 1},
    {"comp_voice_01", "comp_voice_02", 1},
    {"comp_voice_03", "comp_voice_02", 1},
    {"monster_smash_01", "plop_01", 1},
    {"monster_smash_02", "plop_02", 1},
    {"monster_smash_03", "plop_03", 1},
    {"monster_smash_04", "plop_04", 1},
    {"monster_smash_05", "plop_05", 1},
    {"monster_smash_06", "plop_06", 1},
    {"boat_crash_02", "boat_crash_01", 1},
    {"boat_crash_03", "boat_crash_01", 1},
    {"boat_crash_04", "boat_crash_01", 1},
    {"heartbeat_small", "heartbeat_smal", 1},
    {"inject_shoot_03", "inject_shoot_03", 0.5},
    {"bubble_bath_01", "bathroom_bubble_01", 0.7},
    {"bubble_bath_02", "bathroom_bubble_02", 0.7},
    {"bubble_bath_03", "bathroom_bubble_03", 0.7},
    {"bubble_bath_04", "bathroom_bubble_04", 0.7},
    {"bubble_bath_05", "bathroom_bubble_05", 0.7},
    {"bubble_bath_06", "bathroom_bubble_06", 0.7},
    {"bubble_bath_07", "bathroom_bubble_04", 0.7},
    {"bubble_bath_08", "bathroom_bubble_02", 0.7},
};

// The old music fades out in 1 second while the new takes 3 to reach its volume, so the two
// overlap on separate channels.
constexpr int kMusicFadeOutMs = 1000, kMusicFadeInMs = 3000, kSuccessDelayMs = 200;

}  // namespace

std::map<std::string, SoundDef> catalogue(const std::string& suffix) {
    std::map<std::string, SoundDef> out;
    for (std::string_view n : kNames) out[std::string(n)] = {"sounds/" + std::string(n) + suffix, 1};
    // Runs after the plain names because it overwrites them: with ".ogg", bubble_bath_07 is first
    // "sounds/bubble_bath_07.ogg" at 1 and ends as "sounds/bathroom_bubble_04.ogg" at 0.7.
    for (const Exception& e : kExceptions) out[std::string(e.name)] = {"sounds/" + std::string(e.base) + suffix, e.volume};
    return out;
}

Sounds::Sounds(engine::Engine& e) : engine_(e), owner_(e) {
    const std::string suffix = utils::get_sfx_suffix();
    sounds_def = catalogue(suffix);
    // A switch the session does not hold yet counts as on.
    sound_ = game::G().session.sound.value_or(true);
    music_ = game::G().session.music.value_or(true);
    auto& audio = engine_.audio();
    audio.reserve_channels(2);
    audio.set_master_volume(1);
    // A path that does not resolve is passed on as it stands, so these two loads are attempted
    // either way; load_sound gives up instead.
    auto path = [&](const std::string& rel) { return engine_.resources()->resolve(rel).value_or(rel); };
    sounds["button_sound"] = audio.load_sound(path("sounds/snd_generic" + suffix));
    sounds["bg_music"] = audio.load_stream(path("sounds/bg_music" + suffix));
}

// The engine may already be gone when the game's record goes, so nothing is asked of it here.
Sounds::~Sounds() = default;

// `sounds` gains an entry here only when the file resolved, and play_sound relies on that to tell
// a missing sound. A name outside the catalogue is dropped without a trace, while a file that
// cannot be found is noted in `unfound`.
void Sounds::load_sound(const std::string& name) {
    if (sounds.count(name)) return;
    auto def = sounds_def.find(name);
    if (def == sounds_def.end()) return;
    auto file = engine_.resources()->resolve(def->second.filename);
    if (!file) {
        unfound.insert(def->second.filename);
        return;
    }
    sounds[name] = engine_.audio().load_sound(*file);
}

std::optional<int> Sounds::play_sound(const std::string& name, std::optional<double> volume, int loops,
                                      std::optional<int> channel, const ExtraOptions& extra_options) {
    // Changes only once the audio accepts the play. A caller that names channel 1 gets 1 back even
    // with the effects off, so the result alone does not prove that anything sounds.
    std::optional<int> result = channel;
    if (!sound_) return result;
    // Nothing is stored for a name that fails to load, so every further play of it looks for the
    // file again.
    if (!sounds.count(name)) load_sound(name);
    auto loaded = sounds.find(name);
    if (loaded == sounds.end()) {
        if (game::setting().debug.value_or(false) && game::setting().debug_osd.value_or(false))
            osd::show({.text = "MISSING SOUND: " + name,
                       .size = 8,
                       .color = {1, 0, 0},
                       .x = 200,
                       .y = 180,
                       .fadeout_delay = 6000});
        return result;
    }
    // The caller's volume wins, then the catalogue's, then 1 for a sound without an entry, such as
    // button_sound. inject_shoot_03 played without a volume therefore gets 0.5.
    double vol = 1;
    if (volume) {
        vol = *volume;
    } else if (auto def = sounds_def.find(name); def != sounds_def.end()) {
        vol = def->second.volume;
    }
    auto& audio = engine_.audio();
    const int ch = channel ? *channel : audio.free_channel();
    // Catches both the 0 that free_channel gives when no channel is free and a caller's number
    // outside 1 to kChannelCount.
    if (ch <= 0 || ch > engine::kChannelCount) return result;
    // Volume is set on the channel rather than on the sound, so each play sets it anew before
    // starting.
    audio.set_volume(ch, vol);
    engine::PlayOptions po{.channel = ch, .loops = loops};
    if (extra_options.onComplete) po.on_complete = extra_options.onComplete;
    if (audio.play(loaded->second, std::move(po))) result = ch;
    return result;
}

// Plays the click loaded by the constructor and never goes through the catalogue.
std::optional<int> Sounds::buttonSound(double volume) {
    if (!sound_) return std::nullopt;
    auto& audio = engine_.audio();
    const int ch = audio.free_channel();
    if (ch == 0) return std::nullopt;
    auto click = sounds.find("button_sound");
    if (click == sounds.end()) return std::nullopt;
    audio.set_volume(ch, volume);
    if (!audio.play(click->second, {.channel = ch})) return std::nullopt;
    return ch;
}

std::optional<int> Sounds::bgMusic(const std::string& name, double volume) {
    auto loaded = sounds.find(name);
    auto& audio = engine_.audio();
    // Checked before the current music is touched: with no channel to spare, the old track simply
    // plays on.
    if (loaded == sounds.end() || audio.free_channel() == 0) return std::nullopt;
    if (channels.bgMusic) {
        if (audio.is_playing(*channels.bgMusic)) {
            audio.fade_out(*channels.bgMusic, kMusicFadeOutMs);
        } else {
            // A channel that is not playing has nothing audible to fade, so it is stopped at once.
            audio.stop(*channels.bgMusic);
        }
    }
    // Asked for again, because stopping the old track may have changed which channel is free.
    const int ch = audio.free_channel();
    audio.set_volume(ch, volume);
    audio.play(loaded->second, {.channel = ch, .loops = -1, .fade_in_ms = kMusicFadeInMs});
    channels.bgMusic = ch;
    // With the music switched off the track is still started and then paused, so that
    // toggleMusic(true) has a channel to resume.
    if (!music_) audio.pause(ch);
    return ch;
}

void Sounds::play_success() {
    // The delay belongs to owner_ because the callback uses `this`. The sound switch is tested
    // when the delay ends, so switching off within the 200 ms silences the sound.
    owner_.after(kSuccessDelayMs, [this] { play_sound("well_done"); });
}

bool Sounds::toggleSound(bool state) {
    // Set before the click, so switching on is confirmed by a click and switching off is silent.
    // Effects already playing are not stopped.
    sound_ = state;
    buttonSound();
    game::G().session.sound = sound_;
    utils::saveSession();
    return sound_;
}

bool Sounds::toggleMusic(bool state) {
    auto& audio = engine_.audio();
    if (state) {
        if (channels.bgMusic) audio.resume(*channels.bgMusic);
        music_ = true;
    } else {
        // Paused rather than stopped, so the channel keeps its track for a later resume.
        if (channels.bgMusic) audio.pause(*channels.bgMusic);
        music_ = false;
    }
    game::G().session.music = music_;
    utils::saveSession();
    return music_;
}

void Sounds::destroy() {
    channels = {};
    auto& audio = engine_.audio();
    // Stops every channel, since only the music's number is remembered, and does so before the
    // handles are released, so that none is released while it plays. Catalogue sounds load again
    // on their next play; the click and the music are loaded only by the constructor.
    for (int c = 1; c <= engine::kChannelCount; ++c) audio.stop(c);
    for (auto& [name, handle] : sounds) audio.release(handle);
    sounds.clear();
}

Sounds& start() {
    auto& g = game::G();
    // A second call replaces the service, so do not keep a reference from an earlier one.
    g.sounds = game::make_owned<Sounds>(g.engine);
    return *g.sounds;
}

void sfx(const std::string& name) {
    if (auto* s = game::G().sounds.get()) s->play_sound(name);
}

}  // namespace game::sounds
