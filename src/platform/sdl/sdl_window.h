// What the SDL backend's services share: the main SDL window (the video
// backend creates its renderer and texture on it), the start of SDL's video,
// events and joystick subsystems (other subsystems, audio, are started by
// their own backends with SDL_InitSubSystem), and the hand-overs between the
// window, event, joystick, instance-lock and message-box services. Not for engine code.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

namespace plat::sdl {

// nullptr before CreateMainWindow and after the window is destroyed.
SDL_Window* MainSdlWindow();
// Called just before the SDL window is destroyed, so that the renderer made
// on it can be released first.
void SetWindowDestroyHook(void (*hook)());

// ---- Clock service (clock.cpp) -------------------------------------------------
// A present paced by the display's vertical sync stands for this frame's tick.
void NoteFramePaced();

// ---- Video service (video.cpp) -------------------------------------------------
// Called as events are taken: on SDL's Wayland driver, the state SDL has
// acknowledged is committed where no frame went since (see
// WaylandBuffers::CommitIdle); until the compositor shows the window's
// first frame (one on a workspace not in view, or minimized, is shown
// nothing) the game is held inactive, and after seconds of that a line on
// stderr says so; once shown, full-screen is asked for on the output the
// compositor put the window on.
void FollowCompositor();
// Draws the window again now: the last frame, black before the first, and
// the overlay over it.
void RepaintWindow();
// A picture drawn over the frame at (x, y) of the window, from now until it
// is set again or to nullptr (the surface stays the caller's): the box drawn
// in the game's own window.
void SetWindowOverlay(SDL_Surface* picture, int x, int y);

// ---- Window service (window.cpp) -----------------------------------------------
// The display opened but cannot be drawn on: the game would run unseen. The
// reason is kept for WindowFailureReason, and once no box is up (at once
// evenWithABox, where a box could not be seen either) the game is asked to
// quit (its exit then says why, with a failure status).
void NoteDisplayUnusable(const std::string& reason, bool evenWithABox = false);
// Called as each frame's events are taken: the quit that NoteDisplayUnusable asked.
void QuitIfUnseen(bool boxUp);
// The game's window is active again: a desktop that took it out of
// full-screen meanwhile (a tiling one gives the focus to another window
// that way) is asked for full-screen again.
void KeepFullScreen();
// True where the display is a Wayland compositor's, through SDL's Wayland
// driver or the compositor's Xwayland: no window of another process can be
// made to stand above the game's there, nor always one of its own (a
// compositor may keep a full-screen window above all others), so the box
// is drawn in the game's own window.
bool BoxInGameWindow();
// Starts SDL's video once; false (with the reason kept for WindowFailureReason)
// when no display can be opened.
bool StartVideo();
// The display whose bounds hold the point; -1 where none does.
int DisplayAt(SDL_Point at);
bool VideoUp();
// Brings the main window to the front (a second start asked for it).
void RaiseMainWindow();
// A box has gone: the main window is the active one again. A window manager
// gives it the focus back itself (where it has already, the window asks for
// full-screen again); without one the focus went with the box (to no window
// at all), and the window takes it.
void TakeFocusBack();

// ---- Event service (events.cpp) ----------------------------------------------------
// The event type registered to wake a waiting main thread.
void SetWakeEventType(Uint32 type);
// One SDL event into window messages.
void HandleEvent(const SDL_Event& e);
// The activation state the focus events are compared against.
void MarkActive(bool active);
// While held, the game is inactive whatever the focus says (its window is
// not shown yet: frames would run unseen); let go, it is as the focus
// says, active where no focus event has said otherwise since the window
// was shown.
void HoldInactive(bool held);
// While a message box is up the main window takes no input: presses and
// motion are dropped (releases still pass, so no key stays down), and Enter
// or Esc pressed over the window answers the box as pressed over the box.
enum class BoxKey { kNone, kReturn, kEscape };
void SetBoxUp(bool up);
// The box key pressed since the box came up.
BoxKey TakeBoxKey();
// While a box drawn in the game's window is up, the pointer's motion and
// buttons over the window are the box's: they are kept for it here (and
// still dropped for the game, but for releases).
void SetBoxInWindow(bool inWindow);
std::vector<SDL_Event> TakeBoxPointerEvents();

// ---- Cursor service (cursor.cpp) ------------------------------------------------------
// While a box is up the game's window holds no pointer grab, so that a
// click can reach the box; the confinement the game asked for comes back
// after. A box drawn in this process shows the cursor meanwhile (hiding it
// hides it over every window of the process).
void SetCursorBoxUp(bool up, bool inThisProcess);
// The pointer grab held off, the confinement's rectangle kept. SDL (2.26)
// takes a window manager's taking of the full-screen state for a new
// mapping of the window; where the window still has the focus by SDL's
// account (the focus's going is told after), SDL grabs the pointer again
// and raises the window, which i3 reads as the window asking for the focus
// back from the window the player turned to. Held off from then until the
// window is active again.
void HoldPointerGrabOff(bool off);

// ---- Message box service (message_box.cpp) ---------------------------------------------
// In a process started to show a box (see StartProcess), shows it, hands
// the answer back and exits; elsewhere returns at once.
void RunBoxProcessIfAsked(int argc, char** argv);
// A box that is up comes to the front again: the game's window was just
// raised, and without a desktop that keeps the box above it would hide it.
void RaiseBox();
// Once for the game: where no installed face can draw its Japanese text, a
// line on stderr names the faces missing and the packages that bring them.
void SayMissingFontsOnce();

// ---- Window manager service (window_manager.cpp) -------------------------------------
// What SDL does not tell of an X11 desktop; nothing is known on other drivers.
struct WindowFrame {
  int left = 0, right = 0, top = 0, bottom = 0;
};
// True when a window manager runs on the window's display.
bool WindowManagerRuns(SDL_Window* window);
// The frame the window manager has put around the window by now, as it
// tells it or (where it does not) as the window's place in the window it
// was put in shows it; false while it has put none (or none runs).
bool FrameNow(SDL_Window* window, WindowFrame* frame);
// Names the window in WM_NAME as the X conventions ask, for a window
// manager that reads no other name (SDL sets the UTF-8 one).
void NameWindow(SDL_Window* window, const std::string& utf8);
// Whether the window manager has taken the full-screen state from the
// window (it says so in the window's state), and the request to give it back.
bool FullScreenTaken(SDL_Window* window);
void AskFullScreen(SDL_Window* window);
// Calls taken as the window manager takes the full-screen state from the
// main window, before SDL itself handles the change.
void WatchFullScreenTaken(void (*taken)());
// The frame the window manager will put around the window, asked before it
// is shown; false when none runs, or none that answers within waitMs.
bool FrameToCome(SDL_Window* window, int waitMs, WindowFrame* frame);
// Asks, before the window is shown, for a dialog's frame: a title, a border
// and a close button, but no maximize, minimize nor resize (the Motif hints
// that window managers read for the buttons of a frame).
void AskDialogFrame(SDL_Window* window);
// Where the player is on an X11 display, before the game's window is made:
// the pointer, or through Xwayland the window the window manager holds
// active (X keeps the pointer where it last left an X window); false on
// other drivers.
bool PlayersPoint(SDL_Point* at);
// The window's own place on the screen (its frame aside), in the root's
// coordinates: SDL tells a window's place in its frame for one of another process.
bool PlaceOnScreen(SDL_Window* window, SDL_Rect* place);
// Takes away the owner SDL names for a window of its own (the root, where
// no client has asked for the Motif hints before): a tiling window manager
// floats a window that has one.
void DropTransientFor(SDL_Window* window);
// Holds the shown full-screen window to the player's monitor for a while:
// moved there where the window manager put it on another. The monitors'
// changes are followed from then on: the window is held, full-screen, to
// the monitor that shows most of it still (else the player's).
void HoldToPlayersMonitor(SDL_Window* window);
// Looks, ms from now, whether the focus went nowhere (no window active, as
// a window manager may leave it once a box goes): the main window then asks for it.
void LookForFocusAfter(int ms);
// Called as each frame's events are taken: what HoldToPlayersMonitor and
// LookForFocusAfter have due.
void FollowDesktop();

// ---- Instance lock service (instance_lock.cpp) ---------------------------------------
// True when a second start has asked for the front since the last call.
bool TakeRaiseRequest();

// ---- Joystick service (joystick.cpp) ------------------------------------------------
void CloseJoysticks();

// ---- Process service (process.cpp) ---------------------------------------------------
// How long the display may keep the game waiting on it.
constexpr int kDisplayAnswerMs = 10000;
// A wait on the display (SDL's start, the window's making and showing) for
// as long as it lives: SIGTERM, SIGINT or SIGHUP that the wait keeps from
// the event pump for half a second ends the game by the signal, with a
// line on stderr, and a wait longer than limitMs ends the game with
// "cannot open the display: <what>" on stderr and exit status 1. Time the
// game spends stopped (SIGSTOP, Ctrl+Z) counts towards neither.
class DisplayWait {
 public:
  DisplayWait(const std::string& what, int limitMs);
  ~DisplayWait();
  DisplayWait(const DisplayWait&) = delete;
  DisplayWait& operator=(const DisplayWait&) = delete;
};
// True, once, when SIGTERM, SIGINT or SIGHUP has come: the event pump makes
// it the window's close request.
bool TakeEndSignal();

}  // namespace plat::sdl
