/*
 * Opens SDL at run time and fills one process-wide table of function pointers, which the rest of
 * the program calls through. Load must succeed before the table is used; X11Function separately
 * looks up names in the Xlib already in the process.
 */
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include <type_traits>

namespace plat::sdl {

namespace {

Functions functions;

// The library's own words for what failed, or a plain one.
std::string LoadError(const char* what) {
  const char* why = ::dlerror();
  return why ? std::string(why) : std::string(what) + " cannot be loaded";
}

}  // namespace

bool Load(std::string* error) {
  static void* library = nullptr;
  static std::string failure;
  // A failure is remembered as well as a success: later calls repeat the first reason and do not
  // try again.
  if (library || !failure.empty()) {
    if (error && !failure.empty()) *error = failure;
    return library != nullptr;
  }
  constexpr const char* kName = "libSDL2-2.0.so.0";
  void* const opened = ::dlopen(kName, RTLD_NOW | RTLD_LOCAL);
  if (!opened) failure = LoadError(kName);
  Functions taken;
  const auto take = [&](auto& pointer, const char* name) {
    if (!failure.empty()) return;
    pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(::dlsym(opened, name));
    if (!pointer) failure = std::string(kName) + " has no " + name;
  };
#define ORV_SDL_TAKE(name) take(taken.name, #name);
  ORV_SDL_FUNCTIONS(ORV_SDL_TAKE)
#undef ORV_SDL_TAKE
  take(taken.SDL_GetWindowWMInfo, "SDL_GetWindowWMInfo");
  if (!failure.empty()) {
    if (error) *error = failure;
    return false;
  }
  // Copied only when every name was found, so a failed load leaves the table all null.
  functions = taken;
  library = opened;
  return true;
}

const Functions& Sdl() { return functions; }

void* X11Function(const char* name) {
  // SDL links Xlib: loaded with it, never a second copy here.
  static void* xlib = nullptr;
  // A miss is not remembered, so a call made before SDL brings Xlib in does not spoil later ones.
  if (!xlib) xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  return xlib ? ::dlsym(xlib, name) : nullptr;
}

}  // namespace plat::sdl
