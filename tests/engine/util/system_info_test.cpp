/*
 * Checks the table of device profiles by looking each one up by name and comparing its fields. The
 * names gathered on the way are then compared with the published list.
 */
#include "engine/util/system_info.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SystemInfo, EveryNamedProfileResolves) {
    struct Case {
        const char* name;
        const char* platform;
        const char* environment;
        int api_level;
    };
    const Case cases[] = {
        {"desktop", "android", "simulator", 30}, {"android", "android", "device", 30},
        {"android19", "android", "device", 19},  {"ios", "ios", "device", 0},
        {"windows", "win32", "device", 0},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) {
        names.emplace_back(c.name);
        const auto p = engine::device_profile(c.name);
        // Stops the test here on an unknown name, since the lines below read through the optional.
        ASSERT_TRUE(p.has_value()) << c.name;
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->platform, c.platform) << c.name;
        EXPECT_EQ(p->environment, c.environment) << c.name;
        EXPECT_EQ(p->api_level, c.api_level) << c.name;
        EXPECT_FALSE(p->model.empty() || p->device_id.empty()) << c.name;
        EXPECT_EQ(p->app_version_string, "1.0.0");
        EXPECT_EQ(p->build, "1");
        EXPECT_EQ(p->target_store, "");
    }
    // Vector equality also fixes the order of the names and fails on an extra profile that the
    // cases don't cover.
    EXPECT_EQ(engine::device_profile_names(), names);
    // Lookup is case-sensitive.
    EXPECT_EQ(engine::device_profile("Desktop"), std::nullopt);
    EXPECT_EQ(engine::device_profile(""), std::nullopt);
}

}  // namespace
