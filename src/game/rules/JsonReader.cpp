/*
 * Reads a JSON text into a tree of JsonValue by recursive descent, and quotes strings for writing.
 * ReadJson makes a Reader for a single pass; ReadValue looks at one character and hands over to
 * the method for that form, and objects and arrays call it again for what they hold. They share
 * pos_, which only moves forward, and on failure return false with the first error kept in error_.
 * Whole numbers that fit are converted; other numbers are only checked for their form.
 */
#include "game/rules/JsonReader.h"

#include <cstdio>

namespace tessel::rules {

namespace {

// It holds a view and no copy, so the text must outlive the reader. pos_ is the next unread byte
// and is not reset, so one reader serves one ReadAll.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonRead ReadAll() {
        JsonRead read;
        JsonValue value;
        if (!ReadValue(value, 0)) {
            read.error = error_;
            return read;
        }
        SkipSpace();
        // One value must make up the whole text: "1 2" fails here at byte 2.
        if (pos_ != text_.size()) {
            read.error = At("text after the JSON value");
            return read;
        }
        read.value = std::move(value);
        return read;
    }

  private:
    std::string At(const char* what) const {
        return std::string(what) + " at byte " + std::to_string(pos_);
    }
    // The first failure is the one nearest the cause. ReadObject may call this again after
    // ReadString has failed on a name, and the earlier message and position stay.
    bool Fail(const char* what) {
        if (error_.empty()) {
            error_ = At(what);
        }
        return false;
    }
    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    // Moves on only when the word matches. What follows is not looked at: in "trueX" the word is
    // taken, and the X is refused by whoever reads on.
    bool Word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) {
            return false;
        }
        pos_ += word.size();
        return true;
    }

    bool ReadValue(JsonValue& out, int depth) {
        // The depth is the number of containers around the value, 0 at the top. The limit bounds
        // the recursion, so deeply nested input ends in an error before it can use up the stack.
        if (depth > kMaxJsonDepth) {
            return Fail("nesting too deep");
        }
        SkipSpace();
        if (pos_ >= text_.size()) {
            return Fail("unexpected end of the text");
        }
        const char c = text_[pos_];
        if (c == '{') {
            return ReadObject(out, depth);
        }
        if (c == '[') {
            return ReadArray(out, depth);
        }
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return ReadString(out.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            return ReadNumber(out);
        }
        if (Word("true") || Word("false")) {
            out.kind = JsonValue::Kind::Bool;
            // The character was read before Word moved pos_, so it still tells the two words
            // apart.
            out.boolean = c == 't';
            return true;
        }
        if (Word("null")) {
            out.kind = JsonValue::Kind::Null;
            return true;
        }
        return Fail("not a JSON value");
    }

    bool ReadObject(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Object;
        ++pos_;
        SkipSpace();
        if (Peek('}')) {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            std::string name;
            // A comma leads back here, so one just before the closing brace fails for want of a
            // name.
            if (!Peek('"') || !ReadString(name)) {
                return Fail("expected a member name");
            }
            // Find gives the first match, so a second member of the same name could not be reached
            // through it.
            if (out.Find(name) != nullptr) {
                return Fail("a member named twice");
            }
            SkipSpace();
            if (!Peek(':')) {
                return Fail("expected ':'");
            }
            ++pos_;
            JsonValue value;
            if (!ReadValue(value, depth + 1)) {
                return false;
            }
            // Both lists grow together, and only once the value is read, so an index means the
            // same member in each.
            out.names.push_back(std::move(name));
            out.values.push_back(std::move(value));
            SkipSpace();
            if (Peek(',')) {
                ++pos_;
                continue;
            }
            if (Peek('}')) {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    bool ReadArray(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        ++pos_;
        SkipSpace();
        if (Peek(']')) {
            ++pos_;
            return true;
        }
        for (;;) {
            JsonValue value;
            if (!ReadValue(value, depth + 1)) {
                return false;
            }
            out.items.push_back(std::move(value));
            SkipSpace();
            if (Peek(',')) {
                ++pos_;
                continue;
            }
            if (Peek(']')) {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }

    // Four hex digits give at most 0xFFFF, so three bytes are enough. Code 0xE9 takes the middle
    // branch: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Expects pos_ on the opening quote. It appends to out, so the caller passes an empty string.
    bool ReadString(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return true;
            }
            // char may be signed; without the cast, UTF-8 bytes from 0x80 up could be negative and
            // be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("a control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                // A backslash as the last byte leaves the loop for the missing quote error below.
                break;
            }
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    unsigned code = 0;
                    for (int i = 0; i < 4; ++i) {
                        // The end of the text gives -1 as well, so a cut-off escape fails just
                        // like a wrong digit.
                        const int d = pos_ < text_.size() ? HexDigit(text_[pos_]) : -1;
                        if (d < 0) {
                            return Fail("a bad \\u escape");
                        }
                        code = code * 16 + static_cast<unsigned>(d);
                        ++pos_;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return Fail("a bad escape in a string");
            }
        }
        return Fail("a string without its closing quote");
    }

    bool ReadDigits() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            ++pos_;
        }
        return pos_ > start;
    }

    // The integer flag is set only at the end, for a whole number that fits. Fractions, exponents
    // and longer numbers succeed without a converted value, so callers must look at the flag
    // before using number.
    bool ReadNumber(JsonValue& out) {
        out.kind = JsonValue::Kind::Number;
        const bool negative = Peek('-');
        if (negative) {
            ++pos_;
        }
        const std::size_t digits = pos_;
        if (!ReadDigits()) {
            return Fail("a number without digits");
        }
        // "0" and "0.5" pass, having one digit before any point; "01" does not.
        if (text_[digits] == '0' && pos_ - digits > 1) {
            return Fail("a number with a leading zero");
        }
        bool whole = true;
        if (Peek('.')) {
            ++pos_;
            whole = false;
            if (!ReadDigits()) {
                return Fail("a number without digits after '.'");
            }
        }
        if (Peek('e') || Peek('E')) {
            ++pos_;
            whole = false;
            if (Peek('+') || Peek('-')) {
                ++pos_;
            }
            if (!ReadDigits()) {
                return Fail("a number without exponent digits");
            }
        }
        if (!whole) {
            return true;
        }
        // Whole numbers are kept exactly while they fit; a longer one is still a number.
        std::uint64_t magnitude = 0;
        constexpr std::uint64_t kLimit = 9'223'372'036'854'775'807ull;
        for (std::size_t i = digits; i < pos_; ++i) {
            const auto d = static_cast<std::uint64_t>(text_[i] - '0');
            // Tested before multiplying, so magnitude cannot pass kLimit. After 922337203685477580
            // a digit 7 gives exactly the limit, while 8 lowers the right side to
            // 922337203685477579 and ends the conversion.
            if (magnitude > (kLimit - d) / 10) {
                return true;
            }
            magnitude = magnitude * 10 + d;
        }
        out.integer = true;
        // The same limit holds for both signs, so the negation cannot overflow; the lowest 64-bit
        // value, one further from zero, counts as too long.
        out.number =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// The pointer leads into values, so it is good only while that list is unchanged. It is nullptr
// when no member has the name.
const JsonValue* JsonValue::Find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return &values[i];
        }
    }
    return nullptr;
}

JsonRead ReadJson(std::string_view text) {
    return Reader(text).ReadAll();
}

// ReadString turns the result back into the same bytes: what it would refuse or misread is
// escaped, and the rest, UTF-8 included, is copied as it is.
std::string JsonQuote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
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
                if (static_cast<unsigned char>(c) < 0x20) {
                    // The backslash, the u, four digits and the closing zero take 7 of these
                    // bytes.
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

}  // namespace tessel::rules
