// varnosk-assetgen <output folder> [--sheet FILE.png|FILE.bmp] [--verbose]
// Writes every stand-in picture, sound and tune the game loads into the folder; the optional sheet
// shows every picture with its name for review, --verbose the painting time of each picture.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "assets.h"
#include "font.h"
#include "platform/visible_text.h"
#include "writers.h"

namespace {

// The suffix test is case-insensitive only on s, so e must be given in lower case.
bool EndsWith(const std::string& s, const char* e) {
  size_t n = std::strlen(e);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != e[i]) return false;
  return true;
}

ag::Image8 Sheet(const std::vector<std::pair<std::string, ag::Image8>>& pics) {
  // Pictures are packed onto shelves 1700 pixels wide in load order. Each slot is as wide as its
  // picture or its label plus 2, whichever is wider. A slot that would overrun the right margin
  // starts a new shelf, placed below the tallest slot of the current one.
  const int width = 1700, pad = 8, label = 12;
  // Shelf packing in load order.
  int x = pad, y = pad, shelf = 0;
  std::vector<std::pair<int, int>> pos;
  for (const auto& p : pics) {
    int w = std::max(p.second.w, ag::PixelTextWidth(p.first) + 2), h = p.second.h + label;
    if (x + w + pad > width) x = pad, y += shelf + pad, shelf = 0;
    pos.push_back({x, y});
    x += w + pad;
    shelf = std::max(shelf, h);
  }
  ag::Image8 sheet;
  sheet.w = width;
  // The height follows from the top of the last shelf plus its tallest slot.
  sheet.h = y + shelf + pad;
  sheet.rgb.resize(size_t(sheet.w) * sheet.h * 3);
  auto put = [&](int px, int py, const uint8_t* c) {
    if (px < 0 || py < 0 || px >= sheet.w || py >= sheet.h) return;
    std::copy(c, c + 3, &sheet.rgb[(size_t(py) * sheet.w + px) * 3]);
  };
  // The background is a checkerboard of 8-pixel squares, so key-black pixels inside a picture
  // stand out.
  for (int j = 0; j < sheet.h; ++j)
    for (int i = 0; i < sheet.w; ++i) {
      static const uint8_t a[3] = {44, 40, 52}, b[3] = {36, 32, 44};
      put(i, j, ((i / 8 + j / 8) & 1) ? a : b);
    }
  for (size_t k = 0; k < pics.size(); ++k) {
    const ag::Image8& im = pics[k].second;
    int px = pos[k].first, py = pos[k].second;
    ag::Canvas name(ag::PixelTextWidth(pics[k].first) + 1, 8);
    ag::PixelText(name, 0, 0, pics[k].first, ag::C(255, 230, 120));
    // The label goes through Finish, which leaves uncovered pixels exactly black. Those pixels are
    // skipped, so the checkerboard shows between the letters.
    ag::Image8 text = ag::Finish(name);
    for (int j = 0; j < text.h; ++j)
      for (int i = 0; i < text.w; ++i) {
        const uint8_t* c = &text.rgb[(size_t(j) * text.w + i) * 3];
        if (c[0] | c[1] | c[2]) put(px + i, py + 2 + j, c);
      }
    // Pictures are copied whole, key black included, below the 12-pixel label band.
    for (int j = 0; j < im.h; ++j)
      for (int i = 0; i < im.w; ++i) put(px + i, py + label + j, &im.rgb[(size_t(j) * im.w + i) * 3]);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, sheet;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--verbose")
      verbose = true;
    else if (a == "--sheet" && i + 1 < argc)
      sheet = argv[++i];
    else if (folder.empty())
      folder = a;
    else {
      std::fprintf(stderr, "usage: varnosk-assetgen <output folder> [--sheet FILE.png|FILE.bmp] [--verbose]\n");
      return 2;
    }
  }
  // A sheet on its own is allowed: with no folder, put writes nothing and only the sheet is
  // produced.
  if (folder.empty() && sheet.empty()) {
    std::fprintf(stderr, "usage: varnosk-assetgen <output folder> [--sheet FILE.png|FILE.bmp] [--verbose]\n");
    return 2;
  }
  int failures = 0;
  auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (folder.empty()) return;
    std::string path = folder + "/" + name;
    if (!ag::WriteFile(path, bytes)) {
      std::fprintf(stderr, "varnosk-assetgen: cannot write %s\n", plat::VisibleName(path).c_str());
      ++failures;
    }
  };
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Success is judged by whether a directory exists afterwards rather than by ec, so a folder
    // that already exists passes.
    if (!std::filesystem::is_directory(folder, ec)) {
      std::fprintf(stderr, "varnosk-assetgen: cannot create the folder %s\n", plat::VisibleName(folder).c_str());
      return 1;
    }
  }
  // Pictures are independent, so they are painted on a few threads; each lands in its own slot and
  // the files are written in load order, so the output does not depend on the scheduling.
  const std::vector<ag::Picture> pictures = ag::AllPictures();
  std::vector<ag::Image8> images(pictures.size());
  std::vector<double> millis(pictures.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The atomic counter hands each index to exactly one thread, and a thread writes only the
    // images and millis slots for the indices it claimed.
    for (size_t i; (i = next++) < pictures.size();) {
      auto t0 = std::chrono::steady_clock::now();
      images[i] = ag::Render(pictures[i]);
      millis[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
  };
  // hardware_concurrency may report 0, which the clamp turns into 1. The calling thread also runs
  // worker, so at most three extra threads are started.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
  // This runs only after every worker has joined, because painting can use the shared face until
  // then.
  ag::CloseFonts();
  std::vector<std::pair<std::string, ag::Image8>> done;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const ag::Image8& im = images[i];
    if (verbose) std::printf("%-14s %4dx%-4d %6.1f ms\n", pictures[i].name.c_str(), im.w, im.h, millis[i]);
    put(pictures[i].name, ag::EncodeBmp(im));
    if (!sheet.empty()) done.push_back({pictures[i].name, im});
  }
  for (const ag::DataFile& f : ag::AllSounds()) put(f.name, f.bytes);
  for (const ag::DataFile& f : ag::AllMusic()) put(f.name, f.bytes);
  if (!sheet.empty()) {
    ag::Image8 im = Sheet(done);
    // A sheet name ending in .bmp, in any letter case, gets BMP; anything else gets PNG.
    if (!ag::WriteFile(sheet, EndsWith(sheet, ".bmp") ? ag::EncodeBmp(im) : ag::EncodePng(im))) {
      std::fprintf(stderr, "varnosk-assetgen: cannot write %s\n", plat::VisibleName(sheet).c_str());
      ++failures;
    }
  }
  // The exit code is 1 if any write failed; every other file has still been attempted.
  return failures ? 1 : 0;
}
