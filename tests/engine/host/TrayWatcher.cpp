/*
 * Plays the desktop's side of the tray protocol for tests, as a watcher that icons register with
 * and as a host that reads and clicks their menus. The constructor opens a private bus connection,
 * listens for menu changes and, unless in Client mode, publishes the watcher object and asks for
 * its name. GLib delivers the callbacks that set `_owned`, `_registered` and `_layoutUpdates`
 * while the main context runs, so the waiting methods go through RunUntil. ReadMenu and Click
 * first ask the icon for its menu path, then send their request through Call; ParseLine, Find and
 * Render work on the result.
 */
#include "tests/engine/host/TrayWatcher.h"

#include <cstdio>
#include <string_view>

namespace engine::test {

namespace {

constexpr const char* kName = "org.kde.StatusNotifierWatcher";
// GLib checks incoming calls against this description, so OnCall and OnGet see only the methods,
// argument types and properties declared here.
constexpr const char* kWatcherXml = R"xml(<node>
<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
</interface></node>)xml";

// A connection of its own, so that an icon in the same process talks to it over the bus.
GDBusConnection* Connect() {
    // Returns a connection the caller owns, or null after printing the reason. The usual
    // g_bus_get_sync would hand out the connection shared by the process. The message bus flag
    // makes GLib greet the bus and obtain a unique name, without which the bus would not route
    // calls.
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    GDBusConnection* connection =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, &error)
                : nullptr;
    g_free(address);
    if (!connection) {
        std::fprintf(stderr, "tray watcher: no session bus: %s\n", error ? error->message : "?");
        g_clear_error(&error);
    }
    return connection;
}

// Turns one (id, properties, children) layout into a Line and calls itself for each child, which
// has the same shape. A property the icon leaves out keeps the default from Line, because
// g_variant_lookup does not touch its target when the key is missing.
TrayWatcher::Line ParseLine(GVariant* layout) {
    TrayWatcher::Line line;
    GVariant* props = nullptr;
    GVariantIter* children = nullptr;
    g_variant_get(layout, "(i@a{sv}av)", &line.id, &props, &children);
    const gchar* text = nullptr;
    // \"&s\" lends a pointer into `props`, so the text is copied into the line before `props` is
    // released below.
    if (g_variant_lookup(props, "label", "&s", &text)) line.label = text;
    if (g_variant_lookup(props, "type", "&s", &text)) line.type = text;
    if (g_variant_lookup(props, "toggle-type", "&s", &text)) line.toggleType = text;
    g_variant_lookup(props, "toggle-state", "i", &line.toggleState);
    // GLib writes a gboolean, which is an int, so it needs a variable of that type and cannot
    // write straight into the bool.
    gboolean enabled = TRUE;
    if (g_variant_lookup(props, "enabled", "b", &enabled)) line.enabled = enabled;
    g_variant_unref(props);
    GVariant* child = nullptr;
    // Each child comes wrapped in a variant; \"v\" unwraps it and hands over a reference that has
    // to be released after parsing.
    while (g_variant_iter_next(children, "v", &child)) {
        line.children.push_back(ParseLine(child));
        g_variant_unref(child);
    }
    g_variant_iter_free(children);
    return line;
}

// Writes the children of `line`, not the line itself, so the root leaves no text. Depth 0 has no
// indent and each level adds two spaces, as in \"  09:00 开会\" for an entry of a submenu.
void RenderInto(const TrayWatcher::Line& line, int depth, std::string& out) {
    for (const auto& child : line.children) {
        out.append(size_t(depth) * 2, ' ');
        if (child.type == "separator") {
            out += "---";
        } else {
            // Only state 1 counts as ticked; 0 and the default -1 both print as an empty box.
            if (child.toggleType == "checkmark") out += child.toggleState == 1 ? "[x] " : "[ ] ";
            out += child.label;
            if (!child.enabled) out += " (off)";
        }
        out += '\n';
        RenderInto(child, depth + 1, out);
    }
}

}  // namespace

TrayWatcher::TrayWatcher(Mode mode) : _mode(mode), _connection(Connect()) {
    if (!_connection) return;
    // The sender and path are left open, so a LayoutUpdated from any menu on this bus raises the
    // count.
    _layoutSignal = g_dbus_connection_signal_subscribe(
        _connection, nullptr, "com.canonical.dbusmenu", "LayoutUpdated", nullptr, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*, gpointer self) {
            ++static_cast<TrayWatcher*>(self)->_layoutUpdates;
        },
        this, nullptr);
    // A client leaves `_object` and `_ownId` at 0, which the destructor reads as nothing to undo.
    if (_mode == Mode::Client) return;
    static const GDBusInterfaceVTable table{&TrayWatcher::OnCall, &TrayWatcher::OnGet, nullptr, {}};
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
    // The object is registered before the name is requested, so an icon that calls as soon as the
    // name appears finds it there. GLib takes its own reference on the interface description,
    // which lets the node go right after.
    _object = g_dbus_connection_register_object(_connection, "/StatusNotifierWatcher", node->interfaces[0],
                                                &table, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    // The request only starts here. `_owned` turns true when the main context delivers the answer,
    // which is what WaitOwned waits for.
    _ownId = g_bus_own_name_on_connection(
        _connection, kName, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) { static_cast<TrayWatcher*>(self)->_owned = true; },
        nullptr, this, nullptr);
}

// Undoes the constructor in reverse. The callbacks carry `this`, so they are withdrawn before the
// connection is closed and released; without a connection nothing was set up.
TrayWatcher::~TrayWatcher() {
    if (!_connection) return;
    if (_ownId) g_bus_unown_name(_ownId);
    if (_object) g_dbus_connection_unregister_object(_connection, _object);
    g_dbus_connection_signal_unsubscribe(_connection, _layoutSignal);
    g_dbus_connection_close_sync(_connection, nullptr, nullptr);
    g_object_unref(_connection);
}

// Checks the condition before the clock, so one that already holds succeeds even with a limit of
// 0. The limit is turned into microseconds, 0.3 becoming 300000, on a clock that does not jump
// with the system time.
bool TrayWatcher::RunUntil(const std::function<bool()>& done, double seconds) {
    const gint64 end = g_get_monotonic_time() + gint64(seconds * 1e6);
    while (!done()) {
        if (g_get_monotonic_time() >= end) return false;
        // A blocking iteration could sleep past the limit when no source is ready, so this polls
        // and rests 2 ms only when nothing was dispatched.
        if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(2000);
    }
    return true;
}

bool TrayWatcher::WaitOwned(double seconds) {
    return RunUntil([this] { return _owned; }, seconds);
}

std::vector<std::string> TrayWatcher::WaitRegistered(double seconds) {
    // The result is not needed: after a time-out the list is simply empty, which callers test for.
    RunUntil([this] { return !_registered.empty(); }, seconds);
    return _registered;
}

void TrayWatcher::OnCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*,
                         const gchar* method, GVariant* params, GDBusMethodInvocation* call, gpointer self) {
    auto* watcher = static_cast<TrayWatcher*>(self);
    const gchar* service = nullptr;
    // Both declared methods take a single string, so it can be unpacked before looking at which
    // one was called.
    g_variant_get(params, "(&s)", &service);
    // Every call gets its empty reply first, so registering a host succeeds too although nothing
    // is recorded for it.
    g_dbus_method_invocation_return_value(call, nullptr);
    if (std::string_view(method) != "RegisterStatusNotifierItem") return;
    // An icon may give its object path instead of a bus name: then the sender is the name.
    const std::string name = service[0] == '/' ? sender : service;
    watcher->_registered.push_back(name);
    // A null destination broadcasts the signal, so other listeners on the bus hear of the new icon
    // as well.
    g_dbus_connection_emit_signal(connection, nullptr, "/StatusNotifierWatcher", kName,
                                  "StatusNotifierItemRegistered", g_variant_new("(s)", name.c_str()), nullptr);
}

GVariant* TrayWatcher::OnGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                             gpointer self) {
    auto* watcher = static_cast<TrayWatcher*>(self);
    const std::string_view property = name;
    if (property == "IsStatusNotifierHostRegistered") {
        // This is the whole difference between Serve and ServeWithoutHost; names and registrations
        // are handled alike in both.
        return g_variant_new_boolean(watcher->_mode == Mode::Serve);
    }
    if (property == "ProtocolVersion") return g_variant_new_int32(0);
    GVariantBuilder items;
    // The element type is given up front, so the list can also be built while no icon has
    // registered.
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    for (const auto& item : watcher->_registered) g_variant_builder_add(&items, "s", item.c_str());
    return g_variant_builder_end(&items);
}

// Sends the call asynchronously and runs the main context until the answer is in. A synchronous
// call would block this thread, and an icon living in it could not reply. The caller owns the
// returned reply and has to release it; an error, a time-out or a reply of another type than
// `replyType` gives null.
GVariant* TrayWatcher::Call(const std::string& service, const char* path, const char* interface, const char* method,
                            GVariant* params, const char* replyType) {
    if (!_connection) return nullptr;
    struct Pending {
        GVariant* reply = nullptr;
        bool done = false;
    } pending;
    // The callback has no captures because GLib takes a plain function pointer, so `pending`
    // travels as user data. It lies on the stack and must outlast the callback: the call gives up
    // after 5 s, the wait below after 10.
    g_dbus_connection_call(
        _connection, service.c_str(), path, interface, method, params,
        replyType ? G_VARIANT_TYPE(replyType) : nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* waiting = static_cast<Pending*>(data);
            GError* error = nullptr;
            waiting->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
            if (error) std::fprintf(stderr, "tray watcher: %s\n", error->message);
            g_clear_error(&error);
            waiting->done = true;
        },
        &pending);
    // The call's own time-out is shorter, so the reply always comes while we wait.
    RunUntil([&pending] { return pending.done; }, 10);
    return pending.reply;
}

std::string TrayWatcher::MenuPath(const std::string& service) {
    GVariant* menu = Call(service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                          g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"), "(v)");
    if (!menu) return "";
    GVariant* value = nullptr;
    g_variant_get(menu, "(v)", &value);
    // A value of another type counts as having no menu. The string belongs to `value`, so it is
    // copied into `path` before the releases.
    const std::string path = g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)
                                 ? g_variant_get_string(value, nullptr)
                                 : "";
    g_variant_unref(value);
    g_variant_unref(menu);
    return path;
}

std::optional<TrayWatcher::Line> TrayWatcher::ReadMenu(const std::string& service) {
    const std::string path = MenuPath(service);
    if (path.empty()) return std::nullopt;
    // The arguments ask for everything: parent 0 is the root, depth -1 means no limit, and an
    // empty list of names selects all properties.
    GVariant* reply = Call(service, path.c_str(), "com.canonical.dbusmenu", "GetLayout",
                           g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)), "(u(ia{sv}av))");
    if (!reply) return std::nullopt;
    // The reply holds the layout's revision at index 0 and the root at index 1; the revision is
    // not used.
    GVariant* layout = g_variant_get_child_value(reply, 1);
    Line root = ParseLine(layout);
    g_variant_unref(layout);
    g_variant_unref(reply);
    return root;
}

bool TrayWatcher::Click(const std::string& service, int id) {
    const std::string path = MenuPath(service);
    if (path.empty()) return false;
    // The empty data value and the time stamp of 0 fill the places the protocol reserves for them.
    // A reply means the icon answered, not that an action has run, so tests wait for the effect
    // separately.
    GVariant* reply = Call(service, path.c_str(), "com.canonical.dbusmenu", "Event",
                           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u), nullptr);
    if (reply) g_variant_unref(reply);
    // The reply may already be released here; only whether there was one matters, and the pointer
    // is not followed.
    return reply != nullptr;
}

bool TrayWatcher::Activate(const std::string& service) {
    // The two zeros are the screen position of the click, which has no meaning without a real
    // tray.
    GVariant* reply = Call(service, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate",
                           g_variant_new("(ii)", 0, 0), nullptr);
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
}

// Goes down one level per label, so {\"今天\", \"18:30 跑步\"} picks the submenu and then its entry.
// An empty list gives the root. The result points into `root` and is valid only as long as that
// is.
const TrayWatcher::Line* TrayWatcher::Find(const Line& root, const std::vector<std::string>& labels) {
    const Line* at = &root;
    for (const auto& label : labels) {
        const Line* next = nullptr;
        for (const auto& child : at->children) {
            // The search does not stop at a match, so among siblings with the same label the last
            // one is taken.
            if (child.label == label) next = &child;
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

std::string TrayWatcher::Render(const Line& root) {
    std::string out;
    RenderInto(root, 0, out);
    return out;
}

}  // namespace engine::test
