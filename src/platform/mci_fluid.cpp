// The MIDI sequencer of the game: MCI command strings drive our own Standard
// MIDI File sequencer, which plays the song through a FluidSynth synth
// rendered into the mixer's music output. The sequencer (not FluidSynth's
// player) times the song, so the end is known at the last event itself: the
// notify is posted then, and a looping song restarts without a gap.
#include <fluidsynth.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/mci_internal.h"
#include "platform/smf.h"
#include "platform/system.h"

namespace plat {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32_t kBlockFrames = 64;  // event timing granularity
constexpr int kMciErrorDuplicateAlias = 289;
constexpr int kMciErrorBadParameter = 274;

// Reads the file as named, else its last part matched case-insensitively.
bool ReadSongFile(const std::string& path, std::vector<uint8_t>* bytes) {
  if (ReadFile(path, FileKind::kMidi, bytes)) return true;
  size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto resolved = ResolveNoCase(folder, name);
  return resolved && *resolved != path && ReadFile(*resolved, FileKind::kMidi, bytes);
}

class FluidSequencer final : public MciDevice, public MusicSource {
 public:
  FluidSequencer() = default;
  ~FluidSequencer() override {
    AudioSetMusicSource(nullptr);  // the audio thread may still be pulling
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  int SendString(const char* command, char* reply, uint32_t replySize, intptr_t window) override {
    std::vector<std::string> w;
    if (!SplitMciCommand(command, &w) || w.empty()) return kMciErrorUnrecognized;
    const std::string& verb = w[0];
    // Loading the soundfont takes a while: the audio thread must not wait on it.
    if (verb == "open") std::call_once(synthOnce_, [this] { MakeSynth(); });
    std::lock_guard<std::mutex> lock(mutex_);
    if (verb == "open") return Open(w);
    if (w.size() < 2 || w[1] != "midi") return kMciErrorDeviceNotOpen;
    if (!open_) return kMciErrorDeviceNotOpen;
    bool notify = false;
    for (const std::string& word : w)
      if (word == "notify") notify = true;
    if (verb == "close") {
      Abort(kMciNotifyAborted);
      playing_ = false;
      open_ = false;
      song_ = MidiSong{};
      Silence();
    } else if (verb == "stop") {
      Abort(kMciNotifyAborted);
      playing_ = false;
      ReleaseNotes();
    } else if (verb == "seek") {
      if (w.size() < 4 || w[2] != "to" || (w[3] != "start" && w[3] != "end")) return kMciErrorBadParameter;
      Abort(kMciNotifyAborted);
      playing_ = false;
      ReleaseNotes();
      if (w[3] == "start") {
        position_ = 0;
        nextEvent_ = 0;
      } else {
        position_ = song_.LengthSeconds;
        nextEvent_ = song_.Events.size();
      }
    } else if (verb == "play") {
      Abort(kMciNotifySuperseded);
      // Even a play from the end (or of an empty song) ends on the audio
      // thread's next pass, so a looping empty song cannot spin the queue.
      playing_ = true;
      notifyWindow_ = notify ? window : 0;
    } else if (verb == "status") {
      if (w.size() < 3 || w[2] != "mode") return kMciErrorBadParameter;
      WriteMciReply(playing_ ? "playing" : "stopped", reply, replySize);
    } else {
      return kMciErrorUnrecognized;
    }
    return 0;
  }

  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    notifyWindow_ = 0;
    playing_ = false;
    open_ = false;
    song_ = MidiSong{};
    position_ = 0;
    nextEvent_ = 0;
    if (synth_) fluid_synth_system_reset(synth_);
  }

  void RenderMusic(float* out, uint32_t frames, uint32_t rate) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!synth_ || rate < 8000 || rate > 96000) {
      // No synth (or no usable rate): the song still runs its course in time.
      size_t budget = kMaxEventsPerBlock;
      if (playing_) Advance(static_cast<double>(frames) / rate, &budget);
      return;
    }
    if (rate != synthRate_) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
      fluid_synth_set_sample_rate(synth_, static_cast<float>(rate));
#pragma GCC diagnostic pop
      synthRate_ = rate;
    }
    if (!playing_ && fluid_synth_get_active_voice_count(synth_) == 0 && idleFrames_ > rate) return;
    size_t budget = kMaxEventsPerBlock;
    for (uint32_t done = 0; done < frames;) {
      uint32_t n = std::min(kBlockFrames, frames - done);
      if (playing_) Advance(static_cast<double>(n) / rate, &budget);
      fluid_synth_write_float(synth_, static_cast<int>(n), out + 2 * done, 0, 2, out + 2 * done, 1, 2);
      done += n;
    }
    // Reverb tails run on for a while after the last voice is gone.
    if (!playing_ && fluid_synth_get_active_voice_count(synth_) == 0)
      idleFrames_ += frames;
    else
      idleFrames_ = 0;
  }

 private:
  int Open(const std::vector<std::string>& w) {
    // open "path" type sequencer alias midi
    if (w.size() < 2) return kMciErrorBadParameter;
    std::string alias;
    for (size_t i = 2; i + 1 < w.size(); ++i)
      if (w[i] == "alias") alias = w[i + 1];
    if (alias != "midi") return kMciErrorBadParameter;
    if (open_) return kMciErrorDuplicateAlias;
    if (!AudioOpenDevice()) return kMciErrorCannotOpen;
    std::vector<uint8_t> bytes;
    if (!ReadSongFile(w[1], &bytes)) return kMciErrorFileNotFound;
    MidiSong song;
    if (!ReadMidiSong(bytes.data(), bytes.size(), &song)) return kMciErrorCannotOpen;
    song_ = std::move(song);
    open_ = true;
    playing_ = false;
    position_ = 0;
    nextEvent_ = 0;
    notifyWindow_ = 0;
    if (synth_) fluid_synth_system_reset(synth_);
    return 0;
  }

  void MakeSynth() {
    // FluidSynth's own chatter (missing drivers and the like) is not ours.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // FluidSynth opens the soundfont itself; it must not wait on a FIFO.
    std::FILE* f = OpenFile(kSoundFont, FileKind::kSoundFont, "rb");
    if (!f) return;  // no soundfont: the music is silent
    std::fclose(f);
    fluid_settings_t* settings = new_fluid_settings();
    const uint32_t rate = AudioGetPrimaryFormat().SamplesPerSec;
    fluid_settings_setnum(settings, "synth.sample-rate", rate >= 8000 && rate <= 96000 ? rate : 44100);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setnum(settings, "synth.gain", 0.6);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, kSoundFont, 1) == FLUID_FAILED) {
      if (synth) delete_fluid_synth(synth);
      delete_fluid_settings(settings);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = settings;
    synth_ = synth;
    synthRate_ = rate >= 8000 && rate <= 96000 ? rate : 44100;
  }

  // A pending notify is answered with code (superseded or aborted); the
  // window procedure acts on none of these.
  void Abort(uintptr_t code) {
    if (notifyWindow_) PostMessage(notifyWindow_, kMsgMciNotify, code, 1);
    notifyWindow_ = 0;
  }

  void ReleaseNotes() {
    if (!synth_) return;
    for (int ch = 0; ch < 16; ++ch) {
      fluid_synth_cc(synth_, ch, 64, 0);  // sustain off, or held notes ring on
      fluid_synth_all_notes_off(synth_, ch);
    }
  }

  void Silence() {
    if (synth_) fluid_synth_system_reset(synth_);
  }

  void Send(const MidiEvent& e) {
    if (!synth_) return;
    const int ch = e.Status & 0x0F;
    switch (e.Status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, ch, e.Data1); break;
      case 0x90:
        if (e.Data2)
          fluid_synth_noteon(synth_, ch, e.Data1, e.Data2);
        else
          fluid_synth_noteoff(synth_, ch, e.Data1);
        break;
      case 0xA0: fluid_synth_key_pressure(synth_, ch, e.Data1, e.Data2); break;
      case 0xB0: fluid_synth_cc(synth_, ch, e.Data1, e.Data2); break;
      case 0xC0: fluid_synth_program_change(synth_, ch, e.Data1); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, ch, e.Data1); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, ch, e.Data1 | (e.Data2 << 7)); break;
      case 0xF0:
        if (e.SysexLength)
          fluid_synth_sysex(synth_, reinterpret_cast<const char*>(song_.Sysex.data() + e.SysexOffset),
                            static_cast<int>(e.SysexLength), nullptr, nullptr, nullptr, 0);
        break;
    }
  }

  // Plays the events due within the next `seconds`, as many as the block's
  // budget allows (the rest are late, not lost), and ends the play at the
  // song's last event.
  void Advance(double seconds, size_t* budget) {
    const double until = position_ + seconds;
    const size_t end = DueEventsEnd(song_, nextEvent_, until, *budget);
    *budget -= end - nextEvent_;
    while (nextEvent_ < end) Send(song_.Events[nextEvent_++]);
    position_ = until;
    if (nextEvent_ >= song_.Events.size() && position_ >= song_.LengthSeconds) {
      position_ = song_.LengthSeconds;
      playing_ = false;
      if (notifyWindow_) PostMessage(notifyWindow_, kMsgMciNotify, kMciNotifySuccessful, 1);
      notifyWindow_ = 0;
    }
  }

  std::mutex mutex_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::once_flag synthOnce_;
  uint32_t synthRate_ = 0;
  uint64_t idleFrames_ = 0;
  MidiSong song_;
  bool open_ = false;
  bool playing_ = false;
  double position_ = 0;
  size_t nextEvent_ = 0;
  intptr_t notifyWindow_ = 0;
};

}  // namespace

namespace {
FluidSequencer& Sequencer() {
  static FluidSequencer sequencer;
  return sequencer;
}
bool g_attached = false;
}  // namespace

MciDevice& FluidMci() {
  FluidSequencer& s = Sequencer();
  if (!g_attached) {
    AudioSetMusicSource(&s);
    g_attached = true;
  }
  return s;
}

void ResetFluidMci() {
  if (!g_attached) return;
  AudioSetMusicSource(nullptr);
  g_attached = false;
  Sequencer().Reset();
}

}  // namespace plat
