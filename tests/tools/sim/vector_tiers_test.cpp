// The whole game under each vector tier the CPU has: varnosk-sim's frames at
// busy moments must be the same bytes at every tier, and a VARNOSK_ISA that names
// no tier stops the runner before it runs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/vector_tier.h"
#include "platform/files.h"

namespace {

// The chain's way into the first stage at 125 ms frames, with B at the level
// select for the blended explosions, Z held from the start and a bomb
// thrown. The first boss falls near frame 900.
constexpr const char* kKeys =
    "--frames 1240 --seed 2 --dt-ms 125 --key 2:RETURN:down --key 3:RETURN:up --key 5:F5:down --key 6:F5:up "
    "--key 7:B:down --key 8:B:up --key 8:F1:down --key 9:F1:up --key 10:Z:down --key 345:X:down --key 346:X:up";
// Half and additive explosions (110, 950), the bomb (352), the boss (700),
// additive ones in the second stage (1050, 1240).
constexpr int kBusyFrames[] = {110, 352, 700, 950, 1050, 1240};

class SimVectorTiers : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/varnosk-tiers-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The runner at the tier named by isa, its frames written to dir_/isa/.
  int Run(const std::string& isa, const std::string& args) {
    std::filesystem::create_directories(dir_ / isa);
    const std::string command = "VARNOSK_ISA=" + isa + " " + plat::ProgramFolder() + "varnosk-sim " + args + " 2>" +
                                (dir_ / isa / "stderr.txt").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path Frame(const std::string& isa, int frame) const {
    return dir_ / isa / ("f" + std::to_string(frame) + ".bmp");
  }
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path dir_;
};

TEST_F(SimVectorTiers, BusyFramesAreTheSameAtEveryTier) {
  const int top = static_cast<int>(plat::CpuVectorTier());
  for (int t = 0; t <= top; ++t) {
    const std::string isa = plat::VectorTierName(static_cast<plat::VectorTier>(t));
    std::string args = kKeys;
    for (const int f : kBusyFrames) args += " --frame " + std::to_string(f) + ":" + Frame(isa, f).string();
    ASSERT_EQ(Run(isa, args), 0) << isa << ": " << Read(dir_ / isa / "stderr.txt");
  }
  for (const int f : kBusyFrames) {
    const std::string scalar = Read(Frame("scalar", f));
    ASSERT_GT(scalar.size(), 640u * 480u * 2u) << "frame " << f;
    for (int t = 1; t <= top; ++t) {
      const std::string isa = plat::VectorTierName(static_cast<plat::VectorTier>(t));
      EXPECT_TRUE(Read(Frame(isa, f)) == scalar) << "frame " << f << " at " << isa << " differs from scalar";
    }
  }
}

TEST_F(SimVectorTiers, ASettingThatNamesNoTierIsRefused) {
  for (const char* isa : {"sse2", "AVX2", "avx512f"}) {
    const std::string state = (dir_ / isa / "state.json").string();
    EXPECT_EQ(Run(isa, "--frames 1 --state " + state), 2) << isa;
    const std::string message = Read(dir_ / isa / "stderr.txt");
    EXPECT_EQ(message.rfind(std::string("VARNOSK: VARNOSK_ISA=") + isa + " ", 0), 0u) << message;
    EXPECT_NE(message.find("VARNOSK_ISA takes scalar, plain or avx2\n"), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(state)) << isa << ": the runner ran";
  }
}

}  // namespace
