/*
 * Gathers the game's sprite sheets with their animation sequences and checks that the numbers in
 * them agree. Sheets and sequences that come as modules are paired by folder, while five more
 * sheets bring their sequences with them. Further tests build module names from colour words and
 * look up names that do not exist, with and without the game's globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/globals.hpp"
#include "game/framework/sprite_sheets_def.hpp"
#include "game/images/sheet_modules.hpp"
#include "tests/support/harness.hpp"

namespace {

// Cuts the last dotted part: "images.5_infection.sprites.blue.blue" gives
// "images.5_infection.sprites.blue". A name with no dot comes back whole, since substr then takes
// the full length.
std::string folder_of(const std::string& module) { return module.substr(0, module.rfind('.')); }

// The name is a module name for sheets found by folder and a plain label for the five added by
// hand; it also marks the failure messages.
struct Sheet {
    std::string name;
    engine::SheetData data;
    std::vector<engine::SequenceData> sequences;  // every sequence that plays on this sheet
};

// Every sheet of the game with the sequences that play on it: a sequence module plays on the sheet module
// of its folder.
std::vector<Sheet> all_sheets() {
    std::vector<Sheet> sheets;
    // The module sheets must all be in the list before the sequence loop starts, because that loop
    // searches it for a matching folder.
    for (const auto& m : game::images::sheet_modules()) sheets.push_back({m, game::images::getSpriteSheetData(m), {}});
    for (const auto& m : game::images::sequence_modules()) {
        auto seq = game::images::getAnimationSequences(m);
        // A sequence module may hold its record in the list or under a key, but exactly one record
        // in total.
        EXPECT_EQ(seq.list.size() + seq.keyed.size(), 1u) << m;
        // The search goes on after a match, so two sheet modules in one folder give 2 and fail,
        // just as a sequence with no sheet gives 0.
        int homes = 0;
        for (auto& s : sheets) {
            if (folder_of(s.name) != folder_of(m)) continue;
            ++homes;
            for (const auto& r : seq.list) s.sequences.push_back(r);
            for (const auto& [key, r] : seq.keyed) {
                // The key repeats the record's own name; a mismatch would let a sequence be known
                // by two names.
                EXPECT_EQ(key, r.name) << m;
                s.sequences.push_back(r);
            }
        }
        EXPECT_EQ(homes, 1) << m << " lies beside exactly one sheet module";
    }
    // These five are added after the folder search, so it does not see them and their sequences
    // are taken as given.
    sheets.push_back(
        {"Computer", game::sprite_sheets_def::getComputerSheetData(), game::sprite_sheets_def::getComputerSequences()});
    sheets.push_back({"BrickBreaker", game::sprite_sheets_def::getBrickBreakerSheetData(),
                      game::sprite_sheets_def::getBrickBreakerSequences()});
    sheets.push_back(
        {"Bubbles", game::sprite_sheets_def::getBubblesSheetData(), game::sprite_sheets_def::getBubblesSequences()});
    sheets.push_back({"Helicopter", game::sprite_sheets_def::getHelicopterSheetData(),
                      game::sprite_sheets_def::getHelicopterSequences()});
    sheets.push_back(
        {"Fire", game::sprite_sheets_def::getFireSheetData(), game::sprite_sheets_def::getFireSequences()});
    return sheets;
}

// A frame may end one unit past its sheet (the art has such frames; drawing clips them).
TEST(SheetModules, FramesLieOnTheirSheetsAndSequencesNameThem) {
    // The checks inside all_sheets count towards this test as well.
    auto sheets = all_sheets();
    // 27 sheets come from the modules and 5 are the ones added by hand; a new sheet has to raise
    // this count.
    EXPECT_EQ(sheets.size(), 27u + 5u);
    size_t sequences = 0;
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.name);
        const auto& d = s.data;
        // Without frames the range checks below would have nothing to measure against, so the test
        // stops here.
        ASSERT_FALSE(d.frames.empty());
        for (size_t i = 0; i < d.frames.size(); ++i) {
            const auto& f = d.frames[i];
            // On a sheet 100 wide, a frame at x 50 may be 51 wide, ending at 101, but not 52.
            EXPECT_TRUE(f.width > 0 && f.height > 0 && f.x >= 0 && f.y >= 0 &&
                        f.x + f.width <= d.sheetContentWidth + 1 && f.y + f.height <= d.sheetContentHeight + 1)
                << "frame " << i + 1 << " at " << f.x << "," << f.y;
        }
        for (const auto& q : s.sequences) {
            ++sequences;
            EXPECT_FALSE(q.name.empty());
            EXPECT_FALSE(q.frames.empty()) << q.name;
            EXPECT_GT(q.time, 0) << q.name;
            // A loop count of 0 is allowed, whereas the time above must be greater than 0.
            EXPECT_GE(q.loopCount, 0) << q.name;
            // Sequences number frames from 1: on a sheet of 8 frames, 1 to 8 are valid and 0 is
            // not. The frame message above adds 1 to its index for the same reason.
            for (int n : q.frames) EXPECT_TRUE(n >= 1 && n <= static_cast<int>(d.frames.size())) << q.name << " " << n;
        }
    }
    // The total catches a sequence that is lost or attached twice, which the checks on single
    // records would miss.
    EXPECT_EQ(sequences, 41u + 15u);
}

// The stages join module names from colour words at run time.
TEST(SheetModules, ColourStagesFindEveryColour) {
    struct Case {
        std::vector<std::string> colours;
        std::string sheet, sequence;  // "C" stands for the colour word
    };
    // The colour sets differ from stage to stage. The two troat rows have no C in the sheet name,
    // so one sheet serves all five colours and only the sequence name varies.
    const std::vector<Case> cases = {
        {{"blue", "orange", "pink", "purple", "red", "yellow"},
         "images.1_respiration.sprites.C_sprite.C_C",
         "images.1_respiration.sprites.C_sprite.blink"},
        {{"blue", "green", "pink", "purple", "yellow"},
         "images.3_cardio.germ_sprites.C.C_germ",
         "images.3_cardio.germ_sprites.C.look"},
        {{"blue", "green", "orange", "pink", "purple"}, "images.2_troat.sprites.troat_bubbles",
         "images.2_troat.sprites.C_blink"},
        {{"blue", "green", "orange", "pink", "purple"}, "images.2_troat.sprites.troat_bubbles",
         "images.2_troat.sprites.C_pop"},
        {{"blue", "cyan", "orange", "yellow"}, "images.5_infection.sprites.C.C", "images.5_infection.sprites.C.rotation"},
    };
    // Replaces each capital C, so "images.3_cardio.germ_sprites.C.C_germ" with blue becomes
    // "images.3_cardio.germ_sprites.blue.blue_germ". The search restarts from the front each time
    // and ends only because the colour words are in lower case; a colour containing a capital C
    // would loop without end.
    auto join = [](std::string pattern, const std::string& colour) {
        for (size_t at; (at = pattern.find('C')) != std::string::npos;) pattern.replace(at, 1, colour);
        return pattern;
    };
    for (const auto& c : cases)
        for (const auto& colour : c.colours) {
            EXPECT_FALSE(game::images::getSpriteSheetData(join(c.sheet, colour)).frames.empty())
                << join(c.sheet, colour);
            EXPECT_EQ(game::images::getAnimationSequences(join(c.sequence, colour)).list.size(), 1u)
                << join(c.sequence, colour);
        }
    // Green is missing from the first row on purpose: an unknown module gives empty data instead
    // of throwing, so a wrong name shows only as missing frames.
    EXPECT_TRUE(
        game::images::getSpriteSheetData("images.1_respiration.sprites.green_sprite.green_green").frames.empty());
    EXPECT_TRUE(game::images::getAnimationSequences("images.1_respiration.sprites.green_sprite.blink").list.empty());
}

// The data lies below the framework, yet a name that finds nothing still reaches the game's debug line.
TEST(SheetModules, AnUnknownModuleIsNamedOnTheDebugLine) {
    testsupport::Harness h;
    auto& g = game::make_globals(h.engine());
    g.kestro_settings.debug = true;
    // The log must be kept for the lines to be read back below.
    g.debug_state.keep_log = true;
    // The returned data is of no interest here, only the line that the failed lookup leaves.
    game::images::getSpriteSheetData("images.nowhere.sheet");
    game::images::getAnimationSequences("images.nowhere.walk");
    const auto& log = g.debug_state.log;
    // Stops the test before the two lines are indexed if one is missing.
    ASSERT_EQ(log.size(), 2u);
    // What stands between the brackets is left open; only the tag and the end that names the
    // module are fixed.
    EXPECT_TRUE(log[0].starts_with("IMAGES (") && log[0].ends_with("): no sheet module images.nowhere.sheet"));
    EXPECT_TRUE(log[1].starts_with("IMAGES (") && log[1].ends_with("): no sequence module images.nowhere.walk"));
    // The last lookup needs the globals gone, since it checks that the data can be read when there
    // is no log to write to.
    game::drop_globals();
    EXPECT_TRUE(
        game::images::getSpriteSheetData("images.nowhere.sheet").frames.empty());  // no record, no line, no fault
}

}  // namespace
