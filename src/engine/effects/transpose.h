// The 8 x 8 transpose of 16-bit values within each 128-bit lane, one for
// vectors of every width: written once on the compiler's vector types, it
// becomes the unpack instructions of the kernel it is inlined into (two
// blocks side by side in 256 bits, four in 512).
#pragma once

#include <cstddef>
#include <utility>

#include "platform/vector_tier.h"

namespace transpose_detail {

// A vector of kBytes as lanes of T.
template <class T, size_t kBytes>
struct VectorOf {
  typedef T Type __attribute__((vector_size(kBytes)));
};

// Lane e of n lanes interleaving a and b (indices from n name b's), from
// the low or the high half of each 128-bit lane of k lanes, as the unpack
// instructions do.
constexpr int Interleaved(int e, int n, int k, bool high) {
  return (e % 2 != 0 ? n : 0) + e / k * k + (high ? k / 2 : 0) + e % k / 2;
}

template <bool kHigh, class L, size_t... E>
VARNOSK_ALWAYS_INLINE void Unpack(L* out, const L& a, const L& b, std::index_sequence<E...>) {
  constexpr int n = sizeof...(E);
  *out = __builtin_shufflevector(a, b, Interleaved(E, n, 16 / (sizeof(L) / n), kHigh)...);
}

// The low and the high interleave of a and b in lanes of T (the shuffles
// are made in the lanes' own size: in 16-bit lanes GCC takes the wider
// unpacks of 512 bits for general two-source permutes, three times the
// cost). Vectors pass by reference: outside the kernels' own functions a
// wide value would change the call ABI.
template <class T, class V>
VARNOSK_ALWAYS_INLINE void Interleave(V* low, V* high, const V& a, const V& b) {
  using L = typename VectorOf<T, sizeof(V)>::Type;
  constexpr auto lanes = std::make_index_sequence<sizeof(V) / sizeof(T)>();
  const L& x = reinterpret_cast<const L&>(a);
  const L& y = reinterpret_cast<const L&>(b);
  Unpack<false>(reinterpret_cast<L*>(low), x, y, lanes);
  Unpack<true>(reinterpret_cast<L*>(high), x, y, lanes);
}

}  // namespace transpose_detail

// Row k of each 8 x 8 block of v becomes its column k.
template <class V>
VARNOSK_ALWAYS_INLINE void Transpose8x8(V (&v)[8]) {
  using transpose_detail::Interleave;
  V a[8], b[8];
  // a0 a2 a4 a6: columns 0-3 of rows (0 1) (2 3) (4 5) (6 7); a1 a3 a5 a7
  // columns 4-7.
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) Interleave<int16_t>(&a[2 * i], &a[2 * i + 1], v[2 * i], v[2 * i + 1]);
    // b0 b1: columns (0 1) (2 3) of rows 0-3, b2 b3 of rows 4-7; b4-b7
    // likewise for columns 4-7.
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    Interleave<int32_t>(&b[4 * i], &b[4 * i + 1], a[i], a[i + 2]);
    Interleave<int32_t>(&b[4 * i + 2], &b[4 * i + 3], a[i + 4], a[i + 6]);
  }
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i)
#pragma GCC unroll 2
    for (int k = 0; k < 2; ++k)
      Interleave<int64_t>(&v[4 * i + 2 * k], &v[4 * i + 2 * k + 1], b[4 * i + k], b[4 * i + k + 2]);
}
