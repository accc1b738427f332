// Draws at the ends of their arguments' ranges, each at every vector tier
// the CPU has from the same start: each must return, end with the scalar
// tier's pixels (back buffer and pictures), return value and generator
// state, and keep what it leaves allocated within a bound of the surfaces'
// size (the tables and copies a draw keeps for the next ones included).
#pragma once
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/draw/layout_fixture.h"
#include "platform/vector_tier.h"
#include "engine/system/random.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOSK_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VARNOSK_TEST_ASAN 1
#endif
#if defined(VARNOSK_TEST_ASAN)
#include <sanitizer/allocator_interface.h>
#endif

namespace fxtest {

// The bytes the program holds allocated now.
inline int64_t AllocatedBytes() {
#if defined(VARNOSK_TEST_ASAN)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>(m.uordblks + m.hblkhd);
#endif
}

// The most a draw at the ends of its arguments may leave allocated: a few
// screens' and pictures' worth of tables and copies.
inline constexpr int64_t kMostKept = int64_t{64} << 20;

struct ExtremeCase {
  const char* name;
  std::function<int()> draw;
};
// A row's draw that returns nothing, as one that returns 1.
template <class F>
std::function<int()> NoResult(F draw) {
  return [draw] {
    draw();
    return 1;
  };
}

class EveryTierFixture : public ScreenFixture {
 protected:
  // Pictures the rows draw, of these sizes, pixels with holes of 0.
  void MakePictures() {
    const int sizes[][2] = {{50, 40}, {13, 9}, {1, 1}};
    uint32_t seed = 7;
    for (const auto& s : sizes) {
      std::vector<uint16_t> px(static_cast<size_t>(s[0] * s[1]));
      for (uint16_t& v : px) {
        seed = seed * 1103515245u + 12345u;
        v = (seed >> 16) % 5 == 0 ? 0 : static_cast<uint16_t>(seed >> 8);
      }
      pictures.push_back(MakeObject(s[0], s[1], px));
    }
  }
  // The back buffer's and the pictures' pixels.
  std::vector<uint16_t> Everything() const {
    std::vector<uint16_t> all = Whole();
    for (int n : pictures) {
      const std::vector<uint16_t> px = PicturePixels(n);
      all.insert(all.end(), px.begin(), px.end());
    }
    return all;
  }
  // Each row from the same pixels at every tier, against the scalar tier.
  // reset puts back whatever else the rows' draws keep (phases, cursors).
  void ExpectAlikeAtEveryTier(const std::vector<ExtremeCase>& cases, const std::function<void()>& reset = {}) {
    const plat::VectorTier atStart = plat::VectorTierInUse;
    std::vector<std::vector<uint16_t>> start;
    const auto save = [&] {
      start.clear();
      start.push_back(Whole());
      for (int n : pictures) start.push_back(PicturePixels(n));
    };
    for (const ExtremeCase& c : cases) {
      SCOPED_TRACE(c.name);
      FillPattern();
      save();
      std::vector<uint16_t> scalar;
      int scalarResult = 0;
      uint32_t scalarRandom = 0;
      for (int t = 0; t <= static_cast<int>(plat::CpuVectorTier()); ++t) {
        const plat::VectorTier tier = static_cast<plat::VectorTier>(t);
        SCOPED_TRACE(plat::VectorTierName(tier));
        Put(start);
        if (reset) reset();
        varnosk::RandomSeed(1);
        plat::SetVectorTierForMeasuring(tier);
        const int64_t before = AllocatedBytes();
        const int result = c.draw();
        EXPECT_LE(AllocatedBytes() - before, kMostKept);
        if (t == 0) {
          scalar = Everything(), scalarResult = result, scalarRandom = varnosk::RandomState();
        } else {
          EXPECT_EQ(result, scalarResult);
          EXPECT_EQ(varnosk::RandomState(), scalarRandom);
          EXPECT_TRUE(Everything() == scalar) << "the pixels differ from the scalar tier's";
        }
      }
      plat::SetVectorTierForMeasuring(atStart);
      SetClipRect(0, 0, ScreenWidth(), ScreenHeight());
    }
  }

  std::vector<int> pictures;

 private:
  void FillPattern() {
    plat::Surface* s = BackBuffer();
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) Px(s, x, y) = static_cast<uint16_t>(x * 131 + y * 7 + 1);
  }
  static std::vector<uint16_t> PicturePixels(int n) {
    plat::Surface* s = ObjectSurface(n);
    std::vector<uint16_t> v;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) v.push_back(Px(s, x, y));
    return v;
  }
  // Puts saved pixels back, the surfaces marked as changed.
  void Put(const std::vector<std::vector<uint16_t>>& saved) {
    const auto put = [](plat::Surface* s, const std::vector<uint16_t>& v) {
      size_t i = 0;
      for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) Px(s, x, y) = v[i++];
      plat::MarkSurfaceChanged(s);
    };
    put(BackBuffer(), saved[0]);
    for (size_t k = 0; k < pictures.size(); ++k) put(ObjectSurface(pictures[k]), saved[k + 1]);
  }
};

}  // namespace fxtest
