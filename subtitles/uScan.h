// Scans of eight bytes (or four UTF-16 code units) at a time in one 64-bit word: the fast
// paths of the line cutting and the text checks. Each has a plain unit-by-unit twin in the
// tests, compared on random input.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace lumaro {

// Only little-endian machines are built for: the first byte in memory is the lowest one.
static_assert(std::endian::native == std::endian::little, "the word scans assume little-endian");

/// Eight bytes at a time: the high bit of every byte of w that equals b, and nothing else.
constexpr uint64_t gelijkeBytes(uint64_t w, unsigned char b)
{
    const uint64_t x = w ^ (0x0101010101010101ull * b);
    return ~(((x & 0x7F7F7F7F7F7F7F7F) + 0x7F7F7F7F7F7F7F7F) | x) & 0x8080808080808080;
}

/// Four UTF-16 code units at a time: the high bit of every unit of w that equals c.
constexpr uint64_t gelijkeEenheden(uint64_t w, char16_t c)
{
    const uint64_t x = w ^ (0x0001000100010001ull * c);
    return ~(((x & 0x7FFF7FFF7FFF7FFF) + 0x7FFF7FFF7FFF7FFF) | x) & 0x8000800080008000;
}

/// The high bit of every byte of w that is not ASCII.
constexpr uint64_t hogeBytes(uint64_t w)
{
    return w & 0x8080808080808080;
}

/// How many bytes come before the first one marked in a result of gelijkeBytes (not 0).
constexpr int bytesVoor(uint64_t gemarkeerd)
{
    return std::countr_zero(gemarkeerd) / 8;
}

} // namespace lumaro
