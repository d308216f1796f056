#include "game/lib_ads/adapters/lib_ads_smaato.hpp"

#include "game/lib_ads/adapters/lib_ads_onemobile.hpp"

namespace game::lib_ads_smaato {

using namespace lib_ads_adapter;
using lib_ads::Op;

namespace {

Profile make() {
    std::vector<Step> steps = lib_ads_onemobile::interstitial_and_banner();
    steps.insert(steps.end(), {
                                  step::plugin(Op::LoadVideo, "video_load", "load_skippable_video", {"pid", "sid"}),
                                  step::plugin(Op::ShowVideo, "video_show", "show_skippable_video"),
                                  step::plugin(Op::LoadRewardedVideo, "rewarded_load", "load_video", {"pid", "sid"}),
                                  step::rewarded_show(Ready::OwnFlag),
                                  step::rewarded_ready(""),
                              });
    return {
        .key = "smaato",
        .event = "SmaatoEvent",
        .carrier = lib_ads_onemobile::android_only(),
        .init = lib_ads_onemobile::start_with_pid(),
        .steps = std::move(steps),
        .events = {row::rewarded_clicked()},
        .unmapped = {{"rewardedVideo", "left_app"}},
        .system_events = true,
    };
}

}  // namespace

const Profile& profile() {
    static const Profile p = make();
    return p;
}

}  // namespace game::lib_ads_smaato
