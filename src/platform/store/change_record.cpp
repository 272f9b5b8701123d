// Writing and reading change log records; everything read is checked before it is believed, since the
// file may end in the middle of a record or hold anything at all.
#include "platform/store/change_record.h"

#include <array>
#include <bit>
#include <utility>

namespace zel {
namespace {

// Turns changes into checksummed binary records and back. The writer is used in the order begin(),
// any number of write() and erase(), then finish(), which fills in the count, length and checksum
// that are unknown until the payload is complete. Reading walks the records from the front, checks
// header, checksum and sequence, parses the payload through a bounds-checked cursor, and stops at
// the first record that fails. What came before it is kept, with the offset where it ends.
constexpr std::uint32_t kMagic = 0x3148435a;  // "ZCH1"
// Offsets from the record's start: magic at 0, payload length at 4, sequence number at 8 (eight
// bytes), checksum at 16. Files already written depend on them.
constexpr std::size_t kLengthAt = 4;
constexpr std::size_t kSeqAt = 8;
constexpr std::size_t kCrcAt = 16;

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();

// Lowest byte first whatever the machine's own order: 0x0102 in 4 bytes becomes 02 01 00 00.
void store_le(char* at, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Each byte passes through unsigned char, or one of 0x80 and above would be sign-extended where
// char is signed and spoil the higher bytes.
std::uint64_t load_le(const char* at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return v;
}

// Reads a payload front to back; any read past its end makes it bad.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool at_end() const { return pos_ == bytes_.size(); }

    std::uint64_t number(int bytes) {
        if (!take(static_cast<std::size_t>(bytes))) return 0;
        return load_le(bytes_.data() + pos_ - static_cast<std::size_t>(bytes), bytes);
    }
    std::string_view text() {
        const auto n = static_cast<std::size_t>(number(4));
        if (!take(n)) return {};
        return bytes_.substr(pos_ - n, n);
    }

private:
    // A failure sticks: later reads give zero or empty text without moving, so callers may read
    // several fields and check ok() once. pos_ never passes the size, so the subtraction cannot
    // wrap, however large n is.
    bool take(std::size_t n) {
        if (!ok_ || bytes_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// `kind` is the stored byte, one more than the PrefType, as 0 means an erased key. A value cut
// short comes back as zero or empty here; the caller's ok() check rejects it.
std::optional<PrefValue> read_value(Reader& in, unsigned kind) {
    switch (static_cast<PrefType>(kind - 1)) {
        case PrefType::Int:
            return PrefValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(in.number(4))));
        case PrefType::Float:
            return PrefValue(std::bit_cast<float>(static_cast<std::uint32_t>(in.number(4))));
        case PrefType::Long:
            return PrefValue(static_cast<std::int64_t>(in.number(8)));
        case PrefType::String:
            return PrefValue(std::in_place_type<std::string>, in.text());
        case PrefType::Bool: {
            const std::uint64_t b = in.number(1);
            if (b > 1) return std::nullopt;
            return PrefValue(b == 1);
        }
    }
    return std::nullopt;
}

// The changes of one payload, or nothing when it does not parse exactly.
std::optional<std::vector<Change>> read_payload(std::string_view payload) {
    Reader in(payload);
    const std::uint64_t count = in.number(4);
    // Every change takes at least its kind byte and key length: a larger count cannot be true.
    if (!in.ok() || count > payload.size() / 5) return std::nullopt;
    std::vector<Change> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto kind = static_cast<unsigned>(in.number(1));
        Change c{std::string(in.text()), std::nullopt};
        // Checked before read_value(), which has cases only for kinds 1 to 5.
        if (kind > 5) return std::nullopt;
        if (kind != 0) {
            c.value = read_value(in, kind);
            if (!c.value) return std::nullopt;
        }
        if (!in.ok()) return std::nullopt;
        out.push_back(std::move(c));
    }
    // Bytes left over after the last change mean the count and the payload disagree.
    if (!in.at_end()) return std::nullopt;
    return out;
}

}  // namespace

// Can be continued: the inversions at the end of one call and the start of the next cancel out, so
// passing the first result in with the second piece gives the checksum of both joined. Start with
// 0.
std::uint32_t crc32(std::uint32_t crc, std::string_view bytes) {
    crc = ~crc;
    for (const char ch : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void ChangeRecordWriter::begin(std::uint64_t seq) {
    // The 4 bytes after the header hold the place of the change count, which finish() writes.
    buf_.assign(kHeaderBytes + 4, '\0');
    store_le(buf_.data(), kMagic, 4);
    store_le(buf_.data() + kSeqAt, seq, 8);
    count_ = 0;
}

void ChangeRecordWriter::put_bytes(std::string_view bytes) {
    put_u32(static_cast<std::uint32_t>(bytes.size()));
    buf_.append(bytes);
}

void ChangeRecordWriter::put_u32(std::uint32_t v) {
    char b[4];
    store_le(b, v, 4);
    buf_.append(b, 4);
}

// Appends kind byte, key length, key, then the value: an Int under a two-letter key takes 1 + 4 +
// 2 + 4 = 11 bytes. read_value() must mirror each case.
void ChangeRecordWriter::write(std::string_view key, const PrefValue& value) {
    const PrefType type = pref_type(value);
    buf_.push_back(static_cast<char>(1 + static_cast<int>(type)));
    put_bytes(key);
    char b[8];
    switch (type) {
        case PrefType::Int:
            store_le(b, static_cast<std::uint32_t>(std::get<std::int32_t>(value)), 4);
            buf_.append(b, 4);
            break;
        case PrefType::Float:
            store_le(b, std::bit_cast<std::uint32_t>(std::get<float>(value)), 4);
            buf_.append(b, 4);
            break;
        case PrefType::Long:
            store_le(b, static_cast<std::uint64_t>(std::get<std::int64_t>(value)), 8);
            buf_.append(b, 8);
            break;
        case PrefType::String:
            put_bytes(std::get<std::string>(value));
            break;
        case PrefType::Bool:
            buf_.push_back(std::get<bool>(value) ? '\1' : '\0');
            break;
    }
    ++count_;
}

void ChangeRecordWriter::erase(std::string_view key) {
    buf_.push_back('\0');
    put_bytes(key);
    ++count_;
}

// The length goes in before the checksum, which covers it along with the sequence number and
// payload but not the magic or itself. A record that only erases a two-letter key has a payload of
// 4 + 1 + 4 + 2 = 11 bytes. The view points into buf_, so it holds only until the writer is used
// again.
std::string_view ChangeRecordWriter::finish() {
    store_le(buf_.data() + kHeaderBytes, count_, 4);
    store_le(buf_.data() + kLengthAt, buf_.size() - kHeaderBytes, 4);
    const std::string_view all(buf_);
    std::uint32_t crc = crc32(0, all.substr(kLengthAt, kCrcAt - kLengthAt));
    crc = crc32(crc, all.substr(kHeaderBytes));
    store_le(buf_.data() + kCrcAt, crc, 4);
    return buf_;
}

ChangeLogContents read_change_records(std::string_view bytes) {
    using Tail = ChangeLogContents::Tail;
    ChangeLogContents out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::string_view rest = bytes.substr(pos);
        if (rest.size() < ChangeRecordWriter::kHeaderBytes) {
            out.tail = Tail::Torn;  // a header cut short: a write interrupted at a page boundary
            break;
        }
        if (load_le(rest.data(), 4) != kMagic) {
            out.tail = Tail::Damaged;
            break;
        }
        const auto length = static_cast<std::size_t>(load_le(rest.data() + kLengthAt, 4));
        // Subtracting the header, known to fit by now, avoids a sum that could overflow on a huge
        // length.
        if (rest.size() - ChangeRecordWriter::kHeaderBytes < length) {
            out.tail = Tail::Torn;
            break;
        }
        const std::string_view payload = rest.substr(ChangeRecordWriter::kHeaderBytes, length);
        std::uint32_t crc = crc32(0, rest.substr(kLengthAt, kCrcAt - kLengthAt));
        crc = crc32(crc, payload);
        const std::uint64_t seq = load_le(rest.data() + kSeqAt, 8);
        std::optional<std::vector<Change>> changes;
        // The checksum is compared first, so a payload is parsed only when it matches. The first
        // record may carry any number; after 7 only 8 is accepted, so a gap or a repeat ends the
        // reading.
        if (crc != load_le(rest.data() + kCrcAt, 4) ||
            (!out.records.empty() && seq != out.records.back().seq + 1) ||
            !(changes = read_payload(payload))) {
            out.tail = Tail::Damaged;
            break;
        }
        out.records.push_back({seq, std::move(*changes)});
        pos += ChangeRecordWriter::kHeaderBytes + length;
        // Moves on only past a whole, accepted record, so it marks the end of the good part
        // whatever the tail is.
        out.valid_bytes = pos;
    }
    return out;
}

}  // namespace zel
