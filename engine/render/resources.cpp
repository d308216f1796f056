#include "engine/render/resources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/utf8.hpp"

namespace engine {

namespace {
const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Rejects absolute paths, "..", backslashes and NUL: resource names are relative paths.
bool safe_relative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string seg = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (seg.empty() || seg == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

uint32_t hash_path(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

std::string hd_name(const std::string& p) {
    auto dot = p.find_last_of('.');
    auto slash = p.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return p + "-hd";
    return p.substr(0, dot) + "-hd" + p.substr(dot);
}
}  // namespace

Surface::~Surface() {
    if (sdl) SDL_FreeSurface(sdl);
}

// A few threads that decode pictures in the order asked. Decoding touches no state of the cache: the result
// is picked up on the main thread, which gives it its id.
class Resources::Decoder {
public:
    Decoder() {
        // The loaders set themselves up on first use without a lock: done here, on the main thread, the
        // workers only read that they are.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        const unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                work();
                // A failed decode leaves its error text in SDL's storage for this thread, which SDL frees only
                // for threads it made itself.
                SDL_TLSCleanup();
            });
    }
    ~Decoder() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            jobs_.clear();  // their futures report a broken promise, and nobody waits on them any more
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    std::shared_future<SurfacePtr> add(std::function<SurfacePtr()> fn) {
        std::packaged_task<SurfacePtr()> job(std::move(fn));
        auto f = job.get_future().share();
        {
            std::lock_guard lock(m_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
        return f;
    }

private:
    void work() {
        for (;;) {
            std::packaged_task<SurfacePtr()> job;
            {
                std::unique_lock lock(m_);
                cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::packaged_task<SurfacePtr()>> jobs_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

namespace {

uint32_t be16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }
uint32_t be32(const unsigned char* p) { return (be16(p) << 16) | be16(p + 2); }

// A picture file's bytes, or why there are none. Read whole, so the header judged is the one decoded.
struct PictureFile {
    std::string bytes;
    std::optional<PictureHeader> header;
    std::string refused;  // empty when the picture may be decoded
    bool missing = false;
};

// The first bytes are enough for any header (a JPEG's frame header may follow a large metadata segment).
constexpr size_t kHeaderBytes = 256 * 1024;

// Whole, or with header_only the first kHeaderBytes at most.
PictureFile read_picture(const std::filesystem::path& file, bool header_only = false) {
    PictureFile out;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        out.missing = errno == ENOENT;
        out.refused = std::strerror(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.refused = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxPictureFileBytes) {
        out.refused = "a file of " + std::to_string(st.st_size) + " bytes";
    } else {
        const size_t size = static_cast<size_t>(st.st_size);
        // A header-only read takes a little at first and more only while a JPEG's segments go on.
        size_t want = header_only ? std::min<size_t>(4096, size) : size;
        size_t got = 0;
        while (true) {
            out.bytes.resize(want);
            while (got < want) {
                const ssize_t n = ::read(fd, out.bytes.data() + got, want - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            out.bytes.resize(got);
            out.header = read_picture_header(out.bytes);
            if (out.header || got < want || want >= std::min(kHeaderBytes, size) || !header_only) break;
            want = std::min(kHeaderBytes, size);
        }
        if (!out.header) {
            out.refused = "not a PNG or JPEG picture";
        } else if (out.header->w == 0 || out.header->h == 0 || out.header->w > kMaxPictureSide ||
                   out.header->h > kMaxPictureSide) {
            out.refused = std::to_string(out.header->w) + " x " + std::to_string(out.header->h) +
                          " pixels, more than " + std::to_string(kMaxPictureSide) + " a side";
        }
    }
    ::close(fd);
    return out;
}

// One line per refused file, however often it is asked for; decoders on every thread share it.
void tell_refused(const std::filesystem::path& file, const std::string& why) {
    static std::mutex m;
    static std::set<std::string> told;
    std::lock_guard lock(m);
    if (told.insert(file.string()).second)
        std::fprintf(stderr, "ENGINE: picture %s refused: %s\n", file.c_str(), why.c_str());
}

// Decodes a picture into the renderer's pixel format; safe on any thread. The surface has no id yet.
SurfacePtr decode(const std::filesystem::path& file) {
    PictureFile pic = read_picture(file);
    if (!pic.refused.empty()) {
        // A picture that is simply absent is the placeholder's business, not worth a line.
        if (!pic.missing) tell_refused(file, pic.refused);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(pic.bytes.data(), static_cast<int>(pic.bytes.size()));
    SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, pic.header->type) : nullptr;
    if (!raw) return nullptr;
    // The header promised a size; a decoder that reads another from the data must not slip past the limit.
    if (static_cast<uint32_t>(raw->w) > kMaxPictureSide || static_cast<uint32_t>(raw->h) > kMaxPictureSide) {
        SDL_FreeSurface(raw);
        tell_refused(file, "its data is larger than its header says");
        return nullptr;
    }
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!conv) return nullptr;
    auto s = std::make_shared<Surface>();
    s->sdl = conv;
    s->w = conv->w;
    s->h = conv->h;
    return s;
}

SurfacePtr decode_first(const std::vector<std::pair<std::filesystem::path, double>>& files) {
    for (const auto& [file, units_per_pixel] : files)
        if (SurfacePtr s = decode(file)) {
            s->units_per_pixel = units_per_pixel;
            return s;
        }
    return nullptr;
}

}  // namespace

std::optional<PictureHeader> read_picture_header(std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The first chunk of every PNG is its header, IHDR.
    if (n >= 24 && std::equal(kPng, kPng + 8, b)) {
        if (!std::equal(b + 12, b + 16, "IHDR")) return std::nullopt;
        return PictureHeader{be32(b + 16), be32(b + 20), "PNG"};
    }
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    // JPEG: the segments up to the first frame header (SOF0 to SOF15 but DHT, JPG and DAC), which holds the size.
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return std::nullopt;
        const unsigned char marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // stand-alone markers
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end of image, or data before any frame
        const uint32_t length = be16(b + i + 2);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || i + 9 > n) return std::nullopt;
            return PictureHeader{be16(b + i + 7), be16(b + i + 5), "JPG"};
        }
        i += 2 + length;
    }
    return std::nullopt;
}

std::optional<std::string> refuse_picture(const std::filesystem::path& file) {
    PictureFile pic = read_picture(file, true);
    if (pic.refused.empty()) return std::nullopt;
    return pic.refused;
}

Resources::Resources(std::filesystem::path resource_dir, std::filesystem::path documents_dir,
                     std::filesystem::path temporary_dir, std::filesystem::path caches_dir)
    : dirs_{std::move(resource_dir), std::move(documents_dir), std::move(temporary_dir), std::move(caches_dir)},
      roots_{dirs_[0]} {
    ttf_ok_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ttf_ok_) std::fprintf(stderr, "ENGINE: no font engine: %s\n", TTF_GetError());
}

Resources::~Resources() {
    pending_.clear();
    decoder_.reset();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

std::optional<std::filesystem::path> Resources::resolve(const std::string& path, BaseDir dir) const {
    if (!safe_relative(path)) return std::nullopt;
    if (dir == BaseDir::Resource && roots_.size() > 1) {
        std::error_code ec;
        for (const auto& root : roots_)
            if (std::filesystem::exists(root / path, ec)) return root / path;
    }
    return dirs_[static_cast<int>(dir)] / path;
}

const std::filesystem::path* Resources::image_root(const std::string& path, BaseDir dir) const {
    if (!safe_relative(path)) return nullptr;
    if (dir != BaseDir::Resource) return &dirs_[static_cast<int>(dir)];
    // A picture is taken whole from the first folder that has it, so an -hd render never mixes with a plain
    // picture dropped into an earlier folder.
    std::error_code ec;
    for (const auto& root : roots_)
        if (std::filesystem::is_regular_file(root / path, ec) || std::filesystem::is_regular_file(root / hd_name(path), ec))
            return &root;
    return &roots_.front();
}

void Resources::record_fallback(const std::string& path, BaseDir dir) {
    if (dir == BaseDir::Resource) fallbacks_.insert(path);
}

bool Resources::exists(const std::string& path, BaseDir dir) const {
    auto p = resolve(path, dir);
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}

SurfacePtr Resources::load(const std::filesystem::path& file) {
    SurfacePtr s = decode(file);
    if (s) s->id = next_id();
    return s;
}

static std::string key_of(const std::string& path, BaseDir dir) {
    return std::to_string(static_cast<int>(dir)) + ":" + path;
}

std::string Resources::image_key(const std::string& path, BaseDir dir) const {
    return key_of(path, dir) + (hd_ ? "#hd" : "");
}

std::vector<std::pair<std::filesystem::path, double>> Resources::image_files(const std::string& path,
                                                                             BaseDir dir) const {
    std::vector<std::pair<std::filesystem::path, double>> files;
    std::error_code ec;
    if (const auto* root = image_root(path, dir)) {
        if (hd_ && std::filesystem::is_regular_file(*root / hd_name(path), ec))
            files.emplace_back(*root / hd_name(path), 0.5);
        if (std::filesystem::is_regular_file(*root / path, ec)) files.emplace_back(*root / path, 1.0);
    }
    return files;
}

void Resources::preload(const std::string& path, BaseDir dir) {
    if (!decode_ahead_) return;
    const std::string key = image_key(path, dir);
    if (images_.count(key) || pending_.count(key)) return;
    auto files = image_files(path, dir);
    if (files.empty()) return;
    if (!decoder_) decoder_ = std::make_unique<Decoder>();
    pending_[key] = {decoder_->add([files = std::move(files)] { return decode_first(files); }), releases_};
}

SurfacePtr Resources::image(const std::string& path, double w, double h, BaseDir dir) {
    std::string key = image_key(path, dir);
    auto it = images_.find(key);
    if (it != images_.end() && it->second) return it->second;
    if (it == images_.end()) {
        SurfacePtr s;
        if (auto p = pending_.find(key); p != pending_.end()) {
            s = p->second.surface.get();
            pending_.erase(p);
        } else {
            s = decode_first(image_files(path, dir));
        }
        if (s) s->id = next_id();
        images_[key] = s;
        if (s) return s;
    }
    record_fallback(path, dir);
    if (w <= 0 || h <= 0) {
        auto sz = image_size(path, dir);
        w = sz ? sz->x : 64;
        h = sz ? sz->y : 64;
    }
    return placeholder(path, w, h);
}

size_t Resources::release_unused() {
    // A missing picture's empty entry stays: it costs nothing and saves looking for the file again.
    auto unused = [](const auto& entry) { return entry.second && entry.second.use_count() == 1; };
    // So do decodes that finished for a picture nobody drew since the release before: one asked for since
    // then may be for the scene coming in, which has not drawn everything yet.
    std::erase_if(pending_, [this](const auto& entry) {
        return entry.second.asked_in < releases_ &&
               entry.second.surface.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    ++releases_;
    const size_t n = std::erase_if(images_, unused) + std::erase_if(placeholders_, unused);
#if defined(__GLIBC__)
    // Freed pictures mostly sit in the heap, where the process would keep them.
    if (n > 0) malloc_trim(0);
#endif
    return n;
}

std::optional<Vec2> Resources::image_size(const std::string& path, BaseDir dir) {
    std::string key = key_of(path, dir);
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    // Read from the header, never by decoding: layout must not cost what the picture would.
    auto size_of = [](const std::filesystem::path& file) -> std::optional<Vec2> {
        PictureFile pic = read_picture(file, true);
        if (!pic.refused.empty()) {
            if (!pic.missing) tell_refused(file, pic.refused);
            return std::nullopt;
        }
        return Vec2{static_cast<double>(pic.header->w), static_cast<double>(pic.header->h)};
    };
    std::optional<Vec2> out;
    std::error_code ec;
    if (const auto* root = image_root(path, dir)) {
        if (std::filesystem::is_regular_file(*root / path, ec)) {
            out = size_of(*root / path);
        } else if (std::filesystem::is_regular_file(*root / hd_name(path), ec)) {
            if (auto hd = size_of(*root / hd_name(path))) out = Vec2{hd->x / 2.0, hd->y / 2.0};
        }
    }
    sizes_[key] = out;
    return out;
}

SurfacePtr Resources::placeholder(const std::string& label_path, double w, double h) {
    // Two pixels a unit keeps the label legible without large surfaces.
    // Sizes are bucketed so that an object whose size is tweened does not make a surface per frame.
    auto bucket = [](double units) {
        int px = std::clamp(static_cast<int>(std::lround(units * 2)), 2, 1024);
        int step = std::max(1, px / 16);
        return std::clamp((px + step / 2) / step * step, 2, 1024);
    };
    int pw = bucket(w), ph = bucket(h);
#ifdef NDEBUG
    // Released games draw one placeholder per picture, stretched to each size: a tweened size must not make a
    // labelled surface per step. Debug builds keep the label sharp at every size for whoever looks for art.
    auto key = std::make_tuple(label_path, 0, 0);
#else
    auto key = std::make_tuple(label_path, pw, ph);
#endif
    auto it = placeholders_.find(key);
    if (it != placeholders_.end()) return it->second;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    uint32_t hsh = hash_path(label_path);
    Uint8 r = 110 + (hsh & 0x7f), g = 110 + ((hsh >> 8) & 0x7f), b = 110 + ((hsh >> 16) & 0x7f);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 200));
    SDL_Rect inner{2, 2, pw - 4, ph - 4};
    if (pw > 6 && ph > 6) SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, r, g, b, 160));
    if (ttf_ok_ && pw >= 24 && ph >= 12) {
        std::string name = label_path.substr(label_path.find_last_of('/') + 1);
        int px = std::clamp(ph / 5, 8, 18);
        if (TTF_Font* f = font("DejaVuSans", px)) {
            SDL_Surface* t = TTF_RenderUTF8_Blended_Wrapped(f, name.c_str(), SDL_Color{30, 30, 30, 255},
                                                            static_cast<Uint32>(std::max(8, pw - 4)));
            if (t) {
                SDL_Rect dst{std::max(2, (pw - t->w) / 2), std::max(2, (ph - t->h) / 2), t->w, t->h};
                SDL_BlitSurface(t, nullptr, s, &dst);
                SDL_FreeSurface(t);
            }
        }
    }
    auto sp = std::make_shared<Surface>();
    sp->sdl = s;
    sp->id = next_id();
    sp->w = pw;
    sp->h = ph;
    sp->placeholder = true;
    sp->units_per_pixel = w / pw;
    placeholders_[key] = sp;
    return sp;
}

std::filesystem::path Resources::font_file(const std::string& name) const {
    std::error_code ec;
    if (!name.empty() && safe_relative(name)) {
        for (const char* ext : {"", ".ttf", ".otf", ".TTF"}) {
            auto p = dirs_[0] / "fonts" / (name + ext);
            if (std::filesystem::is_regular_file(p, ec)) return p;
            p = dirs_[0] / (name + ext);
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
        if (name == "DejaVuSans") return kFallbackFonts[1];
    }
    for (const char* f : kFallbackFonts)
        if (std::filesystem::is_regular_file(f, ec)) return f;
    return {};
}

TTF_Font* Resources::font(const std::string& name, int px) {
    if (!ttf_ok_) return nullptr;
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(name, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    auto file = font_file(name);
    if (!file.empty()) f = TTF_OpenFont(file.c_str(), px);
    if (!f)
        for (const char* fb : kFallbackFonts)
            if ((f = TTF_OpenFont(fb, px))) break;
    fonts_[key] = f;
    return f;
}

// Measuring at four pixels a unit keeps rounding small and independent of the window.
static constexpr int kMeasureScale = 4;

std::vector<std::string> Resources::wrap_text(const std::string& text, const TextStyle& st) {
    std::vector<std::string> lines;
    TTF_Font* f = font(st.font, static_cast<int>(std::lround(st.size * kMeasureScale)));
    auto width_of = [&](const std::string& s) {
        int w = 0, h = 0;
        if (f && !s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return static_cast<double>(w) / kMeasureScale;
    };
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (st.width <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string cand = line.empty() ? word : line + " " + word;
                if (!line.empty() && width_of(cand) > st.width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = cand;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

Vec2 Resources::measure_text(const std::string& text, const TextStyle& st) {
    int px = static_cast<int>(std::lround(st.size * kMeasureScale));
    TTF_Font* f = font(st.font, px);
    auto lines = wrap_text(text, st);
    double w = 0;
    for (const auto& l : lines) {
        int lw = 0, lh = 0;
        if (f && !l.empty()) TTF_SizeUTF8(f, l.c_str(), &lw, &lh);
        w = std::max(w, static_cast<double>(lw) / kMeasureScale);
    }
    double line_h = f ? static_cast<double>(TTF_FontLineSkip(f)) / kMeasureScale : st.size * 1.2;
    if (st.width > 0) w = st.width;
    return {w, line_h * static_cast<double>(std::max<size_t>(1, lines.size()))};
}

SurfacePtr Resources::render_text(const std::string& text, const TextStyle& st, Color c, double ppu) {
    ppu = std::clamp(ppu, 0.25, 8.0);
    TTF_Font* f = font(st.font, static_cast<int>(std::lround(st.size * ppu)));
    Vec2 size = measure_text(text, st);
    int pw = std::clamp(static_cast<int>(std::ceil(size.x * ppu)) + 2, 1, 4096);
    int ph = std::clamp(static_cast<int>(std::ceil(size.y * ppu)) + 2, 1, 4096);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    if (f) {
        auto lines = wrap_text(text, st);
        int y = 0;
        SDL_Color col{static_cast<Uint8>(std::clamp(c.r, 0.0, 1.0) * 255), static_cast<Uint8>(std::clamp(c.g, 0.0, 1.0) * 255),
                      static_cast<Uint8>(std::clamp(c.b, 0.0, 1.0) * 255), 255};
        for (const auto& l : lines) {
            if (!l.empty()) {
                if (SDL_Surface* t = TTF_RenderUTF8_Blended(f, l.c_str(), col)) {
                    int x = 0;
                    if (st.align == "center") x = (pw - t->w) / 2;
                    else if (st.align == "right") x = pw - t->w;
                    SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{std::max(0, x), y, t->w, t->h};
                    SDL_BlitSurface(t, nullptr, s, &dst);
                    SDL_FreeSurface(t);
                }
            }
            y += TTF_FontLineSkip(f);
        }
    }
    auto sp = std::make_shared<Surface>();
    sp->sdl = s;
    sp->id = next_id();
    sp->w = pw;
    sp->h = ph;
    sp->units_per_pixel = 1.0 / ppu;
    return sp;
}

}  // namespace engine
