/*
 * Writes the run's trace as JSON text, one object per line. Trace::line hands out a TraceLine that
 * opens the object with the current stamp and the kind; chained field calls append to its text,
 * and its destructor closes the object and passes it to Trace::write, which feeds the stream and
 * the listener. With neither of them set, the builder holds a null Trace and its calls do nothing.
 */
#include "core/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace owl {

namespace {
// Clock values are printed to the microsecond so that lines stay short and stable.
void appendClock(std::string& out, double seconds) {
    char buffer[48];
    // Rounding to whole millionths first keeps the shortest printed form short: 1.23456789 comes
    // out as 1.234568.
    const double rounded = std::round(seconds * 1e6) / 1e6;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    out.append(buffer, ec == std::errc() ? end : buffer);
}
}  // namespace

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 if it is not one.
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The first byte is read unchecked, so the text must not be empty; appendJsonString calls this
    // only while a byte is left.
    const unsigned char first = byte(0);
    std::size_t length = 0;
    unsigned lowest = 0;
    // 0x80 to 0xbf are continuation bytes, and 0xc0 and 0xc1 could only start overlong forms, so
    // none of them may lead a sequence.
    if (first >= 0xc2 && first <= 0xdf)
        length = 2, lowest = 0x80;
    else if (first >= 0xe0 && first <= 0xef)
        length = 3, lowest = 0x800;
    else if (first >= 0xf0 && first <= 0xf4)
        length = 4, lowest = 0x10000;
    else
        return 0;
    if (text.size() < length) return 0;
    // The mask drops the length marker from the lead byte: 0x1f, 0x0f or 0x07 for two, three or
    // four bytes. Each further byte adds six bits, so e2 82 ac runs 0x2, 0x82, 0x20ac.
    unsigned code = first & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (code < lowest || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
    return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Bytes that are not UTF-8 (an edited store's keys) become U+FFFD, so every line
            // stays valid JSON.
            const std::size_t length = utf8Length(text.substr(i));
            // Only one byte is skipped, so the scan picks up again at the very next one. For e2 82
            // followed by a quote this gives two replacements, and the quote is still seen and
            // escaped.
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // JSON forbids raw control characters in strings. The escape is six characters and
                // a terminator, which fits the eight bytes.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; a string keeps the line parseable and the value visible.
        appendJsonString(out, std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf"));
        return;
    }
    char buffer[48];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Floats have their own overload because to_chars gives the shortest text that reads back as the
// same type: 0.1f prints as 0.1, but widened to double it would print as 0.10000000149011612.
void appendJsonNumber(std::string& out, float value) {
    if (!std::isfinite(value)) {
        appendJsonNumber(out, static_cast<double>(value));
        return;
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Whether the trace is on is settled here, once per line; a sink set while a builder is alive does
// not revive it.
TraceLine Trace::line(std::string_view kind) {
    return TraceLine(enabled() ? this : nullptr, kind);
}

void Trace::write(const std::string& line) {
    if (out_) {
        *out_ << line << '\n';
        // Flushing after each line means a run that ends abruptly still leaves the lines written
        // before.
        out_->flush();
    }
    if (listener_) listener_(line);
}

TraceLine::TraceLine(Trace* trace, std::string_view kind) : trace_(trace) {
    if (!trace_) return;
    // The stamp goes into the text now, so a later setStamp does not change a line already begun.
    const Trace::Stamp& s = trace_->stamp_;
    text_.reserve(160);
    text_ = "{\"frame\":";
    text_ += std::to_string(s.frame);
    text_ += ",\"t\":";
    appendClock(text_, s.gameTime);
    text_ += ",\"rt\":";
    appendClock(text_, s.realTime);
    text_ += ",\"st\":";
    appendClock(text_, s.sceneTime);
    text_ += ",\"kind\":";
    appendJsonString(text_, kind);
}

// A chained temporary is written at the end of its statement. A named builder is written when its
// scope ends, so after any line finished meanwhile.
TraceLine::~TraceLine() {
    if (!trace_) return;
    text_.push_back('}');
    trace_->write(text_);
}

// The leading comma is right even for the first field, since the constructor has already written
// the stamp and kind. Callers check trace_ first.
void TraceLine::key(std::string_view key) {
    text_.push_back(',');
    appendJsonString(text_, key);
    text_.push_back(':');
}

TraceLine& TraceLine::str(std::string_view k, std::string_view value) {
    if (!trace_) return *this;
    key(k);
    appendJsonString(text_, value);
    return *this;
}

TraceLine& TraceLine::num(std::string_view k, double value) {
    if (!trace_) return *this;
    key(k);
    appendJsonNumber(text_, value);
    return *this;
}

TraceLine& TraceLine::num(std::string_view k, float value) {
    if (!trace_) return *this;
    key(k);
    appendJsonNumber(text_, value);
    return *this;
}

TraceLine& TraceLine::num(std::string_view k, int value) {
    if (!trace_) return *this;
    key(k);
    text_ += std::to_string(value);
    return *this;
}

TraceLine& TraceLine::num(std::string_view k, std::int64_t value) {
    if (!trace_) return *this;
    key(k);
    text_ += std::to_string(value);
    return *this;
}

TraceLine& TraceLine::boolean(std::string_view k, bool value) {
    if (!trace_) return *this;
    key(k);
    text_ += value ? "true" : "false";
    return *this;
}

TraceLine& TraceLine::vec(std::string_view k, const Vec3& v) {
    if (!trace_) return *this;
    key(k);
    text_.push_back('[');
    appendJsonNumber(text_, v.x);
    text_.push_back(',');
    appendJsonNumber(text_, v.y);
    text_.push_back(',');
    appendJsonNumber(text_, v.z);
    text_.push_back(']');
    return *this;
}

TraceLine& TraceLine::rgba(std::string_view k, float r, float g, float b, float a) {
    if (!trace_) return *this;
    key(k);
    text_.push_back('[');
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) {
        if (i) text_.push_back(',');
        appendJsonNumber(text_, values[i]);
    }
    text_.push_back(']');
    return *this;
}

}  // namespace owl
