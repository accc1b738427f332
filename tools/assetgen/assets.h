// The stand-in asset set: every picture as a name and a painter, every sound and tune as encoded bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace ag {

// How a picture's soft edges are written. Lights and smoke are painted as soft layers over black;
// drawn with the colour key, a soft edge would stay a ring of dark pixels over a bright field, so
// such pictures end their edges in the key instead (see CutEdgesToKey).
enum class Edges { Soft, Key };

struct Picture {
  std::string name;  // file name as the game loads it
  std::function<Canvas()> paint;
  Edges edges = Edges::Soft;
};

// The picture as it is written: painted, its edges finished as it asks.
Image8 Render(const Picture& p);

void AddPlayerPictures(std::vector<Picture>& out);  // ships, shots, sights, missile, item
void AddEnemyPictures(std::vector<Picture>& out);   // squad, formation and lone enemies
void AddBossPictures(std::vector<Picture>& out);    // bosses and their entry pictures
void AddEffectPictures(std::vector<Picture>& out);  // explosions, bullets, flame, HUD pieces
void AddScenePictures(std::vector<Picture>& out);   // backgrounds, title, menus, prompts, ending
std::vector<Picture> AllPictures();

struct DataFile {
  std::string name;
  std::vector<uint8_t> bytes;
};
std::vector<DataFile> AllSounds();  // BOM.WAV, SHOT.WAV
std::vector<DataFile> AllMusic();   // the eight tunes

}  // namespace ag
