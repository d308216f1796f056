// The text records of options.data and the first cross-promotion view's files, and the splitter.
#include "game/framework/load_save.hpp"
#include "tests/fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::run();
    const std::string_view t = fuzz::text(data, size);
    game::load_save::parse(t);
    game::load_save::split(t, "~");
    game::load_save::split(t, t.substr(0, t.size() % 4));
    return 0;
}
