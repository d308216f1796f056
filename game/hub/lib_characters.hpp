#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"
#include "game/framework/lib_object.hpp"

// The patients and doctors: the character table, the character rig with its faces and props, and the
// open mouth with its teeth.
namespace game::lib_characters {

// ---- the character table
// Positions, offsets and sizes in content units, angles in degrees. Image names are files of the
// character's folder "images/characters/char_<id>/" unless said otherwise.

// A picture placed from a reference point of its owner (a face from its head's centre, a head from the
// body's top centre).
struct Picture {
    std::string image;
    double width = 0, height = 0;
    double offset_x = 0, offset_y = 0;
};

// The closed-mouth head: where its bottom centre sits from the body's top centre, and the head-shake
// pivot from that bottom centre.
struct Head {
    std::string image;
    double width = 0, height = 0;
    double offset_x = 0, offset_y = 0;
    double shake_offset_x = 0, shake_offset_y = 0;
};

struct Place {
    double offset_x = 0, offset_y = 0;
};

// A pupil on the open-mouth eyes: `size` is its follow distance and the radius of its hidden white;
// the offsets are from the centre of eyes_2, (center_x, center_y) its rest point inside its eye.
struct Eyeball {
    std::string image;
    double width = 0, height = 0;
    double size = 20;
    double offset_x = 0, offset_y = 0;
    double center_x = 0, center_y = 0;
};

// An arm pinned at `ref` (a named reference point; empty: top-right for the left arm, top-left for the
// right one), placed from the body's top centre, in the layer `group`.
struct Arm {
    std::string image;
    double width = 0, height = 0;
    double offset_x = 0, offset_y = 0;
    std::string ref;
    std::string group = "front";
    double shake_angle = 10;  // swing of the wave
    double shake_offset_x = 0, shake_offset_y = 0;  // wave pivot from the pinned point
};

struct Body {
    std::vector<std::string> image;  // body_id picks one, from 1
    double width = 0, height = 0;
};

struct Dialog {
    double x = 0, y = 0;  // the reception's speech bubble, its top-left corner on screen
};

struct Photo {
    std::string image;  // a file of "images/interface/icons/"
    double width = 0, height = 0;
};

// The reception: a patient lies on the bed whose bottom-left corner is (bed_x, bed_y), its head's centre
// at the laying offsets from that corner; a doctor stands at (x, y) beside it.
struct ReceptionRoom {
    std::optional<double> bed_x, bed_y;
    std::optional<double> laying_scale, laying_offset_x, laying_offset_y, laying_rotation;
    std::optional<double> x, y;
    std::optional<double> scale;
};

struct Rooms {
    ReceptionRoom reception;
};

struct CharacterRecord {
    std::string sex;  // "boy" or "girl"; patients only
    double scale = 0.5;
    Rooms rooms;
    Body body;
    std::string hair_color;  // the lice stages' hair image set; patients only
    Head head_1;
    Picture eyes_1, eyes_1_closed;
    std::optional<Picture> mouth_1, mouth_1_smile, mouth_1_sad, mouth_1_semisad;
    std::optional<Picture> head_2;  // the open-mouth head; a record without one never opens its mouth
    std::optional<Picture> eyes_2, eyes_2_closed;
    std::optional<Place> mouth_2;  // the mouth rig and the open smile, from the open-mouth head's centre
    std::optional<Eyeball> eyeball_left, eyeball_right;
    std::optional<Arm> arm_left, arm_right;
    std::optional<Place> infusion;  // the needle mark, from the right arm's pinned corner
    std::optional<Picture> bandage;  // a file of "images/2_brain/3_step/", from the closed head's centre
    Dialog dialog;
    std::optional<Photo> photo;
};

void to_json(nlohmann::json& j, const CharacterRecord& r);

// The record of an id (1 to 8 patients, 9 and 10 doctors); null for an id the table lacks.
const CharacterRecord* get_patient_data(int id);

// ---- the mouth rig

// One tooth: layers back and front, the item `healthy` in back.
class Tooth : public lib_object::BaseObject {
public:
    int id = 0;
    std::string type = "healthy";
    double start_x = 0, start_y = 0;
    // "black" hides the healthy image (a gap), anything else shows it.
    void set_type(const std::string& type = "healthy");

private:
    friend std::shared_ptr<Tooth> new_tooth(int number);
    explicit Tooth(engine::Engine& e) : BaseObject(e) {}
};

// Tooth 1 to 16 from its row; null for another number.
std::shared_ptr<Tooth> new_tooth(int number);

// The wide-open mouth: throat, gums, a masked group for things growing inside, sixteen teeth and lips.
class Mouth : public lib_object::BaseObject {
public:
    std::map<std::string, std::shared_ptr<Tooth>> teeth;  // "tooth_1" ... "tooth_16"
    std::vector<engine::DisplayPtr> dirt;  // images the rig owns, each perhaps with a running "transition"

    // A key that no tooth has changes nothing.
    void set_tooth(const std::string& key, const std::string& type);
    void set_teeth(const std::string& type = "healthy");

private:
    friend std::shared_ptr<Mouth> new_mouth();
    explicit Mouth(engine::Engine& e) : BaseObject(e) {}
};

std::shared_ptr<Mouth> new_mouth();

// ---- the character rig

struct CharacterOptions {
    std::optional<int> id;       // required
    std::optional<int> body_id;  // absent, or one the record lacks: body 1
    bool controls = false;       // the debug panel
};

// A speech bubble that a touch on the character shows again.
struct DialogReference {
    std::function<bool()> isVisible;
    std::function<void(bool)> show;
};

// A patient or doctor. Its origin is the feet (the body's bottom centre): a caller sets x and y to where
// the feet stand, and it scales and rotates about that point. `data` holds the record as JSON; record()
// is the same record, typed.
class Character : public lib_object::BaseObject {
public:
    int id = 0;
    int body_id = 1;
    std::optional<DialogReference> dialog_reference;
    bool laying_down = false;
    bool was_blinking = false;
    int64_t eyes_touch_time = 0;  // engine ms

    const CharacterRecord& record() const { return *record_; }

    // No head_2: nothing. True shows the open-mouth head, with the open smile for "smile".
    void open_mouth(bool open, const std::string& kind = "");
    // Both pupils follow the target every frame; null sends them back to rest in 100 ms.
    void look_at(const engine::DisplayPtr& target);
    // "smile", "sad", "semisad" or any other word (the normal mouth), on the closed-mouth head.
    void mouth_expression(const std::string& word);
    // Absent or false shuts the eyes; only an explicit false plays "blink_eye".
    void open_eyes(std::optional<bool> open = std::nullopt);
    void blink_eyes(int time = 200, std::function<void()> callback = {});  // ms
    // True starts random blinking every min to max ms; anything else stops it, and an explicit false
    // also keeps eyes shut at that moment shut.
    void start_blinking(std::optional<bool> on, int min = 4000, int max = 6000);
    void tremble(bool on, int time = 20);  // quiver of the shut eyes, ms a step
    void set_pos(std::optional<double> x, std::optional<double> y);
    void add_head_bandage();
    void add_needle_mark();
    void add_backpack();
    void add_hand_bandage(const std::string& color);
    void lay(bool lying = false);
    // The first call sets the wave up; later calls reuse it, loop count included.
    void wave(std::optional<int> loops = std::nullopt);
    void start_waving(bool on, int min = 6000, int max = 8000);
    // The first call sets the shake up; later calls replace only the callback.
    void shake_head(std::optional<int> loops = std::nullopt, std::function<void()> callback = {}, bool silent = false);
    // False lets the character take touches; true lets them pass to what lies behind.
    void mute(bool flag = true);
    void cry(bool on, bool clear = false);
    void destroy_particles();
    void init_particles();

private:
    friend std::shared_ptr<Character> new_character(const CharacterOptions& options);
    explicit Character(engine::Engine& e) : BaseObject(e) {}

    engine::DisplayPtr item(const std::string& name) const;
    std::shared_ptr<engine::Group> group(const std::string& name) const;
    std::shared_ptr<engine::Group> layer(const std::string& name) const;
    engine::DisplayPtr add_picture(const std::string& name, const Picture& p, const std::shared_ptr<engine::Group>& into);
    void build_open_head();
    void build_debug_panel();
    bool on_eyes_touch(engine::TouchEvent& ev);
    void after(const std::string& timer, int ms, std::function<void(Character&)> fn);

    const CharacterRecord* record_ = nullptr;
    std::string folder_;
    uint64_t touch_listener_ = 0;
};

// Null without an id, or for an id the table lacks.
std::shared_ptr<Character> new_character(const CharacterOptions& options);

}  // namespace game::lib_characters
