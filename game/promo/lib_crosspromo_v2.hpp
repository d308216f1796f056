#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/display_object.hpp"
#include "engine/net/http.hpp"

// The second cross-promotion view, chosen by the setting `crosspromo_version` "v2": one wide banner of
// another game of the maker at a time, changing by itself and through two arrows. The list of games comes
// from the maker's service once a day ("crosspromo.json", "crosspromo_version.json"); the build's own list
// in "cross_v2/" stands in. Banner images are fetched one at a time into the icon folder.
namespace game::lib_crosspromo_v2 {

struct State;

struct Options {
    // Receives the loading dots and the banner; without it init builds nothing.
    std::shared_ptr<engine::Group> parent_group;
    // Hears the touched game's store address; without it the view opens the store page itself, behind
    // the parental gate.
    std::function<void(const nlohmann::json& token)> item_callback;
    double title_offset_y = 0;  // units
};

inline constexpr const char* lib_version = "v2";

// The maker's service host; requests go to the setting `network_mode` + this.
inline constexpr const char* kServiceHost = "services.kestro.example";
inline constexpr const char* kServicePath = "/brindle_games/crosspromo.php";
inline constexpr const char* kListFile = "crosspromo.json";
inline constexpr const char* kVersionFile = "crosspromo_version.json";
inline constexpr double kBannerWidth = 255, kBannerHeight = 57;
inline constexpr double kMaxListAge = 86400;  // s before the list is asked for again
inline constexpr int64_t kDownloadPauseMs = 1000;

void init(const Options& options);
// Opens "https://" + the store address (on "windows" "zune:" + it) in the system browser; nothing
// without an address.
void openDownloadURL(const nlohmann::json& token);
// Ends the view: its timers, listeners, request and download stop. Safe when init never ran.
void destroy();

// The pieces of text between matches of separator, empty pieces kept, and always the piece after the last
// separator (so a trailing separator gives an empty last piece). The separator is matched literally.
std::vector<std::string> my_split(std::string_view text, std::string_view separator);

// Downloaded icons of both cross-promotion views live here, under the documents folder, apart from every
// file the game keeps itself.
inline constexpr const char* kIconFolder = "promo_icons";
// The last path segment of an image address, when it is a plain file name ending in ".png" or ".jpg";
// nothing otherwise, so no list can name a file of the game's own.
std::optional<std::string> image_name(const std::string& address);
// Where a downloaded icon of that name is kept, relative to the documents folder.
std::string icon_path(const std::string& name);
// Makes the icon folder when it is missing; false when it cannot be made.
bool make_icon_folder();
// What the icon folder may hold: one icon (a banner at twice its size is a few tens of kilobytes), the games
// kept of a list (each one download), the folder's total. A list answer is refused past its own cap, so its
// parse stays far below a frame.
inline constexpr size_t kMaxIconBytes = 256 * 1024;
inline constexpr size_t kMaxGames = 40;
inline constexpr uintmax_t kMaxIconFolderBytes = 16 * 1024 * 1024;
inline constexpr size_t kMaxListAnswerBytes = 256 * 1024;
// Downloads an icon to `local` (an icon_path): at most kMaxIconBytes, kept only when it is a picture the
// engine draws, and started only while the folder has room. 0, with a debug line, when nothing was started.
uint64_t download_icon(const std::string& url, const std::string& local, engine::Http::Callback on_done);
// Both views keep their icons in the one folder, the banner's under its prefix: each prunes only its own.
enum class IconOwner { Banner, Carousel };
// Removes from the icon folder the owner's icons that are not named (file names in the folder), and a named
// one that is not a picture the engine draws; returns how many went.
size_t prune_icons(IconOwner owner, const std::set<std::string>& keep);
// Server times in seconds, clamped before they reach a timer: a huge value must not wrap to nothing.
inline constexpr double kMinRotate = 1, kMaxRotate = 3600;
// The package id in a store address: the text after its first "=" up to the next "=" or the end.
std::optional<std::string> package_id(const std::string& url_store);
// Query value text: a number as written (whole numbers without a fraction), a text percent-encoded, 0 else.
std::string query_value(const nlohmann::json& value);

// The banner on show and the rotation, for readers and tests; nothing while no banner object exists.
struct BannerInfo {
    size_t entries = 0;  // banner entries of games whose image is at hand
    int current_id = 0;  // 1-based
    bool enabled = false;
    double rotate_time = 0;  // s between two banners
    std::string url;         // the store address of the banner last put on show
};
std::optional<BannerInfo> banner_info();

}  // namespace game::lib_crosspromo_v2
