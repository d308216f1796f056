#include "game/framework/piece_table.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"

namespace {

TEST(PieceTableTest, ARecordIsFoundFromItsObjectOnly) {
    game::lib_object::PieceTable<std::string> table;
    auto a = engine::Rect::make(1, 1), b = engine::Rect::make(1, 1);
    table.of(*a) = "a";
    EXPECT_EQ(*table.find(*a), "a");
    EXPECT_EQ(table.find(*b), nullptr);
    table.of(*a) += "!";  // the same record, not a new one
    EXPECT_EQ(*table.find(*a), "a!");
    table.erase(*a);
    EXPECT_EQ(table.find(*a), nullptr);
}

// Objects made after others have gone (at the same addresses, often) never see their records, and the
// records of the gone are swept out as the table grows.
TEST(PieceTableTest, RecordsOfObjectsThatWentPassToNoOneAndAreSwept) {
    game::lib_object::PieceTable<int> table;
    for (int i = 0; i < 1000; ++i) {
        auto o = engine::Rect::make(1, 1);
        EXPECT_EQ(table.find(*o), nullptr) << i;
        table.of(*o) = i;
    }
    EXPECT_LT(table.size(), 200u);
    std::vector<std::shared_ptr<engine::Rect>> kept;
    for (int i = 0; i < 100; ++i) table.of(*kept.emplace_back(engine::Rect::make(1, 1))) = i;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(*table.find(*kept[static_cast<size_t>(i)]), i);
}

}  // namespace
