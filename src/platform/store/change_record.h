// One record of a profile's change log: the changes of one frame (or of one change made outside a
// frame), numbered, with a checksum so a torn or damaged record is told apart from a whole one.
//
// Layout, little-endian: magic u32, payload length u32, sequence number u64, CRC-32 u32 (of the length,
// the sequence number and the payload), then the payload: change count u32 and per change a kind byte
// (0: erased, else 1 + the value's PrefType), the key (u32 length + bytes) and the value (int and float
// 4 bytes, long 8, bool 1, string u32 length + bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/pref_store.h"

namespace zel {

// A key's new value, or its erasure (no value).
struct Change {
    std::string key;
    std::optional<PrefValue> value;
};

struct ChangeRecord {
    std::uint64_t seq = 0;
    std::vector<Change> changes;
};

// Builds records in a buffer it keeps, so a frame's record costs no allocation once the buffer has grown.
class ChangeRecordWriter {
public:
    static constexpr std::size_t kHeaderBytes = 20;

    void begin(std::uint64_t seq);
    void write(std::string_view key, const PrefValue& value);
    void erase(std::string_view key);
    std::uint32_t changes() const { return count_; }
    // The whole record, good until the next begin().
    std::string_view finish();

private:
    void put_bytes(std::string_view bytes);
    void put_u32(std::uint32_t v);

    std::string buf_;
    std::uint32_t count_ = 0;
};

// What a run of records (a change log's contents) holds: the whole records in order, and how the bytes
// after them look. `Torn`: a record cut short, as a killed write leaves it; `Damaged`: a complete record
// that fails its checks, or one out of sequence.
struct ChangeLogContents {
    enum class Tail { Clean, Torn, Damaged };
    std::vector<ChangeRecord> records;
    std::size_t valid_bytes = 0;
    Tail tail = Tail::Clean;
};

// Reads records from the start of `bytes` until the first that is not whole and valid; each record's
// sequence number must be one more than the one before it.
ChangeLogContents read_change_records(std::string_view bytes);

std::uint32_t crc32(std::uint32_t crc, std::string_view bytes);

}  // namespace zel
