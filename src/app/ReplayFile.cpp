/*
 * Packs a recorded run into one compact string of bytes, unpacks such a string with every range
 * checked, and moves it to and from disk. The bytes are a magic word, the game's version, the
 * start, the level's summary with its ghost path, the events and a checksum of all before it.
 * Encoding and decoding walk the same fields in the same order, and both keep the last frame,
 * driving input, devices' input and frame length, since events are stored as changes from these. A
 * change to one side therefore needs the same change in the other. Loading reads the file and
 * decodes it; saving encodes first and then replaces the file by a rename.
 */
#include "app/ReplayFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "physics/DrivingInput.h"
#include "scenes/InputText.h"

namespace owl {

namespace {

// Written bare, with no length before it, so `decode` can compare the first nine bytes before it
// reads anything else.
constexpr std::string_view kMagic = "OWLREPLAY";
// The limit `Reader::text` applies unless its caller names another, as the ghost event does.
constexpr std::size_t kLongestWords = 4096;
constexpr std::size_t kMostEntries = 10'000'000;
// The farthest a ghost's pose may be, in centimetres (42 km) or milliradians: small enough that
// a float holds it to the unit, so a path read back writes back the same.
constexpr std::int64_t kFarthest = 1 << 22;

// 64-bit FNV-1a. The product is meant to wrap, and the cast to unsigned char gives bytes from 0x80
// up the same hash whether the platform's char is signed or not.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Appends to `out` and has no way to fail; each method has a counterpart of the same name in
// `Reader`.
class Writer {
  public:
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xac
    // 0x02, and anything below 128 takes one byte.
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            out.push_back(static_cast<char>((value & 0x7f) | 0x80));
            value >>= 7;
        }
        out.push_back(static_cast<char>(value));
    }
    void signedVarint(std::int64_t value) {
        // Zigzag: the sign moves to the lowest bit, so small numbers of either sign stay short: 0,
        // -1, 1, -2 become 0, 1, 2, 3. A plain cast would make -1 the longest varint there is.
        varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
    }
    void byte(std::uint8_t value) { out.push_back(static_cast<char>(value)); }
    void fixed64(std::uint64_t value) {
        // Lowest byte first, by shifts rather than a memory copy, so the file is the same whatever
        // the machine's byte order.
        for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void f32(float value) {
        // The exact bits are kept, so a negative zero, an infinity or a NaN comes back as it was.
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
    // Ten bytes at most, as ten times seven bits covers 64. After a fault `byte` gives 0, which
    // has no continuation bit, so the loop ends at once.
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
        // Undoes the zigzag: the lowest bit becomes a mask of all ones or all zeros, so 3 gives 1
        // ^ -1 = -2.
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
        // The size is compared with the bytes left instead of being added to `at_`, so a huge size
        // cannot wrap round and pass.
        if (size > longest || size > in_.size() - at_) return fail("a text runs past its end"), "";
        std::string value(in_.substr(at_, size));
        at_ += size;
        return value;
    }
    // A count of entries that each take at least one byte: never more than the bytes left.
    std::size_t count() {
        const std::uint64_t n = varint();
        // Checked before a caller loops on the number, so a damaged count cannot ask for millions
        // of entries from a short file.
        if (n > kMostEntries || n > in_.size() - at_)
            return fail("a list is longer than the file"), 0;
        return n;
    }
    // On a fault the result is `lowest`, so the caller goes on with a value inside its range until
    // the error is looked at.
    int number(int lowest, int highest, const char* what) {
        const std::int64_t v = signedVarint();
        if (v < lowest || v > highest) return fail(std::string(what) + " is out of range"), lowest;
        return static_cast<int>(v);
    }
    // The bound is checked on all 64 bits before the cast, which would otherwise drop the high
    // ones and let a far too large number through.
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
        // The first reason is kept, since later ones only follow from it. Going to the end makes
        // each later `byte` fail too and give 0, which is what turns the rest of the reading into
        // zeros.
        if (error.empty()) error = why;
        at_ = in_.size();
    }
    // Also true after a fault, because `fail` goes to the end: it shows a complete read only
    // together with an empty `error`.
    [[nodiscard]] bool atEnd() const { return at_ == in_.size(); }
    std::string error;

  private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// The key, then a byte for the type (0 a whole number, 1 a float), then the value. The type has to
// be stored because the same number as the other type is a different `PrefValue`.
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
    // With an unknown kind the reader is already at its end, so the line below gives 0.0 and the
    // error stands.
    if (kind != 1) r.fail("a stored value has no known kind");
    // The store may hold an infinity (a hostile profile); it is played back as it was.
    return r.f32();
}

// Stricter than `==`, which takes 0 and -0 as equal, and kinder to a NaN, which never equals
// itself. An input is left out of the file only when it would come back bit for bit.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// An input's kind and the frames since the one before share a byte: the kind in the low four
// bits (0: a kind past 15, in a byte of its own after), the frames in the high four (15: more,
// in a number after).
void writeEventHead(Writer& w, ReplayEvent::Kind kind, std::uint32_t gap) {
    // `Driving` (10) one frame after the last event is the single byte 10 | 1 << 4 = 26. A gap of
    // 20 puts 15 in the high bits and a varint 5 after it; a gap of exactly 15 is followed by a 0.
    const auto k = static_cast<std::uint8_t>(kind);
    w.byte(static_cast<std::uint8_t>((k < 16 ? k : 0) | std::min<std::uint32_t>(gap, 15) << 4));
    if (k >= 16) w.byte(k);
    if (gap >= 15) w.varint(gap - 15);
}

std::uint8_t readEventHead(Reader& r, std::uint64_t& gap) {
    const std::uint8_t head = r.byte();
    // The kind's own byte comes before the long gap, as `writeEventHead` puts it. A 0 there too is
    // passed on, and `decode` refuses it.
    const std::uint8_t kind = head & 15 ? head & 15 : r.byte();
    gap = head >> 4;
    if (gap == 15) {
        const std::uint64_t more = r.varint();
        // Adding 15 to a number near the top of 64 bits would wrap to a small gap. A number this
        // large is handed on as it is, and `decode` refuses it because no run has more than 1 <<
        // 30 frames.
        gap = more > (1u << 30) ? more : 15 + more;
    }
    return kind;
}

// The horn has the lowest bit so that the writer can shift it away and keep it in the event's
// first byte. Pause with camera is 66 here and 33 after the shift, which `decode` tests with 1 and
// 32: the order here and the masks there must agree.
std::uint8_t playerBits(const PlayerInput& p) {
    return static_cast<std::uint8_t>(p.horn | p.pause << 1 | p.respawn << 2 | p.screenshot << 3 |
                                     p.fullscreen << 4 | p.focusLost << 5 | p.camera << 6);
}

// A pad's stick reads as a whole number of 32767ths: such a value is written as the change of
// that number from the one before; anything else (a key's 1, the autopilot's steering) as the
// bits that changed. The lowest bit of the number written says which.
std::int64_t padSteps(float value) {
    // The clamp keeps `llround` in range for any finite value, and is wide enough for a stick's
    // lowest reading, -32768, which lies just below -1.
    return std::llround(std::clamp(static_cast<double>(value), -2.0, 2.0) * 32767.0);
}

bool isPadValue(float value) {
    // Found by trying: the value counts only if turning its steps back into a float gives the same
    // bits. 0.5 rounds to 16384 steps, which read back as about 0.500015, so it is stored as bits
    // instead.
    const std::int64_t steps = padSteps(value);
    return steps >= -32768 && steps <= 32767 &&
           std::bit_cast<std::uint32_t>(static_cast<float>(steps) / 32767.0f) ==
               std::bit_cast<std::uint32_t>(value);
}

void writeAxis(Writer& w, float value, float before) {
    if (isPadValue(value)) {
        // `before` need not be a pad value: `readAxis` rounds it in the same way, so both sides
        // count from the same step. A change of -1 is 1 after the zigzag and 2 after the shift,
        // one byte.
        const std::int64_t step = padSteps(value) - padSteps(before);
        w.varint(((static_cast<std::uint64_t>(step) << 1) ^ static_cast<std::uint64_t>(step >> 63))
                 << 1);
    } else {
        w.varint(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value) ^
                                            std::bit_cast<std::uint32_t>(before))
                     << 1 |
                 1);
    }
}

float readAxis(Reader& r, float before, const char* what) {
    const std::uint64_t code = r.varint();
    float value = 0;
    if (code & 1) {
        // Only 32 bits can have changed in a float; a larger number would lose its top bits in the
        // cast below.
        if (code >> 1 > 0xffffffffu) return r.fail(std::string(what) + " is out of range"), 0.0f;
        value = std::bit_cast<float>(static_cast<std::uint32_t>(code >> 1) ^
                                     std::bit_cast<std::uint32_t>(before));
    } else {
        const std::uint64_t zigzag = code >> 1;
        const std::int64_t step =
            static_cast<std::int64_t>(zigzag >> 1) ^ -static_cast<std::int64_t>(zigzag & 1);
        // `before` is rounded just as the writer did it, and the range test after it is the one
        // `isPadValue` makes, so no step outside a stick's reach is taken.
        const std::int64_t steps = padSteps(before) + step;
        if (steps < -32768 || steps > 32767)
            return r.fail(std::string(what) + " is out of range"), 0.0f;
        value = static_cast<float>(steps) / 32767.0f;
    }
    // The changed bits can add up to an infinity or a NaN. Refusing it here also keeps it from
    // becoming the `before` of the next change.
    if (!std::isfinite(value)) return r.fail(std::string(what) + " is not a finite number"), 0.0f;
    return value;
}

// A frame's length on the desktop's clock is a whole number of nanoseconds: written as the
// change from the frame before; any other length as its bits.
std::int64_t nanoseconds(double seconds) {
    // Anything outside 0 to 1 second is pulled to the nearer end, so `isNanoseconds` finds
    // different bits and such a length is stored whole.
    return std::llround(std::clamp(seconds, 0.0, 1.0) * 1e9);
}

bool isNanoseconds(double seconds) {
    // 0.016666667 passes, as it is 16666667 nanoseconds exactly as the division gives it; 1.0 /
    // 60.0 has more digits, fails and takes eight bytes.
    return std::bit_cast<std::uint64_t>(static_cast<double>(nanoseconds(seconds)) / 1e9) ==
           std::bit_cast<std::uint64_t>(seconds);
}

// A pose's four numbers are written as small as they fit, four poses' sizes in a byte ahead
// of them: within -1..1 two bits each, within -8..7 four bits each, else a varint each.
enum class PoseSize : std::uint8_t { Tiny = 0, Small = 1, Large = 2 };

// The widest of the four numbers decides for the whole pose: 0, 1, -1, 0 is Tiny, 0, 1, -1, 5 is
// Small, and a single 8 makes it Large.
PoseSize poseSize(const std::array<std::int64_t, 4>& steps) {
    PoseSize size = PoseSize::Tiny;
    for (const std::int64_t step : steps) {
        if (step < -8 || step > 7) return PoseSize::Large;
        if (step < -1 || step > 1) size = PoseSize::Small;
    }
    return size;
}

// Checkpoint times are stored as exact floats, whereas the path is rounded to its units. The same
// bytes serve inside a replay and, through `encodeGhost`, alone.
void writeGhost(Writer& w, const LevelRunSummary& l) {
    w.varint(l.checkpointTimes.size());
    for (const float t : l.checkpointTimes) w.f32(t);
    // The path in centimetres and milliradians, each pose as its difference from where the two
    // before it would put it: a bus keeps its speed and turn from one pose to the next.
    std::vector<std::array<std::int64_t, 4>> steps;
    steps.reserve(l.path.size());
    std::int64_t last[4] = {0, 0, 0, 0}, moved[4] = {0, 0, 0, 0};
    for (const GhostPose& p : l.path) {
        const double units[4] = {p.x * 100.0, p.y * 100.0, p.z * 100.0, p.yaw * 1000.0};
        std::array<std::int64_t, 4>& step = steps.emplace_back();
        for (int i = 0; i < 4; ++i) {
            // A bus lost far off the city is kept at the world's edge: the file stays readable.
            const double far = static_cast<double>(kFarthest);
            // A NaN would slip through the clamp, and `llround` has no defined result for one, so
            // a number that is not finite is written as 0.
            const double unit = std::isfinite(units[i]) ? units[i] : 0.0;
            const std::int64_t now = std::llround(std::clamp(unit, -far, far));
            // For an x of 1000, 1100 and 1205 cm the steps are 1000, then 1100 - 1000 - 1000 =
            // -900, as the first pose counts as a move from 0, then 1205 - 1100 - 100 = 5. The
            // differences are taken between rounded numbers, so rounding never adds up along the
            // path.
            step[i] = now - last[i] - moved[i];
            moved[i] = now - last[i];
            last[i] = now;
        }
    }
    w.varint(steps.size());
    // The sizes must be known before the first pose of a group is written, which is why all steps
    // are gathered first. A last group of fewer than four leaves its spare bits 0.
    for (std::size_t group = 0; group < steps.size(); group += 4) {
        const std::size_t end = std::min(group + 4, steps.size());
        std::uint8_t sizes = 0;
        for (std::size_t i = group; i < end; ++i)
            sizes |= static_cast<std::uint8_t>(static_cast<std::uint8_t>(poseSize(steps[i]))
                                               << 2 * (i - group));
        w.byte(sizes);
        for (std::size_t i = group; i < end; ++i) {
            const auto& step = steps[i];
            switch (poseSize(step)) {
                case PoseSize::Tiny:
                    // Each step is raised by 1 to 0..2 and takes two bits: 0, 1, -1, 0 becomes 1 |
                    // 2 << 2 | 0 << 4 | 1 << 6 = 73.
                    w.byte(static_cast<std::uint8_t>((step[0] + 1) | (step[1] + 1) << 2 |
                                                     (step[2] + 1) << 4 | (step[3] + 1) << 6));
                    break;
                case PoseSize::Small:
                    w.byte(static_cast<std::uint8_t>((step[0] + 8) | (step[1] + 8) << 4));
                    w.byte(static_cast<std::uint8_t>((step[2] + 8) | (step[3] + 8) << 4));
                    break;
                case PoseSize::Large:
                    for (const std::int64_t v : step) w.signedVarint(v);
                    break;
            }
        }
    }
}

// Adds to the lists in `l` without clearing them, so they must be empty at the start. Both loops
// stop at the first fault, before the zeros that follow it could fill the lists.
void readGhost(Reader& r, LevelRunSummary& l) {
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i)
        l.checkpointTimes.push_back(r.finite("a checkpoint time"));
    std::int64_t last[4] = {0, 0, 0, 0}, moved[4] = {0, 0, 0, 0};
    std::uint8_t sizes = 0;
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i) {
        // One byte of sizes serves poses i to i + 3, the first in its lowest two bits, as
        // `writeGhost` groups them.
        if (i % 4 == 0) sizes = r.byte();
        std::int64_t step[4] = {0, 0, 0, 0};
        switch ((sizes >> 2 * (i % 4)) & 3) {
            case static_cast<int>(PoseSize::Tiny): {
                const std::uint8_t b = r.byte();
                for (int k = 0; k < 4; ++k) step[k] = ((b >> 2 * k) & 3) - 1;
                break;
            }
            case static_cast<int>(PoseSize::Small):
                for (int k = 0; k < 4; k += 2) {
                    const std::uint8_t b = r.byte();
                    step[k] = (b & 15) - 8;
                    step[k + 1] = (b >> 4) - 8;
                }
                break;
            case static_cast<int>(PoseSize::Large):
                for (std::int64_t& v : step) v = r.signedVarint();
                break;
            default:
                r.fail("the bus's path is damaged");
                return;
        }
        for (int k = 0; k < 4; ++k) {
            // Each step and the place it reaches are bounded before they are added, so a
            // damaged path is refused rather than overflowing.
            if (step[k] > 4 * kFarthest || step[k] < -4 * kFarthest) {
                r.fail("the bus's path jumps too far");
                return;
            }
            const std::int64_t now = last[k] + moved[k] + step[k];
            if (now > kFarthest || now < -kFarthest) {
                r.fail("the bus's path leaves the world");
                return;
            }
            // Kept in whole units like the writer's, not taken from the floats below, so the next
            // pose starts from exactly the same numbers.
            moved[k] = now - last[k];
            last[k] = now;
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

// Adds to `run`, so pass one with an empty path and no checkpoint times. On false it may hold the
// poses read before the fault.
bool ReplayFile::decodeGhost(std::string_view bytes, LevelRunSummary& run) {
    Reader r(bytes);
    readGhost(r, run);
    // Bytes left over count as damage too: the ghost must fill `bytes` exactly.
    return r.error.empty() && r.atEnd();
}

// The same hash that `encode` puts at a file's end.
std::uint64_t ReplayFile::checksum(std::string_view bytes) {
    return fnv1a(bytes);
}

// The fields go out with no names or tags, so their order here is the format: whatever is added or
// moved must be added or moved in `decode` as well.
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
    // A list, unlike the stored ones above: its order and any key given twice are kept.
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
    // These four start at the same defaults as in `decode` and are brought up to date after each
    // event that changes them. If one side missed an update, every later change would be applied
    // to the wrong value.
    DrivingInput driving;  // the last driving input
    PlayerInput player;    // the last devices' input
    double frameSeconds = 0;
    for (const ReplayEvent& e : replay.events) {
        // Needs the events in order of frame: the difference is unsigned, and an earlier frame
        // would wrap to a huge gap.
        writeEventHead(w, e.kind, e.frame - frame);
        frame = e.frame;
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
            case K::Autopilot:
                w.byte(e.flag);
                break;
            case K::Command:
            case K::Error:
                w.text(e.words);
                break;
            case K::CloseAd:
            case K::Quit:
            case K::AutopilotInput:
                break;
            case K::Driving: {
                // The devices' input handed on as it was needs no numbers of its own.
                const bool asDevices =
                    sameBits(e.value, std::clamp(player.throttle, -1.0f, 1.0f)) &&
                    sameBits(e.value2, std::clamp(player.steer, -1.0f, 1.0f));
                // An axis that has not changed costs only its 0 bit. With the throttle alone
                // changed and the brake on, the byte is 1 | 2 = 3 and one number follows.
                const bool throttle = !asDevices && !sameBits(e.value, driving.throttle);
                const bool steer = !asDevices && !sameBits(e.value2, driving.steer);
                w.byte(static_cast<std::uint8_t>(e.flag | throttle << 1 | steer << 2 |
                                                 asDevices << 3));
                if (throttle) writeAxis(w, e.value, driving.throttle);
                if (steer) writeAxis(w, e.value2, driving.steer);
                // Updated even when the devices' input stood in for the numbers, since the next
                // `Driving` is compared with what was really in force.
                driving = {e.value, e.value2, e.flag};
                break;
            }
            case K::Player: {
                const PlayerInput& p = e.player;
                const bool throttle = !sameBits(p.throttle, player.throttle);
                const bool brake = !sameBits(p.brake, player.brake);
                const bool steer = !sameBits(p.steer, player.steer);
                // The six other buttons get a byte only when one is down, so an event with a new
                // steer and the horn is the byte 4 | 8 = 12 and one number.
                const std::uint8_t pressed = playerBits(p) >> 1;  // all but the horn
                w.byte(static_cast<std::uint8_t>(throttle | brake << 1 | steer << 2 | p.horn << 3 |
                                                 (pressed != 0) << 4));
                if (pressed) w.byte(pressed);
                if (throttle) writeAxis(w, p.throttle, player.throttle);
                if (brake) writeAxis(w, p.brake, player.brake);
                if (steer) writeAxis(w, p.steer, player.steer);
                player = p;
                break;
            }
            case K::FrameSeconds:
                // An even code is a change in nanoseconds: from 16666700 to 16666667 is -33, 65
                // after the zigzag and 130 after the shift, two bytes. The odd code 1 can
                // therefore announce eight bytes of raw bits.
                if (isNanoseconds(e.seconds)) {
                    const std::int64_t change = nanoseconds(e.seconds) - nanoseconds(frameSeconds);
                    w.varint(((static_cast<std::uint64_t>(change) << 1) ^
                              static_cast<std::uint64_t>(change >> 63))
                             << 1);
                } else {
                    w.varint(1);
                    w.f64(e.seconds);
                }
                frameSeconds = e.seconds;
                break;
            case K::Ghost:
                w.text(e.words);
                break;
        }
    }
    // Taken before it is appended, so it covers everything ahead of it, the magic word included.
    w.fixed64(fnv1a(w.out));
    return std::move(w.out);
}

// On a fault the replay comes back partly filled beside the error, so look at `error` before using
// it.
ReplayFile::Decoded ReplayFile::decode(std::string_view bytes) {
    Decoded d;
    // The length test comes first because the sizes below are unsigned: with fewer than 17 bytes,
    // subtracting the magic word and the checksum would wrap.
    if (bytes.size() < kMagic.size() + 8 || bytes.substr(0, kMagic.size()) != kMagic) {
        d.error = "not a replay of this game";
        return d;
    }
    // Sees neither the magic word nor the checksum, so reaching its end means that exactly the
    // contents were read.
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
    // Any seed will do; the numbers after it are held to ranges, and one outside them makes the
    // whole file refused rather than being pulled in.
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
        // A key that comes twice keeps its last value.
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
    // The cast below may then make a value the enum has no name for, but the error is set and
    // `load` drops the replay.
    if (outcome > 2) r.fail("the level's outcome is unknown");
    l.outcome = static_cast<LevelOutcome>(outcome);
    l.drivenSeconds = r.finite("the time driven");
    l.startFrame = r.counter(1u << 30, "the level's first frame");
    l.endFrame = r.counter(1u << 30, "the frame count");
    // Together with the bounds above this gives startFrame <= endFrame <= 1 << 30, and the event
    // loop relies on the latter.
    if (l.startFrame > l.endFrame) r.fail("the level starts after the run ends");
    readGhost(r, l);
    l.endDigest = r.fixed64();

    std::uint32_t frame = 0;
    DrivingInput driving;
    PlayerInput player;
    double frameSeconds = 0;
    for (std::size_t i = 0, n = r.count(); i < n && r.error.empty(); ++i) {
        ReplayEvent e;
        using K = ReplayEvent::Kind;
        std::uint64_t gap = 0;
        const std::uint8_t kind = readEventHead(r, gap);
        // `frame` never passes `endFrame`, so the subtraction cannot wrap, and a gap that gets
        // through fits the 32-bit cast below. An event on `endFrame` itself is still accepted.
        if (gap > l.endFrame - frame) {
            r.fail("an input comes after the last frame");
            break;
        }
        frame += static_cast<std::uint32_t>(gap);
        e.frame = frame;
        // Tested before the cast, against the last kind of the enum: a kind added after
        // `AutopilotInput` needs this bound moved.
        if (kind < 1 || kind > static_cast<std::uint8_t>(K::AutopilotInput)) {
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
            case K::Autopilot:
                e.flag = r.byte() != 0;
                break;
            case K::Command:
            case K::Error:
                e.words = r.text();
                break;
            case K::CloseAd:
            case K::Quit:
            case K::AutopilotInput:
                break;
            case K::Driving: {
                const std::uint8_t bits = r.byte();
                // Bit 8 says that the devices' input was handed on, so it cannot come with 2 or 4,
                // which announce numbers of their own. The writer never sets them together.
                if (bits > 15 || (bits & 8 && bits & 6)) r.fail("the driving input is damaged");
                e.flag = bits & 1;
                if (bits & 8) {
                    // The same clamp of the last `Player` event that `encode` compared with, so
                    // the result has the same bits.
                    e.value = std::clamp(player.throttle, -1.0f, 1.0f);
                    e.value2 = std::clamp(player.steer, -1.0f, 1.0f);
                } else {
                    e.value =
                        bits & 2 ? readAxis(r, driving.throttle, "the throttle") : driving.throttle;
                    e.value2 =
                        bits & 4 ? readAxis(r, driving.steer, "the steering") : driving.steer;
                }
                driving = {e.value, e.value2, e.flag};
                break;
            }
            case K::Player: {
                const std::uint8_t bits = r.byte();
                // Five bits are in use here and six in the byte of buttons; anything above means
                // damage.
                if (bits > 31) r.fail("the devices' input is damaged");
                const std::uint8_t pressed = bits & 16 ? r.byte() : 0;
                if (pressed > 63) r.fail("the devices' input is damaged");
                PlayerInput& p = e.player;
                p.throttle =
                    bits & 1 ? readAxis(r, player.throttle, "the throttle") : player.throttle;
                p.brake = bits & 2 ? readAxis(r, player.brake, "the brake") : player.brake;
                p.steer = bits & 4 ? readAxis(r, player.steer, "the steering") : player.steer;
                p.horn = bits & 8;
                p.pause = pressed & 1;
                p.respawn = pressed & 2;
                p.screenshot = pressed & 4;
                p.fullscreen = pressed & 8;
                p.focusLost = pressed & 16;
                p.camera = pressed & 32;
                player = p;
                break;
            }
            case K::FrameSeconds: {
                const std::uint64_t code = r.varint();
                // The code 1 must be tested before the other odd ones, which `encode` never
                // writes.
                if (code == 1) {
                    e.seconds = r.f64();
                } else if (code & 1) {
                    r.fail("a frame's length is damaged");
                } else {
                    const std::uint64_t zigzag = code >> 1;
                    const std::int64_t change = static_cast<std::int64_t>(zigzag >> 1) ^
                                                -static_cast<std::int64_t>(zigzag & 1);
                    // Bounded before it is added: a frame lasts at most a second.
                    if (change < -1'000'000'000 || change > 1'000'000'000)
                        r.fail("a frame's length is out of range");
                    else
                        e.seconds = static_cast<double>(nanoseconds(frameSeconds) + change) / 1e9;
                }
                // Catches what the bound on the change lets through, such as a change of -5 from a
                // length of 0, and also raw bits that are negative, too long or not a number.
                if (!std::isfinite(e.seconds) || e.seconds < 0 || e.seconds > 1)
                    r.fail("a frame's length is out of range");
                frameSeconds = e.seconds;
                break;
            }
            case K::Ghost: {
                e.words = r.text(kLargestFile);
                // Unpacked only to check it: the event keeps the packed bytes, and this copy is
                // dropped. A damaged ghost is so found on loading and not in the middle of a
                // playback.
                LevelRunSummary ghost;
                if (r.error.empty() && !decodeGhost(e.words, ghost)) r.fail("a ghost is damaged");
                break;
            }
        }
        replay.events.push_back(std::move(e));
    }
    // Without this a count that is too small would pass unnoticed, with the events after it left
    // out.
    if (r.error.empty() && !r.atEnd()) r.fail("there is more after its end");
    if (!r.error.empty()) d.error = "damaged (" + r.error + ")";
    return d;
}

// Each error starts with the file's name, and the replay is filled in only when there is no error.
ReplayFile::Loaded ReplayFile::load(const std::filesystem::path& file) {
    Loaded loaded;
    const std::string name = echoedFileName(file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        loaded.error = name + ": cannot be read";
        return loaded;
    }
    // One byte more than allowed, so that a file that is too large shows itself without its size
    // being asked for, and no more than that is ever read.
    std::string bytes(kLargestFile + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A shorter file makes the read end early; `gcount` tells how much came, and the rest of the
    // buffer is cut off.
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

// Writes a temporary file beside the target and renames it over the old one, so a failure while
// writing leaves an earlier replay as it was.
bool ReplayFile::save(const Replay& replay, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // A failure here is not reported by itself: the open below then fails and gives the reason.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string bytes = encode(replay);
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    for (std::size_t at = 0; written && at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        // A signal that came before anything was written is no error, so the same bytes are tried
        // again. A short write just moves `at` on.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            written = false;
        else
            at += static_cast<std::size_t>(n);
    }
    // The contents must reach the disk before the rename, or a power cut could leave the final
    // name on an empty or partial file.
    written = written && ::fsync(fd) == 0;
    // `close` stands first so that it runs even after a failed write, and its own failure counts,
    // as some file systems report a write error only there.
    if (fd >= 0) written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), file.c_str()) != 0) {
        // The text is taken before the temporary file is removed, since that call may change
        // `errno`.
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
    // The folder's sync is done as far as it can be: if it fails, the replay is still in place
    // under its name, so the save counts as done.
    return true;
}

}  // namespace owl
