/*
 * Packs and unpacks byte streams that pass through the caller's callbacks. Both directions first
 * read the whole input into memory and then work bit by bit, with BitWriter or BitReader on one
 * side and Output on the other. They share the three fixed Huffman codes and the length tables, so
 * a change to one of these changes writer and reader together. Implode finds repeats through hash
 * tables of earlier positions; Explode keeps a sliding window of its own output to copy them from.
 */
#include "outside/impxpl/Impxpl.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kMaxBits = 13;
constexpr unsigned kEndLength = 519; // the length code that ends the stream
// One below the end code: symbol 15 starts at 264 and has 8 extra bits, so 264 + 254 = 518 is the
// longest match and 264 + 255 = 519 is left for the end.
constexpr unsigned kMaxMatch = 518;
// The largest dictionary. It must stay a power of two, because positions are masked with kWindow -
// 1.
constexpr size_t kWindow = 4096;
constexpr size_t kChunk = 65536; // output handed to the caller at a time

// The fixed code lengths in their compact form: per byte a code length (low four bits) and how
// many symbols in a row have it, less one (high four bits).
const uint8_t kLiteralLengths[] = {11, 124, 8,   7,   28,  7,   188, 13, 76, 4,  10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
                                   7,  6,   7,   8,   7,   6,   55,  8,  23, 24, 12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
                                   7,  24,  6,   11,  9,   6,   7,   22, 7,  11, 38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
                                   8,  12,  5,   38,  5,   38,  5,   11, 7,  5,  6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
                                   44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
const uint8_t kLengthLengths[] = {2, 35, 36, 53, 38, 23};
const uint8_t kDistanceLengths[] = {2, 20, 53, 230, 247, 151, 248};
const uint16_t kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
const uint8_t kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// A canonical Huffman code. The format stores each code bit inverted, first bit first; for writing,
// `stream` holds those bits as they go into the least-significant-first bit stream.
struct Code {
    std::array<int, kMaxBits + 1> count{};
    std::vector<int> symbol; // symbols ordered by code
    std::vector<uint8_t> length;
    std::vector<uint16_t> stream;

    template <size_t N>
    explicit Code(const uint8_t (&compact)[N])
    {
        for (uint8_t b : compact)
            for (int rep = (b >> 4) + 1; rep > 0; --rep)
                length.push_back(uint8_t(b & 15));
        const size_t n = length.size();
        for (uint8_t len : length)
            ++count[len];
        // Where the symbols of each length start in `symbol`. With one code of length 2 and three
        // of length 3, length 2 starts at 0 and length 3 at 1.
        std::array<int, kMaxBits + 2> offset{};
        for (int len = 1; len < kMaxBits; ++len)
            offset[len + 1] = offset[len] + count[len];
        symbol.resize(n);
        for (size_t s = 0; s < n; ++s)
            if (length[s])
                symbol[size_t(offset[length[s]]++)] = int(s);

        // Canonical codes: within one length in symbol order, each length following the last.
        std::array<int, kMaxBits + 2> next{};
        int code = 0;
        // With the same counts, length 2 starts at code 0 and length 3 at (0 + 1) << 1 = 2, so its
        // codes are 010, 011 and 100.
        for (int len = 2; len <= kMaxBits; ++len) {
            code = (code + count[size_t(len - 1)]) << 1;
            next[size_t(len)] = code;
        }
        stream.resize(n);
        for (size_t s = 0; s < n; ++s) {
            const int len = length[s];
            if (!len)
                continue;
            const int c = next[len]++;
            uint16_t bits = 0;
            // Turns the code round and inverts it: 010 of length 3 becomes 101, the value 5, whose
            // lowest bit is written first.
            for (int i = 0; i < len; ++i)
                bits |= uint16_t((((c >> (len - 1 - i)) & 1) ^ 1) << i);
            stream[s] = bits;
        }
    }
};

const Code& LiteralCode()
{
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static const Code code(kLiteralLengths);
    return code;
}
const Code& LengthCode()
{
    static const Code code(kLengthLengths);
    return code;
}
const Code& DistanceCode()
{
    static const Code code(kDistanceLengths);
    return code;
}

class Output {
public:
    Output(tImpxplWrite write, void* param) : m_write(write), m_param(param) {}

    // Hands `count` bytes to the caller; false when it stored fewer.
    bool Give(uint8_t* data, size_t count)
    {
        size_t done = 0;
        while (done < count) {
            // The callback gets a pointer to the size and may change it, so every round sets it
            // afresh and compares the result with `want`. With a count of 0 the callback isn't
            // called.
            unsigned int size = unsigned(count - done > kChunk ? kChunk : count - done);
            const unsigned int want = size;
            if (m_write(reinterpret_cast<char*>(data + done), &size, m_param) != want)
                return false;
            done += want;
        }
        return true;
    }

private:
    tImpxplWrite m_write;
    void* m_param;
};

std::vector<uint8_t> ReadAll(tImpxplRead read, void* param)
{
    std::vector<uint8_t> all;
    std::vector<char> buffer(kChunk);
    for (;;) {
        unsigned int size = unsigned(buffer.size());
        const unsigned int got = read(buffer.data(), &size, param);
        if (got == 0)
            break;
        // A callback that reports more than the buffer holds is cut to the buffer size, so the
        // insert stays within it.
        const unsigned int n = got > buffer.size() ? unsigned(buffer.size()) : got;
        all.insert(all.end(), buffer.begin(), buffer.begin() + n);
    }
    return all;
}

class BitWriter {
public:
    void Put(uint32_t bits, int count)
    {
        // Bits above `count` must be 0, as they would run into the next value. At most 7 bits wait
        // here on entry, so up to 25 new ones fit the 32-bit accumulator.
        m_acc |= bits << m_count;
        m_count += count;
        while (m_count >= 8) {
            bytes.push_back(uint8_t(m_acc));
            m_acc >>= 8;
            m_count -= 8;
        }
    }
    void PutCode(const Code& code, int symbol) { Put(code.stream[size_t(symbol)], code.length[size_t(symbol)]); }
    void Flush()
    {
        // Fills the last byte up with zero bits; nothing is added when the stream already ends on
        // a byte.
        if (m_count > 0)
            bytes.push_back(uint8_t(m_acc));
        m_acc = 0;
        m_count = 0;
    }

    std::vector<uint8_t> bytes;

private:
    uint32_t m_acc = 0;
    int m_count = 0;
};

class BitReader {
public:
    explicit BitReader(const std::vector<uint8_t>& in) : m_in(in) {}

    // The next `count` bits, first bit lowest; -1 when the input ends first.
    int Bits(int count)
    {
        // A count of 0 gives 0 without touching the input, which length symbols without extra bits
        // rely on.
        while (m_count < count) {
            if (m_pos >= m_in.size())
                return -1;
            m_acc |= uint32_t(m_in[m_pos++]) << m_count;
            m_count += 8;
        }
        const int v = int(m_acc & ((1u << count) - 1));
        m_acc >>= count;
        m_count -= count;
        return v;
    }

    // The next symbol of `code`; -1 on a truncated or invalid code.
    int Decode(const Code& code)
    {
        // `first` is the first code of the current length and `index` its place in `symbol`. With
        // one code of length 2 and three of length 3, the stream bits 1, 0, 1 read as 010: at
        // length 3 value and `first` are both 2 and `index` is 1, which gives symbol[1].
        int value = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxBits; ++len) {
            const int bit = Bits(1);
            if (bit < 0)
                return -1;
            value |= bit ^ 1;
            const int count = code.count[size_t(len)];
            if (value - first < count)
                return code.symbol[size_t(index + value - first)];
            index += count;
            first = (first + count) << 1;
            value <<= 1;
        }
        return -1;
    }

private:
    const std::vector<uint8_t>& m_in;
    size_t m_pos = 0;
    uint32_t m_acc = 0;
    int m_count = 0;
};

// The length symbol of a match of 2 to 518 bytes. Symbol 0 is the length 3 (the shortest code),
// symbol 1 the length 2; from symbol 2 on the bases ascend.
int LengthSymbol(unsigned length)
{
    if (length == 2)
        return 1;
    // Searches down from the largest base. Length 20 stops at symbol 10 (base 16), leaving 4 for
    // its three extra bits; length 3 passes every base and ends as symbol 0.
    for (int s = 15; s >= 2; --s)
        if (length >= kLengthBase[s])
            return s;
    return 0;
}

unsigned Implode(tImpxplRead read, tImpxplWrite write, void* param, unsigned mode, unsigned dictionarySize)
{
    int dictBits = 0;
    // A distance symbol covers six bits, 0 to 63, and dictBits are the bits below it: 64 * 16 =
    // 1024, up to 64 * 64 = 4096.
    switch (dictionarySize) {
    case 1024: dictBits = 4; break;
    case 2048: dictBits = 5; break;
    case 4096: dictBits = 6; break;
    default: return IMPXPL_INVALID_DICTSIZE;
    }
    if (mode > 9)
        return IMPXPL_INVALID_MODE;
    // The number of earlier positions tried per search: 4 at level 0, doubling up to 2048 at level
    // 9.
    const int depth = 4 << mode;

    const std::vector<uint8_t> in = ReadAll(read, param);
    const size_t n = in.size();
    Output out(write, param);
    BitWriter bits;
    bits.Put(0, 8); // literals uncoded
    bits.Put(uint32_t(dictBits), 8);

    constexpr size_t kHashSize = size_t(1) << 15;
    // `head` holds the latest position for a hash of three bytes and `prev` leads from a position
    // to the one before it with the same hash. `head2` holds the latest position of each byte
    // pair; -1 means none.
    std::vector<int64_t> head(kHashSize, -1);
    std::vector<int64_t> prev(kWindow, -1);
    std::vector<int64_t> head2(size_t(1) << 16, -1);
    const auto hash3 = [&](size_t p) { return ((size_t(in[p]) << 10) ^ (size_t(in[p + 1]) << 5) ^ in[p + 2]) & (kHashSize - 1); };
    const auto insert = [&](size_t p) {
        // Near the end of the input fewer than two or three bytes are left, and the tables must
        // not read past it.
        if (p + 1 < n)
            head2[(size_t(in[p]) << 8) | in[p + 1]] = int64_t(p);
        if (p + 2 < n) {
            const size_t h = hash3(p);
            prev[p & (kWindow - 1)] = head[h];
            head[h] = int64_t(p);
        }
    };

    size_t pos = 0;
    while (pos < n) {
        const size_t maxDist = dictionarySize < pos ? dictionarySize : pos;
        const size_t maxLen = n - pos < kMaxMatch ? n - pos : kMaxMatch;
        size_t bestLen = 0, bestDist = 0;
        if (maxLen >= 3) {
            int64_t cand = head[hash3(pos)];
            for (int chain = depth; cand >= 0 && chain > 0; --chain) {
                const size_t dist = pos - size_t(cand);
                // Positions along a chain only get older, so the first one out of reach ends the
                // search.
                if (dist > maxDist)
                    break;
                size_t len = 0;
                // The comparison starts at the first byte, so a hash collision only costs time. It
                // may run past `pos`: the repeat can overlap itself, as the reader copies byte by
                // byte.
                while (len < maxLen && in[size_t(cand) + len] == in[pos + len])
                    ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len == maxLen)
                        break;
                }
                const int64_t next = prev[size_t(cand) & (kWindow - 1)];
                // Each link must lead to an older position; anything else ends the walk, so it
                // can't go in circles.
                if (next >= cand)
                    break;
                cand = next;
            }
        }
        // The chain may have left a match of two bytes that is too far away, so this result is
        // dropped and the pair table is asked.
        if (bestLen < 3) {
            bestLen = 0;
            if (maxLen >= 2) {
                const int64_t cand = head2[(size_t(in[pos]) << 8) | in[pos + 1]];
                // A match of two bytes has only two low distance bits, so it reaches back 64 * 4 =
                // 256 bytes at most.
                if (cand >= 0 && pos - size_t(cand) <= 256 && pos - size_t(cand) <= maxDist) {
                    bestLen = 2;
                    bestDist = pos - size_t(cand);
                }
            }
        }

        if (bestLen >= 2) {
            bits.Put(1, 1);
            const int ls = LengthSymbol(unsigned(bestLen));
            bits.PutCode(LengthCode(), ls);
            bits.Put(uint32_t(bestLen - kLengthBase[ls]), kLengthExtra[ls]);
            const int low = bestLen == 2 ? 2 : dictBits;
            // The stream holds the distance less one. Distance 100 with six low bits gives 99:
            // symbol 1 and low bits 35; for length 2 it gives symbol 24 and low bits 3.
            const size_t d = bestDist - 1;
            bits.PutCode(DistanceCode(), int(d >> low));
            bits.Put(uint32_t(d & ((size_t(1) << low) - 1)), low);
            // Every position inside the match is entered, so later data can match from the middle
            // of it. This comes after the search, so a position never finds itself.
            for (size_t i = 0; i < bestLen; ++i)
                insert(pos + i);
            pos += bestLen;
        } else {
            bits.Put(0, 1);
            bits.Put(in[pos], 8);
            insert(pos);
            ++pos;
        }
        // Only whole bytes are handed over; the bits of an unfinished byte stay in the writer's
        // accumulator.
        if (bits.bytes.size() >= kChunk) {
            if (!out.Give(bits.bytes.data(), bits.bytes.size()))
                return IMPXPL_ABORT;
            bits.bytes.clear();
        }
    }
    // The end code has no distance. Empty input therefore still gives a valid stream of header and
    // end code.
    bits.Put(1, 1);
    bits.PutCode(LengthCode(), 15);
    bits.Put(kEndLength - kLengthBase[15], kLengthExtra[15]);
    bits.Flush();
    return out.Give(bits.bytes.data(), bits.bytes.size()) ? IMPXPL_OK : IMPXPL_ABORT;
}

unsigned Explode(tImpxplRead read, tImpxplWrite write, void* param)
{
    const std::vector<uint8_t> in = ReadAll(read, param);
    BitReader bits(in);
    const int coded = bits.Bits(8);
    const int dictBits = bits.Bits(8);
    if (coded < 0 || dictBits < 0)
        return IMPXPL_BAD_DATA;
    if (coded > 1)
        return IMPXPL_INVALID_MODE;
    if (dictBits < 4 || dictBits > 6)
        return IMPXPL_INVALID_DICTSIZE;

    Output out(write, param);
    // The output from `handed` on has not gone to the caller yet; what lies before it is kept as the
    // window that distances reach back into.
    std::vector<uint8_t> window;
    size_t handed = 0;
    uint64_t produced = 0;
    for (;;) {
        const int flag = bits.Bits(1);
        if (flag < 0)
            return IMPXPL_BAD_DATA;
        if (flag) {
            const int ls = bits.Decode(LengthCode());
            if (ls < 0)
                return IMPXPL_BAD_DATA;
            const int extra = bits.Bits(kLengthExtra[ls]);
            if (extra < 0)
                return IMPXPL_BAD_DATA;
            const unsigned length = kLengthBase[ls] + unsigned(extra);
            // Has to be tested before the distance is read, because none follows the end code.
            if (length == kEndLength)
                break;
            const int low = length == 2 ? 2 : dictBits;
            const int ds = bits.Decode(DistanceCode());
            // A bad distance symbol is passed on as -1, so the one test below covers both reads.
            const int lowBits = ds < 0 ? -1 : bits.Bits(low);
            if (lowBits < 0)
                return IMPXPL_BAD_DATA;
            const size_t dist = (size_t(ds) << low) + size_t(lowBits) + 1;
            // A distance may not reach back before the first byte produced.
            if (dist > produced || dist > window.size())
                return IMPXPL_BAD_DATA;
            // Byte by byte, since source and target can overlap: distance 1 and length 4 repeats
            // the last byte four times. The window grows with each step, which moves the source
            // along.
            for (unsigned i = 0; i < length; ++i)
                window.push_back(window[window.size() - dist]);
            produced += length;
        } else {
            const int literal = coded ? bits.Decode(LiteralCode()) : bits.Bits(8);
            if (literal < 0)
                return IMPXPL_BAD_DATA;
            window.push_back(uint8_t(literal));
            ++produced;
        }
        if (window.size() - handed >= kChunk) {
            if (!out.Give(window.data() + handed, window.size() - handed))
                return IMPXPL_ABORT;
            // Keeps the last 4096 bytes, the longest distance the format allows: (63 << 6) + 63 +
            // 1. From a window of 65536 bytes 61440 go, and `handed` then stands at the end of
            // what was kept.
            const size_t drop = window.size() - kWindow;
            window.erase(window.begin(), window.begin() + std::ptrdiff_t(drop));
            handed = window.size();
        }
    }
    return out.Give(window.data() + handed, window.size() - handed) ? IMPXPL_OK : IMPXPL_ABORT;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned int ImpxplImplode(tImpxplRead read, tImpxplWrite write, char* workBuffer,
                                                                  void* param, unsigned int* mode, unsigned int* dictionarySize)
{
    (void)workBuffer;
    // Null pointers are refused before the first read; only the unused work buffer may be null.
    if (!read || !write || !mode || !dictionarySize)
        return IMPXPL_INVALID_MODE;
    try {
        return Implode(read, write, param, *mode, *dictionarySize);
    } catch (...) {
        // Running out of memory also ends here and is reported as an abort.
        return IMPXPL_ABORT;
    }
}

__attribute__((visibility("default"))) unsigned int ImpxplExplode(tImpxplRead read, tImpxplWrite write, char* workBuffer,
                                                                  void* param)
{
    (void)workBuffer;
    if (!read || !write)
        return IMPXPL_INVALID_MODE;
    try {
        return Explode(read, write, param);
    } catch (...) {
        return IMPXPL_ABORT;
    }
}

} // extern "C"
