#pragma once
#include <nlohmann/json.hpp>

// The options record "options.data" in the documents directory, in the text record format: the rate dialog's
// choice (1 ask when due, 2 rated) and the date in whole seconds it was made or last answered.
namespace game::database {

// The game's `new`, a C++ keyword: makes the record with choice 1 and now when the file is missing.
bool new_();
bool setRateDialog(const nlohmann::json& choice, const nlohmann::json& date);
struct RateDialog {
    nlohmann::json rate_dialog_choice;           // null when absent
    nlohmann::json rate_dialog_first_show_date;  // null when absent
};
RateDialog getRateDialog();
bool setGift(const nlohmann::json& date);
nlohmann::json getGift();

}  // namespace game::database
