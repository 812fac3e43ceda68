#include "app/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "scenes/InputText.h"

namespace owl {

namespace {

constexpr std::string_view kMagic = "OWLREPLAY";
constexpr std::size_t kLongestWords = 4096;
constexpr std::size_t kMostEntries = 10'000'000;

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

class Writer {
  public:
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            out.push_back(static_cast<char>((value & 0x7f) | 0x80));
            value >>= 7;
        }
        out.push_back(static_cast<char>(value));
    }
    void signedVarint(std::int64_t value) {
        varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
    void byte(std::uint8_t value) { out.push_back(static_cast<char>(value)); }
    void fixed64(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void f32(float value) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
    void f64(double value) { fixed64(std::bit_cast<std::uint64_t>(value)); }
    void text(std::string_view value) {
        varint(value.size());
        out.append(value);
    }
    std::string out;
};

// Reads until the first fault, then reads zeros: the caller checks `ok()` once at the end.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint64_t varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = byte();
            value |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return value;
        }
        return fail("a number runs on past 64 bits"), 0;
    }
    std::int64_t signedVarint() {
        const std::uint64_t v = varint();
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint8_t byte() {
        if (at_ >= in_.size()) return fail("it ends too early"), 0;
        return static_cast<std::uint8_t>(in_[at_++]);
    }
    std::uint64_t fixed64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }
    float f32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return std::bit_cast<float>(v);
    }
    double f64() { return std::bit_cast<double>(fixed64()); }
    std::string text(std::size_t longest = kLongestWords) {
        const std::uint64_t size = varint();
        if (size > longest || size > in_.size() - at_) return fail("a text runs past its end"), "";
        std::string value(in_.substr(at_, size));
        at_ += size;
        return value;
    }
    // A count of entries that each take at least one byte: never more than the bytes left.
    std::size_t count() {
        const std::uint64_t n = varint();
        if (n > kMostEntries || n > in_.size() - at_)
            return fail("a list is longer than the file"), 0;
        return n;
    }
    int number(int lowest, int highest, const char* what) {
        const std::int64_t v = signedVarint();
        if (v < lowest || v > highest) return fail(std::string(what) + " is out of range"), lowest;
        return static_cast<int>(v);
    }
    std::uint32_t counter(std::uint32_t highest, const char* what) {
        const std::uint64_t v = varint();
        if (v > highest) return fail(std::string(what) + " is out of range"), 0;
        return static_cast<std::uint32_t>(v);
    }
    float finite(const char* what) {
        const float v = f32();
        if (!std::isfinite(v)) return fail(std::string(what) + " is not a finite number"), 0.0f;
        return v;
    }
    void fail(const std::string& why) {
        if (error.empty()) error = why;
        at_ = in_.size();
    }
    [[nodiscard]] bool atEnd() const { return at_ == in_.size(); }
    std::string error;

  private:
    std::string_view in_;
    std::size_t at_ = 0;
};

void writePref(Writer& w, const std::string& key, const PrefValue& value) {
    w.text(key);
    if (std::holds_alternative<int>(value)) {
        w.byte(0);
        w.signedVarint(std::get<int>(value));
    } else {
        w.byte(1);
        w.f32(std::get<float>(value));
    }
}

PrefValue readPref(Reader& r) {
    const std::uint8_t kind = r.byte();
    if (kind == 0)
        return r.number(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                        "a value");
    if (kind != 1) r.fail("a stored value has no known kind");
    // The store may hold an infinity (a hostile profile); it is played back as it was.
    return r.f32();
}

std::uint8_t playerBits(const PlayerInput& p) {
    return static_cast<std::uint8_t>(p.horn | p.pause << 1 | p.respawn << 2 | p.screenshot << 3 |
                                     p.fullscreen << 4 | p.focusLost << 5 | p.camera << 6);
}

void writeGhost(Writer& w, const LevelRunSummary& l) {
    w.varint(l.checkpointTimes.size());
    for (const float t : l.checkpointTimes) w.f32(t);
    // The path in centimetres and milliradians, each pose as the change from the one before.
    w.varint(l.path.size());
    std::int64_t last[4] = {0, 0, 0, 0};
    for (const GhostPose& p : l.path) {
        const std::int64_t now[4] = {std::llround(p.x * 100.0), std::llround(p.y * 100.0),
                                     std::llround(p.z * 100.0), std::llround(p.yaw * 1000.0)};
        for (int i = 0; i < 4; ++i) {
            w.signedVarint(now[i] - last[i]);
            last[i] = now[i];
        }
    }
}

void readGhost(Reader& r, LevelRunSummary& l) {
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i)
        l.checkpointTimes.push_back(r.finite("a checkpoint time"));
    std::int64_t last[4] = {0, 0, 0, 0};
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i) {
        for (auto& v : last) {
            // Each step and the place it reaches are bounded before they are added, so a
            // damaged path is refused rather than overflowing.
            const std::int64_t step = r.signedVarint();
            if (step > (1ll << 40) || step < -(1ll << 40)) {
                r.fail("the bus's path jumps too far");
                return;
            }
            v += step;
            if (v > (1ll << 50) || v < -(1ll << 50)) {
                r.fail("the bus's path leaves the world");
                return;
            }
        }
        l.path.push_back(
            {static_cast<float>(last[0]) / 100.0f, static_cast<float>(last[1]) / 100.0f,
             static_cast<float>(last[2]) / 100.0f, static_cast<float>(last[3]) / 1000.0f});
    }
}

}  // namespace

std::string ReplayFile::encodeGhost(const LevelRunSummary& run) {
    Writer w;
    writeGhost(w, run);
    return std::move(w.out);
}

bool ReplayFile::decodeGhost(std::string_view bytes, LevelRunSummary& run) {
    Reader r(bytes);
    readGhost(r, run);
    return r.error.empty() && r.atEnd();
}

std::uint64_t ReplayFile::checksum(std::string_view bytes) {
    return fnv1a(bytes);
}

std::string ReplayFile::encode(const Replay& replay) {
    Writer w;
    w.out.append(kMagic);
    w.text(replay.gameVersion);
    w.fixed64(replay.dataDigest);

    const ReplayStart& s = replay.start;
    w.varint(s.seed);
    w.signedVarint(s.refreshRate);
    w.signedVarint(s.screenWidth);
    w.signedVarint(s.screenHeight);
    w.signedVarint(s.systemMemoryMB);
    w.byte(s.online);
    w.byte(s.scriptedAds);
    w.signedVarint(s.scene);
    w.varint(s.storedPrefs.size());
    for (const auto& [key, value] : s.storedPrefs) writePref(w, key, value);
    w.varint(s.prefs.size());
    for (const PrefAssignment& p : s.prefs)
        writePref(w, p.key, p.isFloat ? PrefValue(p.floatValue) : PrefValue(p.intValue));

    const LevelRunSummary& l = replay.level;
    w.signedVarint(l.level);
    w.signedVarint(l.bus);
    w.f32(l.engineTorque);
    w.f32(l.angularDrag);
    w.byte(static_cast<std::uint8_t>(l.outcome));
    w.f32(l.drivenSeconds);
    w.varint(l.startFrame);
    w.varint(l.endFrame);
    writeGhost(w, l);
    w.fixed64(l.endDigest);

    w.varint(replay.events.size());
    std::uint32_t frame = 0;
    std::uint32_t driving[2] = {0, 0};  // the last throttle's and steering's bits
    for (const ReplayEvent& e : replay.events) {
        w.varint(e.frame - frame);
        frame = e.frame;
        w.byte(static_cast<std::uint8_t>(e.kind));
        using K = ReplayEvent::Kind;
        switch (e.kind) {
            case K::Press:
            case K::Release:
                w.varint(e.index);
                w.text(e.words);
                break;
            case K::Slide:
            case K::Scroll:
                w.varint(e.index);
                w.f32(e.value);
                break;
            case K::Network:
                w.byte(e.flag);
                break;
            case K::Command:
            case K::Error:
                w.text(e.words);
                break;
            case K::CloseAd:
            case K::Quit:
                break;
            case K::Driving:
                // Steering moves a little each frame: of its bits, only the low ones change.
                w.varint(std::bit_cast<std::uint32_t>(e.value) ^ driving[0]);
                w.varint(std::bit_cast<std::uint32_t>(e.value2) ^ driving[1]);
                driving[0] = std::bit_cast<std::uint32_t>(e.value);
                driving[1] = std::bit_cast<std::uint32_t>(e.value2);
                w.byte(e.flag);
                break;
            case K::Player:
                w.f32(e.player.throttle);
                w.f32(e.player.brake);
                w.f32(e.player.steer);
                w.byte(playerBits(e.player));
                break;
            case K::FrameSeconds:
                w.f64(e.seconds);
                break;
            case K::Ghost:
                w.text(e.words);
                break;
        }
    }
    w.fixed64(fnv1a(w.out));
    return std::move(w.out);
}

ReplayFile::Decoded ReplayFile::decode(std::string_view bytes) {
    Decoded d;
    if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic) {
        d.error = "not a replay of this game";
        return d;
    }
    Reader r(bytes.substr(kMagic.size(), bytes.size() - kMagic.size() - 8));
    Replay& replay = d.replay;
    replay.gameVersion = r.text();
    // The version is read before the checksum: a file another version wrote says so.
    if (r.error.empty() && replay.gameVersion != kGameVersion) {
        d.error = "recorded by another game version (\"" + printableLine(replay.gameVersion) +
                  "\"; this is \"" + std::string(kGameVersion) + "\")";
        return d;
    }
    Reader tail(bytes.substr(bytes.size() - 8));
    if (tail.fixed64() != fnv1a(bytes.substr(0, bytes.size() - 8))) {
        d.error = "damaged or cut short (its checksum does not match)";
        return d;
    }
    replay.dataDigest = r.fixed64();

    ReplayStart& s = replay.start;
    s.seed = r.varint();
    s.refreshRate = r.number(1, 1000, "the refresh rate");
    s.screenWidth = r.number(1, 16384, "the screen width");
    s.screenHeight = r.number(1, 16384, "the screen height");
    s.systemMemoryMB = r.number(1, 1 << 30, "the system memory");
    s.online = r.byte() != 0;
    s.scriptedAds = r.byte() != 0;
    s.scene = r.number(0, 2, "the first scene");
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i) {
        std::string key = r.text();
        s.storedPrefs[key] = readPref(r);
    }
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i) {
        PrefAssignment p;
        p.key = r.text();
        const PrefValue value = readPref(r);
        p.isFloat = std::holds_alternative<float>(value);
        if (p.isFloat)
            p.floatValue = std::get<float>(value);
        else
            p.intValue = std::get<int>(value);
        s.prefs.push_back(std::move(p));
    }

    LevelRunSummary& l = replay.level;
    l.level = r.number(-1, 14, "the level");
    l.bus = r.number(0, 3, "the bus");
    l.engineTorque = r.finite("the engine torque");
    l.angularDrag = r.finite("the angular drag");
    const std::uint8_t outcome = r.byte();
    if (outcome > 2) r.fail("the level's outcome is unknown");
    l.outcome = static_cast<LevelOutcome>(outcome);
    l.drivenSeconds = r.finite("the time driven");
    l.startFrame = r.counter(1u << 30, "the level's first frame");
    l.endFrame = r.counter(1u << 30, "the frame count");
    if (l.startFrame > l.endFrame) r.fail("the level starts after the run ends");
    readGhost(r, l);
    l.endDigest = r.fixed64();

    std::uint32_t frame = 0;
    std::uint32_t driving[2] = {0, 0};
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i) {
        ReplayEvent e;
        const std::uint64_t gap = r.varint();
        if (gap > l.endFrame - frame) {
            r.fail("an input comes after the last frame");
            break;
        }
        frame += static_cast<std::uint32_t>(gap);
        e.frame = frame;
        const std::uint8_t kind = r.byte();
        using K = ReplayEvent::Kind;
        if (kind < 1 || kind > static_cast<std::uint8_t>(K::Ghost)) {
            r.fail("an input of no known kind");
            break;
        }
        e.kind = static_cast<K>(kind);
        switch (e.kind) {
            case K::Press:
            case K::Release:
                e.index = r.counter(1u << 24, "a button");
                e.words = r.text();
                break;
            case K::Slide:
            case K::Scroll:
                e.index = r.counter(1u << 24, "a slider");
                e.value = r.f32();
                break;
            case K::Network:
                e.flag = r.byte() != 0;
                break;
            case K::Command:
            case K::Error:
                e.words = r.text();
                break;
            case K::CloseAd:
            case K::Quit:
                break;
            case K::Driving:
                for (std::uint32_t& bits : driving)
                    bits ^= static_cast<std::uint32_t>(r.counter(0xffffffffu, "the driving input"));
                e.value = std::bit_cast<float>(driving[0]);
                e.value2 = std::bit_cast<float>(driving[1]);
                if (!std::isfinite(e.value) || !std::isfinite(e.value2))
                    r.fail("the driving input is not a finite number");
                e.flag = r.byte() != 0;
                break;
            case K::Player: {
                e.player.throttle = r.finite("the throttle");
                e.player.brake = r.finite("the brake");
                e.player.steer = r.finite("the steering");
                const std::uint8_t bits = r.byte();
                e.player.horn = bits & 1;
                e.player.pause = bits & 2;
                e.player.respawn = bits & 4;
                e.player.screenshot = bits & 8;
                e.player.fullscreen = bits & 16;
                e.player.focusLost = bits & 32;
                e.player.camera = bits & 64;
                break;
            }
            case K::FrameSeconds:
                e.seconds = r.f64();
                if (!std::isfinite(e.seconds) || e.seconds < 0 || e.seconds > 1)
                    r.fail("a frame's length is out of range");
                break;
            case K::Ghost: {
                e.words = r.text(kLargestFile);
                LevelRunSummary ghost;
                if (r.error.empty() && !decodeGhost(e.words, ghost)) r.fail("a ghost is damaged");
                break;
            }
        }
        replay.events.push_back(std::move(e));
    }
    if (r.error.empty() && !r.atEnd()) r.fail("there is more after its end");
    if (!r.error.empty()) d.error = "damaged (" + r.error + ")";
    return d;
}

ReplayFile::Loaded ReplayFile::load(const std::filesystem::path& file) {
    Loaded loaded;
    const std::string name = echoedFileName(file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        loaded.error = name + ": cannot be read";
        return loaded;
    }
    std::string bytes(kLargestFile + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > kLargestFile) {
        loaded.error =
            name + ": is larger than a replay can be (" + std::to_string(kLargestFile) + " bytes)";
        return loaded;
    }
    Decoded decoded = decode(bytes);
    if (!decoded.error.empty()) {
        loaded.error = name + ": " + decoded.error;
        return loaded;
    }
    loaded.replay = std::move(decoded.replay);
    return loaded;
}

bool ReplayFile::save(const Replay& replay, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string bytes = encode(replay);
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    for (std::size_t at = 0; written && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            written = false;
        else
            at += static_cast<std::size_t>(n);
    }
    written = written && ::fsync(fd) == 0;
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = std::string(std::strerror(errno));
        std::filesystem::remove(temporary, ec);
        return false;
    }
    // The rename itself survives a power cut once the folder is synced.
    if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace owl
