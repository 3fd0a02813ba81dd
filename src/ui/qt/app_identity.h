// How the desktop knows the program: the id under which its menu entry and icon are installed.
// Called by main once the application object exists and before any window is made: the window
// system reads the class of a window when it is first shown.
#pragma once

namespace murvane {

inline constexpr const char* kAppId = "org.murvane.Murvane";

// X11's WM_CLASS and Wayland's app id become the app id, so that the desktop matches the
// window with its menu entry; the window icon is the theme's icon of that id, or the one built
// into the program where no theme has it (a run from the build tree).
void IdentifyApplication();

}  // namespace murvane
