/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL events into key, pointer,
 * scroll and axis calls on an Input. open() builds the object step by step and the destructor
 * undoes whatever had been made, so a failed open() needs no cleanup of its own. pollEvents() then
 * drains the queue: touches get a steady pointer number from fingerSlot(), mouse positions pass
 * through toScreen(), and both end up in drawable pixels with y growing upwards. Finger slots,
 * trigger values and open controllers are kept between calls, because an SDL event tells of a
 * single change.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/render/screenshot.h"
#include "engine/ui/input.h"

namespace engine {
namespace {

constexpr float kStickDeadZone = 0.15f;

// Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp. Values
// inside the dead zone become 0 and the rest are not rescaled: raw 4915 gives 0, raw 4916 gives
// about 0.15. Triggers pass through here as well as the stick.
float axisValue(Sint16 raw) {
    float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

// The face buttons keep names of their own (the game gives each its work); Start and the pad's
// arrows stand for the keys of the same controls.
const char* buttonKey(Uint8 button) {
    // nullptr marks a button without a key name; pollEvents() then drops the event.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "pad a";
    case SDL_CONTROLLER_BUTTON_B: return "pad b";
    case SDL_CONTROLLER_BUTTON_X: return "pad x";
    case SDL_CONTROLLER_BUTTON_Y: return "pad y";
    case SDL_CONTROLLER_BUTTON_START: return "escape";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
    default: return nullptr;
    }
}


// Keeps the GL driver (Mesa's *_dri.so) loaded until the process ends. SDL unloads it at quit,
// and a leak checker reading its stacks at exit could then no longer tell the driver's own
// frames from anyone's.
void keepGlDriverLoaded() {
    // Must run once the context exists, since the driver is not loaded before that. RTLD_NOLOAD
    // makes dlopen find the library already in memory instead of loading another, and
    // RTLD_NODELETE pins it, so the returned handle need not be kept. Returning 0 lets the walk go
    // on to the next library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    // The driver must be chosen before video starts; SDL's own fallback is not to be relied on.
    if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (options.offscreen ? 0 : SDL_INIT_GAMECONTROLLER);
    if (SDL_InitSubSystem(systems) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // From here on each early return destroys `w`, and ~Window() releases what exists so far.
    // systems_ is set at once so that the destructor quits exactly the subsystems started above.
    std::unique_ptr<Window> w(new Window());
    w->systems_ = systems;
    // SDL reads these attributes when the window and its context are created, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    keepGlDriverLoaded();
    // epoxy asks the current context for its version, so this has to follow SDL_GL_MakeCurrent.
    // The result is ten times the major number plus the minor one: 3.3 gives 33. The swap interval
    // below also applies to the current context.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3";
        return nullptr;
    }
    // Adaptive vsync first, plain vsync when the driver has no adaptive kind.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    if (options.fullscreen) w->setFullscreen(true);
    return w;
}

// The order matters: controllers are closed while their subsystem still runs, and the context goes
// before the window it was made for. The null checks serve a window that open() gave up on
// halfway.
Window::~Window() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(systems_);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void Window::setFullscreen(bool fullscreen) {
    // fullscreen_ follows the switch only when SDL reports success, so the F11 toggle starts from
    // the real state. The desktop kind of fullscreen keeps the display's current video mode.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

void Window::swapBuffers() { SDL_GL_SwapWindow(window_); }

bool Window::screenshot(const std::string& path, std::string& error) const {
    return writePng(readFramebuffer(width(), height()), path, error);
}

// Mouse events come in window units from the top-left corner, and a window unit can cover more
// than one drawable pixel. With a 1280x720 window and a 2560x1440 drawable both factors are 2, so
// (100, 50) becomes (200, 1440 - 100) = (200, 1340). The lower bound of 1 keeps a zero-sized
// window from dividing by zero.
Vec2 Window::toScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = static_cast<float>(width()) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(height()) / static_cast<float>(std::max(wh, 1));
    return {windowX * sx, static_cast<float>(height()) - windowY * sy};
}

// A finger keeps its slot from touch to lift, and the slot index is its pointer number. A new
// finger takes the lowest free slot: if finger 0 lifts while finger 1 stays down, the next touch
// is pointer 0 again. -1 means an unknown finger that may not claim a slot, or that all ten are
// taken.
int Window::fingerSlot(SDL_FingerID finger, bool claim) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].id == finger) return static_cast<int>(i);
    if (!claim) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {finger, true};
            return static_cast<int>(i);
        }
    return -1;
}

void Window::handleKey(Input& input, const SDL_KeyboardEvent& key) {
    // Auto-repeat is dropped, so holding a key reports one press.
    if (key.repeat) return;
    const char* raw = SDL_GetKeyName(key.keysym.sym);
    if (!raw || !*raw) return;
    // The name is copied because SDL may reuse its buffer on the next SDL_GetKeyName call. The
    // cast to unsigned char below is needed since tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    keyName_.assign(raw);
    for (char& c : keyName_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool down = key.type == SDL_KEYDOWN;
    if (down) input.pressKey(keyName_);
    else input.releaseKey(keyName_);
    if (down && key.keysym.sym == SDLK_F11) setFullscreen(!fullscreen_);
}

void Window::pollEvents(Input& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: quitRequested_ = true; break;
        case SDL_APP_LOWMEMORY:
            if (lowMemoryListener_) lowMemoryListener_();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys let go while another window has the focus may send no key-up here, so
                // everything held is released now.
                input.releaseAll();
                if (focusListener_) focusListener_(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (focusListener_) focusListener_(true);
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quitRequested_ = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(input, e.key); break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are skipped here and in the button
            // and wheel cases, as the finger events already report the same touch.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.setPointer(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                                 (e.motion.state & SDL_BUTTON_LMASK) != 0, 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.setPointer(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                                 e.type == SDL_MOUSEBUTTONDOWN, 0);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input.scroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim a slot. Motion or lift of a finger that found
            // none gives -1 and is ignored.
            int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            // Touch positions are fractions of the window with y growing downwards: y = 0.25 on a
            // drawable 720 high gives 0.75 * 720 = 540.
            Vec2 at{e.tfinger.x * static_cast<float>(width()), (1.0f - e.tfinger.y) * static_cast<float>(height())};
            bool down = e.type != SDL_FINGERUP;
            input.setPointer(at, down, slot);
            // The slot is freed after the release has been sent, as that call still needs its
            // number.
            if (!down) fingers_[static_cast<size_t>(slot)].used = false;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event `which` is a device index, while the removal event carries an instance
            // id. The map is keyed by instance id so that removal can find the controller.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                input.setAxis("Horizontal", 0);
                input.setAxis("Vertical", 0);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            switch (e.caxis.axis) {
            case SDL_CONTROLLER_AXIS_LEFTX: input.setAxis("Horizontal", axisValue(e.caxis.value)); break;
            case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: triggers_[1] = axisValue(e.caxis.value); break;
            case SDL_CONTROLLER_AXIS_TRIGGERLEFT: triggers_[0] = axisValue(e.caxis.value); break;
            default: break;
            }
            // Right trigger drives forward, left trigger backward.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                input.setAxis("Vertical", triggers_[1] - triggers_[0]);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* key = buttonKey(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) input.pressKey(key);
                else input.releaseKey(key);
            }
            break;
        default: break;
        }
    }
}

} // namespace engine
