/*
 * Holds the fixed description of ten game characters, their pictures, sizes and positions, and
 * turns such a record into JSON. A caller gets a read-only pointer to a record by its number and
 * may hand the record to the JSON library, which finds the to_json functions by the type of its
 * argument. The record's function calls on those of its parts, so the result is a nested object.
 * Parts that a character lacks are left out of the JSON instead of being written as null, and
 * readers of it have to test for their keys.
 */
#include "game/hub/lib_characters.hpp"

namespace game::lib_characters {

namespace {

// The character table. Entries 1 to 8 are the patients, 9 and 10 the doctors.
const std::map<int, CharacterRecord>& table() {
    // Built at the first call, once, and constant from then on. Designated initializers have to
    // follow the order in which the struct declares its fields, and a field left out keeps its
    // default. Within a record, the open and closed eyes share the same numbers, as do the mouth
    // variants, so swapping pictures does not shift the face; change them together. The bandage
    // picture goes with hair_color: b brown, y blond, k black, r red. Patients have two to four
    // body pictures and doctors one, so take the count from the list.
    static const std::map<int, CharacterRecord> records = {
    {1,
     {.sex = "boy",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.38, .laying_offset_x = 85,
                              .laying_offset_y = -143, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c1_body_1.png", "c1_body_2.png", "c1_body_3.png"}, 165, 241},
      .hair_color = "b",
      .head_1 = {"c1_head_11.png", 272, 292, -10, 32, 5, -20},
      .eyes_1 = {"c1_eyes_11.png", 143, 118, 8, 0},
      .eyes_1_closed = {"c1_eyes_12.png", 143, 118, 8, 0},
      .mouth_1 = Picture{"c1_mouth_11.png", 107, 33, 10, 80},
      .mouth_1_smile = Picture{"c1_mouth_12.png", 107, 33, 10, 80},
      .mouth_1_sad = Picture{"c1_mouth_13.png", 107, 33, 10, 80},
      .mouth_1_semisad = Picture{"c1_mouth_14.png", 107, 33, 10, 80},
      .head_2 = Picture{"c1_head_21.png", 275, 312, -14, 27},
      .eyes_2 = Picture{"c1_eyes_21.png", 144, 98, 4, -25},
      .eyes_2_closed = Picture{"c1_eyes_22.png", 144, 98, 4, -25},
      .mouth_2 = Place{9, 74},
      .eyeball_left = Eyeball{"c1_eyeball_left.png", 16, 22, 20, -29, 10, 3, 13},
      .eyeball_right = Eyeball{"c1_eyeball_right.png", 16, 22, 20, 36, 10, 0, 13},
      .arm_left = Arm{.image = "c1_arm_left.png", .width = 45, .height = 99, .offset_x = -40, .offset_y = 56},
      .arm_right = Arm{.image = "c1_arm_right.png", .width = 43, .height = 98, .offset_x = 34, .offset_y = 54},
      .infusion = Place{16, 18},
      .bandage = Picture{"bandage_boy_brown_hair.png", 375, 122, 0, -60},
      .dialog = {165, 80},
      .photo = Photo{"board-photo_c1.png", 73, 73}}},
    {2,
     {.sex = "girl",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.38, .laying_offset_x = 85,
                              .laying_offset_y = -145, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c2_body_1.png", "c2_body_2.png", "c2_body_3.png", "c2_body_4.png"}, 163, 245},
      .hair_color = "y",
      .head_1 = {"c2_head_11.png", 288, 300, -8, 30, 4, -22},
      .eyes_1 = {"c2_eyes_11.png", 146, 112, 6, 4},
      .eyes_1_closed = {"c2_eyes_12.png", 146, 112, 6, 4},
      .mouth_1 = Picture{"c2_mouth_11.png", 104, 32, 8, 84},
      .mouth_1_smile = Picture{"c2_mouth_12.png", 104, 32, 8, 84},
      .mouth_1_sad = Picture{"c2_mouth_13.png", 104, 32, 8, 84},
      .mouth_1_semisad = Picture{"c2_mouth_14.png", 104, 32, 8, 84},
      .head_2 = Picture{"c2_head_21.png", 290, 318, -12, 26},
      .eyes_2 = Picture{"c2_eyes_21.png", 146, 96, 4, -22},
      .eyes_2_closed = Picture{"c2_eyes_22.png", 146, 96, 4, -22},
      .mouth_2 = Place{8, 78},
      .eyeball_left = Eyeball{"c2_eyeball_left.png", 16, 22, 20, -30, 10, 3, 13},
      .eyeball_right = Eyeball{"c2_eyeball_right.png", 16, 22, 20, 35, 10, 0, 13},
      .arm_left = Arm{.image = "c2_arm_left.png", .width = 44, .height = 102, .offset_x = -40, .offset_y = 58},
      .arm_right = Arm{.image = "c2_arm_right.png", .width = 44, .height = 100, .offset_x = 35, .offset_y = 56},
      .infusion = Place{16, 20},
      .bandage = Picture{"bandage_girl_blond_hair.png", 380, 124, 0, -62},
      .dialog = {168, 78},
      .photo = Photo{"board-photo_c2.png", 73, 73}}},
    {3,
     {.sex = "boy",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.37, .laying_offset_x = 84,
                              .laying_offset_y = -140, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c3_body_1.png", "c3_body_2.png", "c3_body_3.png"}, 170, 236},
      .hair_color = "k",
      .head_1 = {"c3_head_11.png", 268, 286, -6, 34, 5, -18},
      .eyes_1 = {"c3_eyes_11.png", 140, 114, 6, -2},
      .eyes_1_closed = {"c3_eyes_12.png", 140, 114, 6, -2},
      .mouth_1 = Picture{"c3_mouth_11.png", 100, 31, 8, 78},
      .mouth_1_smile = Picture{"c3_mouth_12.png", 100, 31, 8, 78},
      .mouth_1_sad = Picture{"c3_mouth_13.png", 100, 31, 8, 78},
      .mouth_1_semisad = Picture{"c3_mouth_14.png", 100, 31, 8, 78},
      .head_2 = Picture{"c3_head_21.png", 270, 306, -10, 29},
      .eyes_2 = Picture{"c3_eyes_21.png", 142, 96, 3, -26},
      .eyes_2_closed = Picture{"c3_eyes_22.png", 142, 96, 3, -26},
      .mouth_2 = Place{7, 72},
      .eyeball_left = Eyeball{"c3_eyeball_left.png", 16, 22, 20, -28, 9, 3, 12},
      .eyeball_right = Eyeball{"c3_eyeball_right.png", 16, 22, 20, 35, 9, 0, 12},
      .arm_left = Arm{.image = "c3_arm_left.png", .width = 46, .height = 97, .offset_x = -42, .offset_y = 54},
      .arm_right = Arm{.image = "c3_arm_right.png", .width = 44, .height = 96, .offset_x = 36, .offset_y = 52},
      .infusion = Place{16, 18},
      .bandage = Picture{"bandage_boy_black_hair.png", 370, 120, 0, -58},
      .dialog = {162, 84},
      .photo = Photo{"board-photo_c3.png", 73, 73}}},
    {4,
     {.sex = "girl",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.38, .laying_offset_x = 86,
                              .laying_offset_y = -146, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c4_body_1.png", "c4_body_2.png"}, 160, 248},
      .hair_color = "r",
      .head_1 = {"c4_head_11.png", 286, 304, -12, 30, 6, -22},
      .eyes_1 = {"c4_eyes_11.png", 144, 116, 8, 2},
      .eyes_1_closed = {"c4_eyes_12.png", 144, 116, 8, 2},
      .mouth_1 = Picture{"c4_mouth_11.png", 102, 32, 10, 86},
      .mouth_1_smile = Picture{"c4_mouth_12.png", 102, 32, 10, 86},
      .mouth_1_sad = Picture{"c4_mouth_13.png", 102, 32, 10, 86},
      .mouth_1_semisad = Picture{"c4_mouth_14.png", 102, 32, 10, 86},
      .head_2 = Picture{"c4_head_21.png", 288, 320, -15, 25},
      .eyes_2 = Picture{"c4_eyes_21.png", 144, 98, 5, -22},
      .eyes_2_closed = Picture{"c4_eyes_22.png", 144, 98, 5, -22},
      .mouth_2 = Place{9, 80},
      .eyeball_left = Eyeball{"c4_eyeball_left.png", 16, 22, 20, -29, 11, 3, 13},
      .eyeball_right = Eyeball{"c4_eyeball_right.png", 16, 22, 20, 36, 11, 0, 13},
      .arm_left = Arm{.image = "c4_arm_left.png", .width = 43, .height = 104, .offset_x = -39, .offset_y = 58},
      .arm_right = Arm{.image = "c4_arm_right.png", .width = 42, .height = 102, .offset_x = 34, .offset_y = 57},
      .infusion = Place{15, 20},
      .bandage = Picture{"bandage_girl_red_hair.png", 384, 126, 0, -64},
      .dialog = {170, 76},
      .photo = Photo{"board-photo_c4.png", 73, 73}}},
    {5,
     {.sex = "boy",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.38, .laying_offset_x = 85,
                              .laying_offset_y = -142, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c5_body_1.png", "c5_body_2.png", "c5_body_3.png"}, 168, 238},
      .hair_color = "b",
      .head_1 = {"c5_head_11.png", 270, 288, -9, 33, 5, -19},
      .eyes_1 = {"c5_eyes_11.png", 142, 116, 7, 0},
      .eyes_1_closed = {"c5_eyes_12.png", 142, 116, 7, 0},
      .mouth_1 = Picture{"c5_mouth_11.png", 106, 33, 9, 79},
      .mouth_1_smile = Picture{"c5_mouth_12.png", 106, 33, 9, 79},
      .mouth_1_sad = Picture{"c5_mouth_13.png", 106, 33, 9, 79},
      .mouth_1_semisad = Picture{"c5_mouth_14.png", 106, 33, 9, 79},
      .head_2 = Picture{"c5_head_21.png", 273, 309, -13, 28},
      .eyes_2 = Picture{"c5_eyes_21.png", 143, 97, 4, -25},
      .eyes_2_closed = Picture{"c5_eyes_22.png", 143, 97, 4, -25},
      .mouth_2 = Place{8, 73},
      .eyeball_left = Eyeball{"c5_eyeball_left.png", 16, 22, 20, -29, 10, 3, 13},
      .eyeball_right = Eyeball{"c5_eyeball_right.png", 16, 22, 20, 36, 10, 0, 13},
      .arm_left = Arm{.image = "c5_arm_left.png", .width = 45, .height = 98, .offset_x = -41, .offset_y = 55},
      .arm_right = Arm{.image = "c5_arm_right.png", .width = 43, .height = 97, .offset_x = 35, .offset_y = 53},
      .infusion = Place{16, 18},
      .bandage = Picture{"bandage_boy_brown_hair.png", 372, 121, 0, -59},
      .dialog = {164, 82},
      .photo = Photo{"board-photo_c5.png", 73, 73}}},
    {6,
     {.sex = "girl",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.38, .laying_offset_x = 86,
                              .laying_offset_y = -147, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c6_body_1.png", "c6_body_2.png", "c6_body_3.png"}, 162, 250},
      .hair_color = "y",
      .head_1 = {"c6_head_11.png", 290, 306, -10, 29, 4, -23},
      .eyes_1 = {"c6_eyes_11.png", 146, 114, 7, 3},
      .eyes_1_closed = {"c6_eyes_12.png", 146, 114, 7, 3},
      .mouth_1 = Picture{"c6_mouth_11.png", 103, 32, 9, 85},
      .mouth_1_smile = Picture{"c6_mouth_12.png", 103, 32, 9, 85},
      .mouth_1_sad = Picture{"c6_mouth_13.png", 103, 32, 9, 85},
      .mouth_1_semisad = Picture{"c6_mouth_14.png", 103, 32, 9, 85},
      .head_2 = Picture{"c6_head_21.png", 292, 322, -13, 24},
      .eyes_2 = Picture{"c6_eyes_21.png", 146, 97, 4, -21},
      .eyes_2_closed = Picture{"c6_eyes_22.png", 146, 97, 4, -21},
      .mouth_2 = Place{8, 79},
      .eyeball_left = Eyeball{"c6_eyeball_left.png", 16, 22, 20, -30, 10, 3, 13},
      .eyeball_right = Eyeball{"c6_eyeball_right.png", 16, 22, 20, 35, 10, 0, 13},
      .arm_left = Arm{.image = "c6_arm_left.png", .width = 44, .height = 105, .offset_x = -40, .offset_y = 60},
      .arm_right = Arm{.image = "c6_arm_right.png", .width = 43, .height = 103, .offset_x = 35, .offset_y = 58},
      .infusion = Place{16, 21},
      .bandage = Picture{"bandage_girl_blond_hair.png", 386, 126, 0, -63},
      .dialog = {169, 74},
      .photo = Photo{"board-photo_c6.png", 73, 73}}},
    {7,
     {.sex = "boy",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.37, .laying_offset_x = 84,
                              .laying_offset_y = -138, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c7_body_1.png", "c7_body_2.png"}, 172, 230},
      .hair_color = "k",
      .head_1 = {"c7_head_11.png", 266, 284, -7, 35, 5, -17},
      .eyes_1 = {"c7_eyes_11.png", 140, 112, 6, -3},
      .eyes_1_closed = {"c7_eyes_12.png", 140, 112, 6, -3},
      .mouth_1 = Picture{"c7_mouth_11.png", 100, 30, 8, 77},
      .mouth_1_smile = Picture{"c7_mouth_12.png", 100, 30, 8, 77},
      .mouth_1_sad = Picture{"c7_mouth_13.png", 100, 30, 8, 77},
      .mouth_1_semisad = Picture{"c7_mouth_14.png", 100, 30, 8, 77},
      .head_2 = Picture{"c7_head_21.png", 268, 304, -11, 30},
      .eyes_2 = Picture{"c7_eyes_21.png", 141, 95, 3, -27},
      .eyes_2_closed = Picture{"c7_eyes_22.png", 141, 95, 3, -27},
      .mouth_2 = Place{7, 71},
      .eyeball_left = Eyeball{"c7_eyeball_left.png", 16, 22, 20, -28, 9, 3, 12},
      .eyeball_right = Eyeball{"c7_eyeball_right.png", 16, 22, 20, 35, 9, 0, 12},
      .arm_left = Arm{.image = "c7_arm_left.png", .width = 47, .height = 95, .offset_x = -43, .offset_y = 52},
      .arm_right = Arm{.image = "c7_arm_right.png", .width = 45, .height = 94, .offset_x = 37, .offset_y = 51},
      .infusion = Place{16, 17},
      .bandage = Picture{"bandage_boy_black_hair.png", 368, 118, 0, -57},
      .dialog = {160, 86},
      .photo = Photo{"board-photo_c7.png", 73, 73}}},
    {8,
     {.sex = "girl",
      .scale = 0.5,
      .rooms = {.reception = {.bed_x = 30, .bed_y = 360, .laying_scale = 0.38, .laying_offset_x = 85,
                              .laying_offset_y = -144, .laying_rotation = 70, .scale = 0.5}},
      .body = {{"c8_body_1.png", "c8_body_2.png", "c8_body_3.png", "c8_body_4.png"}, 164, 244},
      .hair_color = "r",
      .head_1 = {"c8_head_11.png", 284, 298, -11, 31, 5, -21},
      .eyes_1 = {"c8_eyes_11.png", 144, 114, 8, 1},
      .eyes_1_closed = {"c8_eyes_12.png", 144, 114, 8, 1},
      .mouth_1 = Picture{"c8_mouth_11.png", 104, 32, 10, 83},
      .mouth_1_smile = Picture{"c8_mouth_12.png", 104, 32, 10, 83},
      .mouth_1_sad = Picture{"c8_mouth_13.png", 104, 32, 10, 83},
      .mouth_1_semisad = Picture{"c8_mouth_14.png", 104, 32, 10, 83},
      .head_2 = Picture{"c8_head_21.png", 286, 316, -14, 26},
      .eyes_2 = Picture{"c8_eyes_21.png", 145, 97, 4, -23},
      .eyes_2_closed = Picture{"c8_eyes_22.png", 145, 97, 4, -23},
      .mouth_2 = Place{9, 77},
      .eyeball_left = Eyeball{"c8_eyeball_left.png", 16, 22, 20, -29, 10, 3, 13},
      .eyeball_right = Eyeball{"c8_eyeball_right.png", 16, 22, 20, 36, 10, 0, 13},
      .arm_left = Arm{.image = "c8_arm_left.png", .width = 44, .height = 101, .offset_x = -40, .offset_y = 57},
      .arm_right = Arm{.image = "c8_arm_right.png", .width = 43, .height = 99, .offset_x = 34, .offset_y = 55},
      .infusion = Place{16, 19},
      .bandage = Picture{"bandage_girl_red_hair.png", 378, 123, 0, -61},
      .dialog = {167, 79},
      .photo = Photo{"board-photo_c8.png", 73, 73}}},
    {9,
     {.scale = 0.5,
      .rooms = {.reception = {.x = 255, .y = 372, .scale = 0.45}},
      .body = {{"c9_body_1.png"}, 180, 330},
      .head_1 = {"c9_head_11.png", 250, 270, -6, 36, 4, -18},
      .eyes_1 = {"c9_eyes_11.png", 130, 100, 6, -2},
      .eyes_1_closed = {"c9_eyes_12.png", 130, 100, 6, -2},
      .mouth_1 = Picture{"c9_mouth_11.png", 90, 30, 6, 70},
      .mouth_1_smile = Picture{"c9_mouth_12.png", 90, 30, 6, 70},
      .arm_left = Arm{.image = "c9_arm_left.png", .width = 50, .height = 150, .offset_x = -44, .offset_y = 60},
      .arm_right = Arm{.image = "c9_arm_right.png", .width = 50, .height = 150, .offset_x = 42, .offset_y = 60},
      .dialog = {40, 90}}},
    {10,
     {.scale = 0.5,
      .rooms = {.reception = {.x = 252, .y = 370, .scale = 0.45}},
      .body = {{"c10_body_1.png"}, 172, 322},
      .head_1 = {"c10_head_11.png", 262, 282, -8, 34, 5, -20},
      .eyes_1 = {"c10_eyes_11.png", 134, 104, 6, 0},
      .eyes_1_closed = {"c10_eyes_12.png", 134, 104, 6, 0},
      .mouth_1 = Picture{"c10_mouth_11.png", 88, 30, 7, 72},
      .mouth_1_smile = Picture{"c10_mouth_12.png", 88, 30, 7, 72},
      .arm_left = Arm{.image = "c10_arm_left.png", .width = 48, .height = 146, .offset_x = -42, .offset_y = 58},
      .arm_right = Arm{.image = "c10_arm_right.png", .width = 48, .height = 146, .offset_x = 40, .offset_y = 58},
      .dialog = {44, 86}}},
    };
    // The map lives until the program ends and is not altered, so references and pointers to its
    // records stay valid after the call.
    return records;
}

}  // namespace

// Looks up patients and doctors alike, despite the name. Numbers outside 1 to 10, such as 0 or 11,
// give nullptr, so the caller has to check before use. The record belongs to the table and must
// not be deleted.
const CharacterRecord* get_patient_data(int id) {
    // Uses find because operator[] would insert missing numbers and is not available on a constant
    // map.
    auto it = table().find(id);
    return it == table().end() ? nullptr : &it->second;
}

// ---- the record as JSON

namespace {
// Writes an optional part under its key, or nothing at all if it is unset. T is deduced from the
// optional, so a plain field passed here does not compile; such fields belong in the initializer
// list of their to_json.
template <typename T>
void put(nlohmann::json& j, const char* key, const std::optional<T>& v) {
    // The assignment converts the value through the to_json of its type, so a Picture becomes an
    // object and a double a number. On a null j, operator[] first turns it into an object; on an
    // array or a string it throws.
    if (v) j[key] = *v;
}
// Counterpart of put for strings, where empty stands for unset. An intentionally empty text
// therefore cannot be told from a missing one in the JSON.
void put_text(nlohmann::json& j, const char* key, const std::string& v) {
    if (!v.empty()) j[key] = v;
}
}  // namespace

// Serves every part that is a plain picture: eyes, mouths, the second head and the bandage.
// Changing a key here changes all of them.
void to_json(nlohmann::json& j, const Picture& p) {
    // The library makes an object of a braced list when each element is a pair that starts with a
    // string. An element of another shape would turn the whole into an array.
    j = {{"image", p.image}, {"width", p.width}, {"height", p.height}, {"offset_x", p.offset_x}, {"offset_y", p.offset_y}};
}
// Like a picture, with two further offsets for shaking. Only head_1 has this form; head_2 is
// written as a Picture and so has no shake keys.
void to_json(nlohmann::json& j, const Head& h) {
    j = {{"image", h.image},         {"width", h.width},
         {"height", h.height},       {"offset_x", h.offset_x},
         {"offset_y", h.offset_y},   {"shake_offset_x", h.shake_offset_x},
         {"shake_offset_y", h.shake_offset_y}};
}
// A position without a picture, used for mouth_2 and infusion. Whoever draws those has to get the
// image from elsewhere than this record.
void to_json(nlohmann::json& j, const Place& p) { j = {{"offset_x", p.offset_x}, {"offset_y", p.offset_y}}; }
// All eight keys are written whenever the eyeball exists; its absence as a whole is handled by put
// in the record's function.
void to_json(nlohmann::json& j, const Eyeball& e) {
    j = {{"image", e.image},       {"width", e.width},       {"height", e.height},     {"size", e.size},
         {"offset_x", e.offset_x}, {"offset_y", e.offset_y}, {"center_x", e.center_x}, {"center_y", e.center_y}};
}
// The group and shake values are written even though no table entry sets them, so they show the
// defaults of the struct. For the left arm of character 1 the table gives width 45, height 99 and
// offsets -40 and 56.
void to_json(nlohmann::json& j, const Arm& a) {
    j = {{"image", a.image},
         {"width", a.width},
         {"height", a.height},
         {"offset_x", a.offset_x},
         {"offset_y", a.offset_y},
         {"group", a.group},
         {"shake_angle", a.shake_angle},
         {"shake_offset_x", a.shake_offset_x},
         {"shake_offset_y", a.shake_offset_y}};
    // Has to follow the assignment above, which replaces the whole of j and would drop a key added
    // earlier. An empty ref leaves the key out.
    put_text(j, "ref", a.ref);
}
// The image here is a list, so the key gives a JSON array and not a single string as in Picture.
// For character 4 it begins with "c4_body_1.png" and "c4_body_2.png".
void to_json(nlohmann::json& j, const Body& b) { j = {{"image", b.image}, {"width", b.width}, {"height", b.height}}; }
// Both coordinates are always written, since each record has a dialog position.
void to_json(nlohmann::json& j, const Dialog& d) { j = {{"x", d.x}, {"y", d.y}}; }
// Has no offsets, unlike Picture. Only the patients have a photo, so this runs for records 1 to 8.
void to_json(nlohmann::json& j, const Photo& p) { j = {{"image", p.image}, {"width", p.width}, {"height", p.height}}; }
// The fields are all optional because the room is used in two ways. A patient's entry has the bed
// and laying values, a doctor's has a standing position in x and y, and both have a scale.
// Character 9 gives x 255, y 372 and scale 0.45 and nothing else; character 1 gives seven keys,
// without x and y.
void to_json(nlohmann::json& j, const ReceptionRoom& r) {
    // Starts from an empty object, so a room with nothing set becomes {} and not null, and
    // whatever j held before is gone.
    j = nlohmann::json::object();
    put(j, "bed_x", r.bed_x);
    put(j, "bed_y", r.bed_y);
    put(j, "laying_scale", r.laying_scale);
    // Offsets may be negative or zero and are still written, because put tests whether a value is
    // present and not what it is. Character 1 has -143 for the vertical one.
    put(j, "laying_offset_x", r.laying_offset_x);
    put(j, "laying_offset_y", r.laying_offset_y);
    put(j, "laying_rotation", r.laying_rotation);
    put(j, "x", r.x);
    put(j, "y", r.y);
    // Separate from the record's own scale: a doctor has 0.5 there and 0.45 here, while a patient
    // has 0.5 in both.
    put(j, "scale", r.scale);
}

// Writes seven parts unconditionally and the others only if set. Character 1 has them all and
// gives 24 keys. Character 9 gives 11: the seven, two mouths and two arms, as its sex and hair
// colour are not set. A new field in the record stays out of the JSON until it is added here.
void to_json(nlohmann::json& j, const CharacterRecord& r) {
    // The doubled braces around "reception" make rooms an object with one member; with a single
    // pair of braces it would become an array of a string and an object. This assignment replaces
    // j, so it has to come before the put calls. Their order among themselves does not matter,
    // since nlohmann::json keeps object keys sorted.
    j = {{"scale", r.scale},   {"rooms", {{"reception", r.rooms.reception}}},
         {"body", r.body},     {"head_1", r.head_1},
         {"eyes_1", r.eyes_1}, {"eyes_1_closed", r.eyes_1_closed},
         {"dialog", r.dialog}};
    // Set for patients only, so a missing key is normal for a doctor.
    put_text(j, "sex", r.sex);
    put_text(j, "hair_color", r.hair_color);
    // The neutral mouth and the smile are present in all ten records, though the type allows them
    // to be missing.
    put(j, "mouth_1", r.mouth_1);
    put(j, "mouth_1_smile", r.mouth_1_smile);
    // The two sad mouths exist for patients only; code that changes a doctor's expression must
    // cope without these keys.
    put(j, "mouth_1_sad", r.mouth_1_sad);
    put(j, "mouth_1_semisad", r.mouth_1_semisad);
    // From here to the eyeballs come the parts of the second face, which the doctors lack
    // altogether.
    put(j, "head_2", r.head_2);
    put(j, "eyes_2", r.eyes_2);
    put(j, "eyes_2_closed", r.eyes_2_closed);
    // A Place, so this key holds offsets only, while mouth_1 also names an image and its size.
    put(j, "mouth_2", r.mouth_2);
    put(j, "eyeball_left", r.eyeball_left);
    put(j, "eyeball_right", r.eyeball_right);
    // Both arms are set in all ten records, with a picture and offsets for each side.
    put(j, "arm_left", r.arm_left);
    put(j, "arm_right", r.arm_right);
    // The last three parts are again set for patients only.
    put(j, "infusion", r.infusion);
    put(j, "bandage", r.bandage);
    put(j, "photo", r.photo);
}

}  // namespace game::lib_characters
