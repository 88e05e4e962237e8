#include "desktop/window_system.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tivorel {

// The round trip to the X server answers only after it has taken every request sent before it.
// QGuiApplication::sync() would also run the program's pending events, and a click among them
// could open a mode screen whose modal loop holds the caller until that screen closes.
void wait_for_window_system() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        // Another window system (a Wayland one, offscreen): the frame has been handed over.
        return;
    }
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace tivorel
