// The MIDI sequencer of the game: MCI command strings drive our own Standard
// MIDI File sequencer, which plays the song through a FluidSynth synth
// rendered into the mixer's music output. The sequencer (not FluidSynth's
// player) times the song, so the end is known at the last event itself: the
// notify is posted then, and a looping song restarts without a gap.
// The music shows nothing on screen: a song or soundfont that cannot be had
// leaves it silent with one line on stderr naming the file and the reason.
#include <dlfcn.h>
#include <fluidsynth.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/sound/mci_internal.h"
#include "platform/sound/smf.h"
#include "platform/system.h"
#include "platform/system/timing_trace.h"
#include "platform/visible_text.h"

namespace plat {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32_t kBlockFrames = 64;  // event timing granularity
constexpr int kMciErrorDuplicateAlias = 289;
constexpr int kMciErrorBadParameter = 274;

// The line on stderr that stands for the box the music does not show, the name spelled as the box
// spells it (and the reason too: FluidSynth's own names the file).
// Each is also kept for TakeMusicFaults (the runner fails a run whose sound it captures).
std::mutex g_musicFaultsLock;
std::vector<std::string> g_musicFaults;
void MusicLine(const char* what, const std::string& reason, const std::string& file) {
  const std::string fault = std::string(what) + ": " + VisibleName(reason) + " (file: " + VisibleName(file) + ")";
  std::fputs(("VARNOSK: music: " + fault + "\n").c_str(), stderr);
  std::fflush(stderr);
  std::lock_guard<std::mutex> lock(g_musicFaultsLock);
  g_musicFaults.push_back(fault);
}

// Why a file of the kind could not be read, told after the read failed with
// openError (the errno it left; EINVAL is the readers' own refusal of what is
// no regular file or too large). What the file is says most; else the
// system's reason for the failure, such as having no descriptor left.
std::string WhyUnreadable(const std::string& path, FileKind kind, int openError) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such file" : std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (static_cast<uint64_t>(st.st_size) > FileCap(kind))
    return "larger than " + std::to_string(FileCap(kind) >> 20) + " MiB";
  if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
  if (openError != 0 && openError != EINVAL) return std::strerror(openError);
  return "cannot be read";
}

// Reads the file as named, else its last part matched case-insensitively;
// on failure *reason says why and *path is the file that was tried last.
bool ReadSongFile(std::string* path, std::vector<uint8_t>* bytes, std::string* reason) {
  errno = 0;
  if (ReadFile(*path, FileKind::kMidi, bytes)) return true;
  int error = errno;  // the folder's search below has errors of its own
  size_t slash = path->find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string("./") : path->substr(0, slash + 1);
  std::string name = slash == std::string::npos ? *path : path->substr(slash + 1);
  auto resolved = ResolveNoCase(folder, name);
  if (resolved && *resolved != *path) {
    *path = *resolved;
    errno = 0;
    if (ReadFile(*path, FileKind::kMidi, bytes)) return true;
    error = errno;
  }
  *reason = WhyUnreadable(*path, FileKind::kMidi, error);
  return false;
}

// FluidSynth reads the soundfont through these, so that it opens it as the
// game opens its files (a FIFO put in its place never holds it up) and the
// system's reason for a failed open is kept: FluidSynth's own message puts
// every failed open down to a missing file or permissions.
std::atomic<int> g_soundFontOpenError{0};
void* OpenSoundFont(const char* path) {
  errno = 0;
  std::FILE* f = OpenFile(path, FileKind::kSoundFont, "rb");
  if (f == nullptr) g_soundFontOpenError = errno != 0 ? errno : EIO;
  return f;
}
int ReadSoundFont(void* buffer, fluid_long_long_t count, void* handle) {
  if (count < 0) return FLUID_FAILED;
  return std::fread(buffer, 1, static_cast<size_t>(count), static_cast<std::FILE*>(handle)) ==
                 static_cast<size_t>(count)
             ? FLUID_OK
             : FLUID_FAILED;
}
int SeekSoundFont(void* handle, fluid_long_long_t offset, int origin) {
  return ::fseeko(static_cast<std::FILE*>(handle), static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}
fluid_long_long_t TellSoundFont(void* handle) {
  const off_t at = ::ftello(static_cast<std::FILE*>(handle));
  return at < 0 ? FLUID_FAILED : static_cast<fluid_long_long_t>(at);
}
int CloseSoundFont(void* handle) { return std::fclose(static_cast<std::FILE*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED; }

// FluidSynth's own error lines: kept while a soundfont loads, passed on otherwise. FluidSynth
// logs from whichever thread meets the error (its samples load on OpenMP's threads), so both are
// kept under a lock.
std::mutex g_fluidErrorsLock;
bool g_keepFluidErrors = false;
std::string g_fluidError;
void FluidErrorLog(int level, const char* message, void*) { FluidErrorLine(level, message); }

// Every signal that may be sent to the process held on this thread meanwhile, so that threads
// started meanwhile inherit them held; the faults a thread raises itself stay let through.
class SignalsHeldForHelpers {
 public:
  SignalsHeldForHelpers() {
    sigset_t set;
    sigfillset(&set);
    for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) sigdelset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeldForHelpers() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeldForHelpers(const SignalsHeldForHelpers&) = delete;
  SignalsHeldForHelpers& operator=(const SignalsHeldForHelpers&) = delete;

 private:
  sigset_t old_;
};

// FluidSynth reads the soundfont's samples in an OpenMP parallel region, on
// one thread per core by default, whose idle threads spin at its barriers:
// twice the processor time for no shorter a load (the samples come from one
// file). The loading thread keeps it to itself unless OMP_NUM_THREADS says
// otherwise; the samples loaded are the same. (FluidSynth built without
// OpenMP has nothing to set.)
void LoadOnThisThreadOnly() {
  const char* threads = std::getenv("OMP_NUM_THREADS");
  if (threads != nullptr && *threads != 0) return;
  using SetNumThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetNumThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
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
    // Loading the soundfont takes a while: the audio thread must not wait on
    // it. Without a device no song opens, and the soundfont is not loaded.
    if (verb == "open" && AudioOpenDevice()) {
      std::lock_guard<std::mutex> load(loadMutex_);
      if (!synthTried_) {
        synthTried_ = true;
        MakeSynth();
      }
    }
    // The song is read and parsed before the audio thread's lock is taken.
    if (verb == "open") return Open(w);
    MidiSong dropped;  // a closed song is let go of after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    if (w.size() < 2 || w[1] != "midi") return kMciErrorDeviceNotOpen;
    if (!open_) return kMciErrorDeviceNotOpen;
    bool notify = false;
    for (const std::string& word : w)
      if (word == "notify") notify = true;
    if (verb == "close") {
      Abort(kMciNotifyAborted);
      playing_ = false;
      open_ = false;
      dropped = std::exchange(song_, MidiSong{});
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

  // Another soundfont, loaded at the next open ("" is the system's).
  void UseSoundFont(const std::string& path) {
    std::lock_guard<std::mutex> load(loadMutex_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
    synthTried_ = false;
    soundFont_ = path.empty() ? kSoundFont : path;
  }

  void Reset() {
    MidiSong dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    notifyWindow_ = 0;
    playing_ = false;
    open_ = false;
    dropped = std::exchange(song_, MidiSong{});
    position_ = 0;
    nextEvent_ = 0;
    if (synth_) fluid_synth_system_reset(synth_);
  }

  void RenderMusic(float* out, uint32_t frames, uint32_t rate) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!synth_ || rate < 8000 || rate > 96000) {
      // No synth (or no usable rate): the song still runs its course in time.
      if (playing_) Advance(static_cast<double>(frames) / rate, frames, rate);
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
    for (uint32_t done = 0; done < frames;) {
      uint32_t n = std::min(kBlockFrames, frames - done);
      if (playing_) Advance(static_cast<double>(n) / rate, n, rate);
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
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (open_) return kMciErrorDuplicateAlias;
    }
    if (!AudioOpenDevice()) return kMciErrorCannotOpen;
    std::vector<uint8_t> bytes;
    std::string path = w[1], reason;
    if (!ReadSongFile(&path, &bytes, &reason)) {
      MusicLine("the song cannot be played", reason, path);
      return kMciErrorFileNotFound;
    }
    MidiSong song;
    if (!ReadMidiSong(bytes.data(), bytes.size(), &song)) {
      MusicLine("the song cannot be played", "not a Standard MIDI File that can be read", path);
      return kMciErrorCannotOpen;
    }
    // Only the finished song goes in under the lock; what it replaces (an
    // empty song) goes when this returns.
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) return kMciErrorDuplicateAlias;
    std::swap(song_, song);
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
    fluid_set_log_function(FLUID_ERR, FluidErrorLog, nullptr);
    fluid_set_log_function(FLUID_PANIC, FluidErrorLog, nullptr);
    static const char* const kNoSoundFont = "the soundfont cannot be loaded, the music is silent";
    // FluidSynth opens the soundfont itself; it must not wait on a FIFO.
    errno = 0;
    std::FILE* f = OpenFile(soundFont_, FileKind::kSoundFont, "rb");
    if (!f) {
      MusicLine(kNoSoundFont, WhyUnreadable(soundFont_, FileKind::kSoundFont, errno), soundFont_);
      return;
    }
    // What is plainly no soundfont is not handed on: FluidSynth's readers
    // speak of it on stderr in their own words.
    uint8_t head[12] = {};
    const bool riff = std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, "RIFF", 4) == 0 &&
                      std::memcmp(head + 8, "sfbk", 4) == 0;
    std::fclose(f);
    if (!riff) {
      MusicLine(kNoSoundFont, "not a SoundFont file", soundFont_);
      return;
    }
    fluid_settings_t* settings = new_fluid_settings();
    const uint32_t rate = AudioGetPrimaryFormat().SamplesPerSec;
    fluid_settings_setnum(settings, "synth.sample-rate", rate >= 8000 && rate <= 96000 ? rate : 44100);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setnum(settings, "synth.gain", 0.6);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // Tried before the loaders the synth comes with.
    if (synth) {
      fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
      if (loader && fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont, TellSoundFont,
                                                 CloseSoundFont) == FLUID_OK)
        fluid_synth_add_sfloader(synth, loader);
      else if (loader)
        delete_fluid_sfloader(loader);
    }
    g_soundFontOpenError = 0;
    KeepFluidErrors();
    // The loaders behind FluidSynth (libinstpatch through GLib) write their
    // own complaints straight to fd 2; FluidSynth's reason comes through its
    // log, so fd 2 is quiet for the load.
    std::fflush(stderr);
    // (No descriptor is held beyond the saved one: the load may need them all.)
    const int savedErr = ::dup(2);
    const int quiet = savedErr >= 0 ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    if (quiet >= 0) {
      ::dup2(quiet, 2);
      ::close(quiet);
    }
    LoadOnThisThreadOnly();
    bool loaded;
    {
      // The threads the load may start (OpenMP's, which stay for later loads) take none of the
      // process's signals: those go on to a thread of the program's own, as if none were made.
      const SignalsHeldForHelpers held;
      loaded = synth && fluid_synth_sfload(synth, soundFont_.c_str(), 1) != FLUID_FAILED;
    }
    if (quiet >= 0) ::dup2(savedErr, 2);
    if (savedErr >= 0) ::close(savedErr);
    const std::string fluidError = StopKeepingFluidErrors();
    if (!loaded) {
      std::string reason = fluidError.empty() ? "not a SoundFont that can be read" : fluidError;
      if (const int error = g_soundFontOpenError; error != 0)
        reason = WhyUnreadable(soundFont_, FileKind::kSoundFont, error);
      MusicLine(kNoSoundFont, reason, soundFont_);
      if (synth) delete_fluid_synth(synth);
      delete_fluid_settings(settings);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    settings_ = settings;
    synth_ = synth;
    synthRate_ = rate >= 8000 && rate <= 96000 ? rate : 44100;
    NoteStartupPhase("soundfont loaded");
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

  // Plays the events due within the next `seconds` (frames at rate), as many
  // as the block's share of the cost budget pays for (the rest are late, not
  // lost), and ends the play at the song's last event.
  void Advance(double seconds, uint32_t frames, uint32_t rate) {
    const double until = position_ + seconds;
    uint64_t budget = kMidiCostPerSecond * frames / std::max<uint32_t>(rate, 1);
    const size_t end = DueEventsEnd(song_, nextEvent_, until, &budget);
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
  std::mutex loadMutex_;     // the soundfont's load, outside the audio thread's lock
  bool synthTried_ = false;  // under loadMutex_
  std::string soundFont_ = kSoundFont;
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

void UseFluidSoundFont(const std::string& path) { Sequencer().UseSoundFont(path); }

void ResetFluidMci() {
  if (!g_attached) return;
  AudioSetMusicSource(nullptr);
  g_attached = false;
  Sequencer().Reset();
}

void KeepFluidErrors() {
  std::lock_guard<std::mutex> lock(g_fluidErrorsLock);
  g_fluidError.clear();
  g_keepFluidErrors = true;
}

std::string StopKeepingFluidErrors() {
  std::lock_guard<std::mutex> lock(g_fluidErrorsLock);
  g_keepFluidErrors = false;
  return std::exchange(g_fluidError, {});
}

void FluidErrorLine(int level, const char* message) {
  {
    std::lock_guard<std::mutex> lock(g_fluidErrorsLock);
    if (g_keepFluidErrors) {
      if (g_fluidError.empty() && message) g_fluidError = message;  // the first says most
      return;
    }
  }
  fluid_default_log_function(level, message, nullptr);
}

std::vector<std::string> TakeMusicFaults() {
  std::lock_guard<std::mutex> lock(g_musicFaultsLock);
  return std::exchange(g_musicFaults, {});
}

}  // namespace plat
