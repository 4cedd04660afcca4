#include "WindowScale.h"

#include "kit/foundation/SystemLibrary.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace kit::WindowScale {

double fitting(QSize available, QSizeF points)
{
    if (points.isEmpty())
        return kPreferred;
    const double room = std::min((available.width() - kFrameWidth) / points.width(),
                                 (available.height() - kFrameHeight) / points.height());
    const double stepped = std::floor(room / kStep) * kStep;
    return std::clamp(stepped, kSmallest, kPreferred);
}

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }  // NOLINT(cppcoreguidelines-no-malloc)
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// libxcb-randr, loaded for this one question.
struct RandR {
    xcb_extension_t* id = nullptr;
    decltype(&::xcb_randr_get_monitors) getMonitors = nullptr;
    decltype(&::xcb_randr_get_monitors_reply) getMonitorsReply = nullptr;
    decltype(&::xcb_randr_get_monitors_monitors_iterator) monitorsIterator = nullptr;
    decltype(&::xcb_randr_monitor_info_next) monitorNext = nullptr;
};

// Null when it cannot be loaded (said in the log): the whole screen is taken for the monitor.
const RandR* randrLibrary()
{
    return SystemLibrary::table<RandR>(
        KIT_XCB_RANDR_SONAME, QStringLiteral("Window scale"), [](const SystemLibrary& file, RandR& randr) {
            return file.find("xcb_randr_id", randr.id) && file.find("xcb_randr_get_monitors", randr.getMonitors) &&
                file.find("xcb_randr_get_monitors_reply", randr.getMonitorsReply) &&
                file.find("xcb_randr_get_monitors_monitors_iterator", randr.monitorsIterator) &&
                file.find("xcb_randr_monitor_info_next", randr.monitorNext);
        });
}

// The primary monitor's rectangle (RandR 1.5 monitors), else the first monitor's, else nothing.
std::optional<QRect> primaryMonitor(xcb_connection_t* c, xcb_window_t root)
{
    const RandR* lib = randrLibrary();
    if (!lib)
        return std::nullopt;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, lib->id);
    if (!randr || randr->present == 0)
        return std::nullopt;
    const Reply<xcb_randr_get_monitors_reply_t> monitors(
        lib->getMonitorsReply(c, lib->getMonitors(c, root, 1), nullptr));
    if (!monitors)
        return std::nullopt;
    std::optional<QRect> found;
    for (auto it = lib->monitorsIterator(monitors.get()); it.rem > 0; lib->monitorNext(&it)) {
        const QRect rect(it.data->x, it.data->y, it.data->width, it.data->height);
        if (it.data->primary != 0)
            return rect;
        if (!found)
            found = rect;
    }
    return found;
}

// The window manager's work area of its first desktop (_NET_WORKAREA), if it publishes one.
std::optional<QRect> workArea(xcb_connection_t* c, xcb_intern_atom_cookie_t atomCookie, xcb_window_t root)
{
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, atomCookie, nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 4);
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(c, cookie, nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 16)
        return std::nullopt;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    return QRect(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                 static_cast<int>(values[3]));
}

}  // namespace

std::optional<QSize> primaryMonitorArea()
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> c(xcb_connect(nullptr, &screenNumber));
    if (!c || xcb_connection_has_error(c.get()) != 0)
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0)
        return std::nullopt;
    const xcb_screen_t* screen = screens.data;
    const QRect whole(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    // The first questions go out together, before any answer is awaited.
    if (const RandR* lib = randrLibrary())
        xcb_prefetch_extension_data(c.get(), lib->id);
    static constexpr char kWorkArea[] = "_NET_WORKAREA";
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(c.get(), 1, static_cast<uint16_t>(sizeof kWorkArea - 1), kWorkArea);
    const QRect monitor = primaryMonitor(c.get(), screen->root).value_or(whole);
    const std::optional<QRect> work = workArea(c.get(), atomCookie, screen->root);
    const QRect free = work && work->intersects(monitor) ? monitor & *work : monitor;
    if (free.isEmpty())
        return std::nullopt;
    return free.size();
}

}  // namespace kit::WindowScale
