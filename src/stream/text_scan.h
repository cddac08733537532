// Sixteen bytes at a time: finding line ends and storing newlines as CR LF.
// Callers guarantee kTextSlack readable bytes after every text they pass.
#ifndef TRAVO_STREAM_TEXT_SCAN_H_
#define TRAVO_STREAM_TEXT_SCAN_H_

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace travo {

// Readable bytes that every text buffer keeps after its content.
constexpr std::size_t kTextSlack = 16;

// Bit i is set when p[i] is a newline, for i from 0 to 15.
inline unsigned newline_mask(const char* p) {
#if defined(__SSE2__)
  __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))));
#else
  unsigned mask = 0;
  for (int i = 0; i < 16; ++i) mask |= static_cast<unsigned>(p[i] == '\n') << i;
  return mask;
#endif
}

// Bit i is set when p[i] is NUL, CR or LF, for i from 0 to 15.
inline unsigned string_end_mask(const char* p) {
#if defined(__SSE2__)
  __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hits = _mm_or_si128(
      _mm_cmpeq_epi8(chunk, _mm_setzero_si128()),
      _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r'))));
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
  unsigned mask = 0;
  for (int i = 0; i < 16; ++i) mask |= static_cast<unsigned>(p[i] == 0 || p[i] == '\n' || p[i] == '\r') << i;
  return mask;
#endif
}

inline void copy16(char* out, const char* p) { std::memcpy(out, p, 16); }

// The plain path beside copy_as_crlf: one line end at a time, each from a
// sixteen-byte scan of its own. Stores and returns what copy_as_crlf does.
inline std::size_t copy_as_crlf_line_by_line(char* out, const char* src, std::size_t n) {
  char* start = out;
  while (n > 0) {
    unsigned mask = newline_mask(src);
    if (n < 16) mask &= (1u << n) - 1;
    copy16(out, src);
    if (mask == 0) {
      std::size_t step = n < 16 ? n : 16;
      out += step;
      src += step;
      n -= step;
      continue;
    }
    std::size_t at = static_cast<std::size_t>(__builtin_ctz(mask));
    out[at] = '\r';
    out[at + 1] = '\n';
    out += at + 2;
    src += at + 1;
    n -= at + 1;
  }
  return static_cast<std::size_t>(out - start);
}

// Stores the `n` bytes (1 to 16) of `src` whose line ends are the bits of
// `mask` at `out`, each line end as CR LF, and returns the bytes stored:
// the block is copied, and at each line end a CR is stored and the rest
// of the block, from the line end on, copied again one byte further on.
// Writes up to 16 bytes past the bytes stored.
inline std::size_t copy_block_as_crlf(char* out, const char* src, std::size_t n, unsigned mask) {
  copy16(out, src);
  std::size_t inserted = 0;  // CRs stored so far
  while (mask != 0) {
    const std::size_t at = static_cast<std::size_t>(__builtin_ctz(mask));
    mask &= mask - 1;
    out[at + inserted] = '\r';
    copy16(out + at + inserted + 1, src + at);
    ++inserted;
  }
  return n + inserted;
}

// Copies `n` bytes of `src` to `out`, each "\n" stored as "\r\n", and
// returns the bytes stored. Reads up to kTextSlack bytes past src + n and
// writes up to 16 bytes past the returned length: `out` must have room for
// 2 * n + 16 bytes. Sixteen bytes at a time, each block from one scan.
inline std::size_t copy_as_crlf(char* out, const char* src, std::size_t n) {
  char* start = out;
  while (n >= 16) {
    out += copy_block_as_crlf(out, src, 16, newline_mask(src));
    src += 16;
    n -= 16;
  }
  if (n > 0) out += copy_block_as_crlf(out, src, n, newline_mask(src) & ((1u << n) - 1));
  return static_cast<std::size_t>(out - start);
}

// The reverse of copy_as_crlf: copies `n` bytes of `src` to `out`, each
// "\r\n" stored as "\n", and returns the bytes stored. A text that
// copy_as_crlf stored comes back as it was. `out` must have room for n
// bytes; nothing is read or written beyond them.
inline std::size_t copy_crlf_as_lf(char* out, const char* src, std::size_t n) {
  char* start = out;
  for (std::size_t i = 0; i < n; ++i) {
    if (src[i] == '\r' && i + 1 < n && src[i + 1] == '\n') continue;
    *out++ = src[i];
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace travo

#endif  // TRAVO_STREAM_TEXT_SCAN_H_
