// Without libFuzzer (a g++ build, CI): replays every seed of the corpus folders given, and a fixed number of
// mutations of each, made from a fixed seed, so that a regression of a fixed crash fails the same way every run.
// Usage: TARGET [--mutations N] DIR_OR_FILE...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each fuzz target, such as stored_json_fuzz.cpp, defines this function, so the program links this
// main with exactly one target; two would clash as duplicate definitions.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// The caller owns the state and every draw advances it by one fixed step, so the sequence depends
// only on the starting value and the number of draws so far. Adding or removing a draw in mutate
// changes all later mutations of the run.
uint64_t next(uint64_t& s) {  // splitmix64
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Byte flips, interesting bytes, cuts, repeats and splices with another seed.
std::string mutate(std::string s, const std::vector<std::string>& seeds, uint64_t& rng) {
    static const char kBytes[] = {'\0', '~', ':', '<', '=', '>', '"', '{', '}', '[', ']', ',', '-', '9', 'e', '\n', '\xff'};
    const int steps = 1 + static_cast<int>(next(rng) % 4);
    for (int i = 0; i < steps; ++i) {
        // The position may equal the size, which insert, erase and resize accept as the end of the
        // string. Indexing there is not wanted, so the bit flip and the repeat check for it first.
        // An empty string uses 0, since there is no range to draw from.
        const size_t at = s.empty() ? 0 : next(rng) % (s.size() + 1);
        switch (next(rng) % 6) {
            case 0: if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << (next(rng) % 8))); break;
            case 1: s.insert(at, 1, kBytes[next(rng) % sizeof kBytes]); break;
            // erase stops at the end of the string by itself, so the drawn count needs no clamp.
            case 2: s.erase(at, next(rng) % 16); break;
            case 3: if (at < s.size()) s.insert(at, s.substr(at, 1 + next(rng) % 32)); break;
            case 4: s.resize(at); break;
            case 5: {
                // Relies on main having left before this point when there are no seeds, because a
                // remainder by zero is undefined. The other seed may itself be empty, in which
                // case the splice adds nothing.
                const std::string& other = seeds[next(rng) % seeds.size()];
                const size_t from = other.empty() ? 0 : next(rng) % other.size();
                s.insert(at, other.substr(from, next(rng) % 64));
                break;
            }
        }
    }
    return s;
}

void add_file(const std::filesystem::path& p, std::vector<std::string>& seeds) {
    std::ifstream in(p, std::ios::binary);
    // An empty file still adds a seed, so the empty input is replayed too.
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    int mutations = 0;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
            // The count holds for every seed wherever the option stands, because replay starts
            // only after all arguments are read. Text that is not a number gives 0, which replays
            // the plain seeds alone.
            mutations = std::atoi(argv[++i]);
            continue;
        }
        const std::filesystem::path p = argv[i];
        if (std::filesystem::is_directory(p)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
            // directory_iterator promises no order. Sorting matters because all seeds share one
            // random sequence and splices pick a seed by its index, so another order would give
            // other mutations.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) add_file(f, seeds);
        } else {
            add_file(p, seeds);
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "replay: no seeds\n");
        return 2;
    }
    uint64_t rng = 20261229;
    size_t inputs = 0;
    for (const std::string& seed : seeds) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
        ++inputs;
        for (int m = 0; m < mutations; ++m) {
            // Each mutation starts from the untouched seed, not from the mutation before it. With
            // 3 seeds and 10 mutations the target runs 3 + 3 * 10 = 33 times.
            const std::string input = mutate(seed, seeds, rng);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
            ++inputs;
        }
    }
    std::printf("replay: %zu inputs from %zu seeds\n", inputs, seeds.size());
    return 0;
}
