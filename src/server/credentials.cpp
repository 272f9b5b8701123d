/*
 * Makes random tokens and SHA-256 digests as lower-case hex text, and checks such texts. The two
 * comparisons go through CRYPTO_memcmp, whose time does not depend on where the inputs differ; one
 * hashes its inputs first, the other takes digests as they are.
 */
#include "server/credentials.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <vector>

namespace zel::server {
namespace {

std::string to_hex(const unsigned char* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 175 (0xAF) becomes "af".
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

}  // namespace

std::string random_hex(std::size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    // On failure the result is empty, so callers must test for that before using it as a token.
    if (RAND_bytes(buf.data(), static_cast<int>(bytes)) != 1) return {};
    return to_hex(buf.data(), bytes);
}

std::string sha256_hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return to_hex(digest, sizeof digest);
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
    // Compare digests so neither the length nor the first difference shows in the time taken.
    std::string da = sha256_hex(a), db = sha256_hex(b);
    return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

bool same_digest(std::string_view a, std::string_view b) {
    // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool is_hex(std::string_view text, std::size_t length) {
    if (text.size() != length) return false;
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!ok) return false;
    }
    return true;
}

}  // namespace zel::server
