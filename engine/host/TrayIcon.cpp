/*
 * Puts an icon in the desktop's tray by exporting two D-Bus objects, the item and its menu, and
 * offering the item to the StatusNotifier watcher. Start sets this up; after that GDBus callbacks
 * drive the code, with the Bus as their user data. Tray hosts read the menu from a flat, numbered
 * copy that Rebuild takes from the owner, and a revision marks its changes. Registration is a
 * chain: the watcher appears, takes the item, is asked whether a host exists, and the answer ends
 * in SetShown.
 */
#include "engine/host/TrayIcon.h"

#include <gio/gio.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";

// GDBus refuses names not declared here, so a new method or property needs an entry here as well
// as its handling in ItemCall or ItemGet.
constexpr const char* kItemXml = R"xml(<node>
<interface name="org.kde.StatusNotifierItem">
  <method name="ContextMenu"><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
  <method name="Activate"><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
  <method name="Scroll"><arg type="i" direction="in"/><arg type="s" direction="in"/></method>
  <signal name="NewIcon"/><signal name="NewTitle"/><signal name="NewStatus"><arg type="s"/></signal>
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
</interface></node>)xml";

// GDBus refuses a call whose arguments don't match these types, so MenuCall unpacks its parameters
// without checking them. Its last branch relies on AboutToShowGroup being the one declared method
// left over.
constexpr const char* kMenuXml = R"xml(<node>
<interface name="com.canonical.dbusmenu">
  <method name="GetLayout">
    <arg type="i" direction="in"/><arg type="i" direction="in"/><arg type="as" direction="in"/>
    <arg type="u" direction="out"/><arg type="(ia{sv}av)" direction="out"/>
  </method>
  <method name="GetGroupProperties">
    <arg type="ai" direction="in"/><arg type="as" direction="in"/>
    <arg type="a(ia{sv})" direction="out"/>
  </method>
  <method name="GetProperty">
    <arg type="i" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
  </method>
  <method name="Event">
    <arg type="i" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="in"/>
    <arg type="u" direction="in"/>
  </method>
  <method name="EventGroup">
    <arg type="a(isvu)" direction="in"/><arg type="ai" direction="out"/>
  </method>
  <method name="AboutToShow"><arg type="i" direction="in"/><arg type="b" direction="out"/></method>
  <method name="AboutToShowGroup">
    <arg type="ai" direction="in"/><arg type="ai" direction="out"/><arg type="ai" direction="out"/>
  </method>
  <signal name="LayoutUpdated"><arg type="u"/><arg type="i"/></signal>
  <signal name="ItemsPropertiesUpdated"><arg type="a(ia{sv})"/><arg type="a(ias)"/></signal>
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
</interface></node>)xml";

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// One line of the menu as the bus sees it: numbered depth first from 1 (0 is the root).
struct FlatItem {
    int id = 0;
    int parent = 0;
    const TrayMenuItem* item = nullptr;
    std::vector<int> children;
};

}  // namespace

// Its address is the user data of the callbacks below, so it is neither copied nor moved. It is
// the icon's last member and so is destroyed first, while the owner's callbacks still exist.
struct TrayIcon::Bus {
    TrayIcon& owner;
    std::string id, title, iconName;
    GDBusConnection* connection = nullptr;
    // Calls still under way when the icon goes are cancelled, so their replies find no one.
    GCancellable* cancel = g_cancellable_new();
    guint itemObject = 0, menuObject = 0, ownId = 0, watchId = 0, hostSignal = 0;
    bool watcherTook = false;
    // Empty until the first answer, so that a first answer of false is still reported.
    std::optional<bool> shown;
    // The menu as last built, with its numbering; the revision counts its changes.
    std::vector<TrayMenuItem> lines;
    // Indexed by menu id, with the root, which has no item, at 0. The item pointers lead into
    // lines, so the two are replaced together.
    std::vector<FlatItem> flat{FlatItem{}};
    std::string signature;
    guint revision = 1;

    Bus(TrayIcon& icon, std::string itemId, std::string itemTitle, std::string themedIcon)
        : owner(icon), id(std::move(itemId)), title(std::move(itemTitle)), iconName(std::move(themedIcon)) {}
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    ~Bus() {
        // The cancellable exists even without a connection, so it is dealt with before the early
        // return. A cancelled call still delivers its callback later, when this Bus is gone; those
        // callbacks test for cancellation before they use their pointer.
        g_cancellable_cancel(cancel);
        g_object_unref(cancel);
        if (!connection) return;
        if (watchId) g_bus_unwatch_name(watchId);
        if (ownId) g_bus_unown_name(ownId);
        if (hostSignal) g_dbus_connection_signal_unsubscribe(connection, hostSignal);
        if (itemObject) g_dbus_connection_unregister_object(connection, itemObject);
        if (menuObject) g_dbus_connection_unregister_object(connection, menuObject);
        g_object_unref(connection);
    }

    // Builds the menu afresh; true when it differs from the last one (the revision moves on).
    bool Rebuild() {
        // Without a Menu callback the menu is empty. The old lines die here, so a FlatItem found
        // before this call must not be used after it.
        lines = owner.Menu ? owner.Menu() : std::vector<TrayMenuItem>{};
        flat.assign(1, FlatItem{});
        std::string next;
        Number(lines, 0, next);
        // The lines are replaced even so: a new action behind an unchanged label takes effect
        // without a new revision.
        if (next == signature) return false;
        signature = std::move(next);
        // The first menu with a line in it moves this from 1 to 2; an empty one matches the empty
        // signature and leaves it at 1.
        ++revision;
        return true;
    }

    // Numbers a line before its children and those before its next sibling. For A, then B with
    // children C and D, then E, the ids are 1, 2, 3, 4 and 5; C and D have parent 2, the others 0.
    void Number(const std::vector<TrayMenuItem>& items, int parent, std::string& summary) {
        for (const auto& item : items) {
            const int id = int(flat.size());
            flat.push_back({id, parent, &item, {}});
            // Found by index, since the push_back above may have moved the elements.
            flat[size_t(parent)].children.push_back(id);
            // A ticked, enabled toggle "Mute" at the top level adds 0, Mute and 111 (kind, tick,
            // enabled), with control characters between and after them to keep neighbouring fields
            // apart.
            summary += std::to_string(parent) + '\x1f' + item.label + '\x1f' +
                       char('0' + int(item.kind)) + char('0' + item.on) + char('0' + item.enabled) +
                       '\x1e';
            Number(item.children, id, summary);
        }
    }

    // Ids come from the tray host and may be out of date, so both ends of the range are checked.
    // The result lasts until the next Rebuild.
    const FlatItem* Find(int itemId) const {
        if (itemId < 0 || size_t(itemId) >= flat.size()) return nullptr;
        return &flat[size_t(itemId)];
    }

    // Returns a floating dictionary for the caller to take over. What matches the protocol's
    // defaults is left out: an enabled line doesn't say so.
    static GVariant* Properties(const FlatItem& line) {
        GVariantBuilder props;
        g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
        const TrayMenuItem* item = line.item;
        // The root counts as a submenu even when the menu is empty, any other line only when it
        // has children.
        if (!item || !line.children.empty()) {
            g_variant_builder_add(&props, "{sv}", "children-display", g_variant_new_string("submenu"));
        }
        if (item) {
            if (item->kind == TrayMenuItem::Kind::Separator) {
                g_variant_builder_add(&props, "{sv}", "type", g_variant_new_string("separator"));
            } else {
                g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(item->label.c_str()));
            }
            if (!item->enabled) g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(FALSE));
            if (item->kind == TrayMenuItem::Kind::Toggle) {
                g_variant_builder_add(&props, "{sv}", "toggle-type", g_variant_new_string("checkmark"));
                g_variant_builder_add(&props, "{sv}", "toggle-state", g_variant_new_int32(item->on ? 1 : 0));
            }
        }
        return g_variant_builder_end(&props);
    }

    // (ia{sv}av): the line, its properties and its children `depth` levels down (-1: all).
    GVariant* Layout(const FlatItem& line, int depth) const {
        GVariantBuilder children;
        g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
        // Each level takes one off. Depth 1 from the root gives the top lines with no children
        // listed under them; -1 goes on to -2 and below, never meets 0 and so reaches the leaves.
        if (depth != 0) {
            for (int child : line.children) {
                g_variant_builder_add(&children, "v", Layout(flat[size_t(child)], depth - 1));
            }
        }
        return g_variant_new("(i@a{sv}av)", line.id, Properties(line), &children);
    }

    // Unknown ids are passed over, so the answer may be shorter than the list asked for. The menu
    // isn't rebuilt first, which keeps the ids in step with the last layout.
    GVariant* GroupProperties(GVariant* ids) const {
        GVariantBuilder out;
        g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
        GVariantIter iter;
        g_variant_iter_init(&iter, ids);
        gint32 itemId = 0;
        while (g_variant_iter_next(&iter, "i", &itemId)) {
            if (const FlatItem* line = Find(itemId)) {
                g_variant_builder_add(&out, "(i@a{sv})", itemId, Properties(*line));
            }
        }
        return g_variant_new("(@a(ia{sv}))", g_variant_builder_end(&out));
    }

    // A click runs the line's action; the menu is read again in case the click changed it.
    bool Clicked(int itemId, std::string_view event) {
        const FlatItem* line = Find(itemId);
        // False means that the id names no line; a disabled line or another kind of event is
        // accepted and does nothing.
        if (!line) return false;
        if (event == "clicked" && line->item && line->item->enabled && line->item->action) {
            const auto action = line->item->action;  // the rebuild below replaces the lines
            action();
            Changed();
        }
        return true;
    }

    // Before Start has a connection the menu is still rebuilt, just without a signal. The 0 in the
    // signal is the root: the whole layout is to be read again.
    void Changed() {
        if (Rebuild() && connection) {
            g_dbus_connection_emit_signal(connection, nullptr, kMenuPath, "com.canonical.dbusmenu",
                                          "LayoutUpdated", g_variant_new("(ui)", revision, 0), nullptr);
        }
    }

    void MenuCall(const gchar* method, GVariant* params, GDBusMethodInvocation* call) {
        const std::string_view name = method;
        if (name == "GetLayout") {
            gint32 parent = 0, depth = -1;
            g_variant_get_child(params, 0, "i", &parent);
            g_variant_get_child(params, 1, "i", &depth);
            // Only a request for the root refreshes the menu. One for a submenu uses an id from an
            // earlier answer, which a rebuild could give to another line.
            if (parent == 0) Rebuild();
            const FlatItem* line = Find(parent);
            if (!line) return Fail(call, "no such menu line");
            g_dbus_method_invocation_return_value(call, g_variant_new("(u@(ia{sv}av))", revision, Layout(*line, depth)));
        } else if (name == "GetGroupProperties") {
            GVariant* ids = g_variant_get_child_value(params, 0);
            g_dbus_method_invocation_return_value(call, GroupProperties(ids));
            g_variant_unref(ids);
        } else if (name == "GetProperty") {
            MenuProperty(params, call);
        } else if (name == "Event") {
            gint32 itemId = 0;
            const gchar* event = nullptr;
            g_variant_get_child(params, 0, "i", &itemId);
            g_variant_get_child(params, 1, "&s", &event);
            // Answered first: the action may take a while, and the tray host waits on the reply.
            g_dbus_method_invocation_return_value(call, nullptr);
            Clicked(itemId, event);
        } else if (name == "EventGroup") {
            EventGroup(params, call);
        } else if (name == "AboutToShow") {
            // The reply says whether the host must fetch the layout again, which is what Rebuild
            // returns.
            g_dbus_method_invocation_return_value(call, g_variant_new("(b)", Rebuild()));
        } else {  // AboutToShowGroup
            // A difference is reported as id 0, the root, whichever submenus were asked about;
            // without one the first list has no elements. The second list, for unknown ids, stays
            // empty.
            const bool changed = Rebuild();
            const gint32 root = 0;
            g_dbus_method_invocation_return_value(
                call, g_variant_new("(@ai@ai)", g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, &root, changed ? 1 : 0, sizeof root),
                                    g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, nullptr, 0, sizeof root)));
        }
    }

    void MenuProperty(GVariant* params, GDBusMethodInvocation* call) {
        gint32 itemId = 0;
        const gchar* key = nullptr;
        g_variant_get(params, "(i&s)", &itemId, &key);
        const FlatItem* line = Find(itemId);
        GVariant* value = nullptr;
        if (line) {
            GVariant* props = Properties(*line);
            // Sinking turns the floating dictionary into a reference we own and drop below; the
            // value found has its own and outlives it.
            value = g_variant_lookup_value(g_variant_ref_sink(props), key, nullptr);
            g_variant_unref(props);
        }
        // Reached for an unknown line and also for a property left out as a default, such as
        // enabled on an enabled line.
        if (!value) return Fail(call, "no such property");
        g_dbus_method_invocation_return_value(call, g_variant_new("(v)", value));
        g_variant_unref(value);
    }

    void EventGroup(GVariant* params, GDBusMethodInvocation* call) {
        GVariantIter* events = nullptr;
        g_variant_get(params, "(a(isvu))", &events);
        // Copied out first, so that the answer can go before any action runs, as for a single
        // Event.
        std::vector<std::pair<int, std::string>> asked;
        gint32 itemId = 0;
        const gchar* event = nullptr;
        GVariant* data = nullptr;
        guint32 stamp = 0;
        // The text is only borrowed, while each v hands over a reference that the loop must
        // release.
        while (g_variant_iter_next(events, "(i&svu)", &itemId, &event, &data, &stamp)) {
            asked.emplace_back(itemId, event);
            g_variant_unref(data);
        }
        g_variant_iter_free(events);
        GVariantBuilder errors;
        g_variant_builder_init(&errors, G_VARIANT_TYPE("ai"));
        // Looked up before any click runs, since an action can change the numbering.
        for (const auto& [askedId, name] : asked) {
            if (!Find(askedId)) g_variant_builder_add(&errors, "i", askedId);
        }
        g_dbus_method_invocation_return_value(call, g_variant_new("(ai)", &errors));
        for (const auto& [askedId, name] : asked) Clicked(askedId, name);
    }

    static void Fail(GDBusMethodInvocation* call, const char* why) {
        g_dbus_method_invocation_return_dbus_error(call, "com.canonical.dbusmenu.Error", why);
    }

    GVariant* MenuGet(std::string_view name) const {
        if (name == "Version") return g_variant_new_uint32(3);
        if (name == "TextDirection") return g_variant_new_string("ltr");
        if (name == "Status") return g_variant_new_string("normal");
        return g_variant_new_strv(nullptr, 0);  // IconThemePath
    }

    GVariant* ItemGet(std::string_view name) const {
        if (name == "Category") return g_variant_new_string("ApplicationStatus");
        if (name == "Id") return g_variant_new_string(id.c_str());
        if (name == "Title") return g_variant_new_string(title.c_str());
        if (name == "Status") return g_variant_new_string("Active");
        if (name == "WindowId") return g_variant_new_int32(0);
        if (name == "IconName") return g_variant_new_string(iconName.c_str());
        // Asks the host to send a plain click as Activate instead of only opening the menu.
        if (name == "ItemIsMenu") return g_variant_new_boolean(FALSE);
        if (name == "Menu") return g_variant_new_object_path(kMenuPath);
        // ToolTip: no icon, the title, no body.
        return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                             title.c_str(), "");
    }

    // Each method gets an empty reply, but only Activate reaches the owner. The reply goes first,
    // so a slow handler doesn't hold up the tray host.
    void ItemCall(const gchar* method, GDBusMethodInvocation* call) {
        g_dbus_method_invocation_return_value(call, nullptr);
        if (std::string_view(method) == "Activate" && owner.OnActivate) owner.OnActivate();
    }

    void SetShown(bool now) {
        // An empty optional equals neither true nor false, so the first call gets past this line
        // whatever its value.
        if (shown == now) return;
        shown = now;
        if (owner.OnShownChanged) owner.OnShownChanged(now);
    }

    // Runs each time the watcher appears, so a restarted watcher is offered the icon anew. The
    // answer arrives in Registered; -1 is GDBus's default timeout.
    void Register() {
        g_dbus_connection_call(connection, kWatcherName, kWatcherPath, kWatcherName,
                               "RegisterStatusNotifierItem", g_variant_new("(s)", owner.BusName().c_str()),
                               nullptr, G_DBUS_CALL_FLAGS_NONE, -1, cancel, &Bus::Registered, this);
    }

    static void Registered(GObject* source, GAsyncResult* result, gpointer self) {
        GError* raw = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw);
        Error error(raw);
        // Tested before self is used: after a cancelled call the Bus no longer exists.
        if (Cancelled(error)) return;
        auto* bus = static_cast<Bus*>(self);
        if (!reply) return bus->SetShown(false);
        g_variant_unref(reply);
        // Set before asking about hosts, so that a host registering while the question is under
        // way still counts.
        bus->watcherTook = true;
        g_dbus_connection_call(bus->connection, kWatcherName, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", kWatcherName, "IsStatusNotifierHostRegistered"),
                               G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, bus->cancel, &Bus::HostAnswered,
                               self);
    }

    static bool Cancelled(const Error& error) {
        return error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED);
    }

    static void HostAnswered(GObject* source, GAsyncResult* result, gpointer self) {
        GError* raw = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw);
        Error error(raw);
        if (Cancelled(error)) return;
        auto* bus = static_cast<Bus*>(self);
        bool host = false;
        if (reply) {
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            // The variant could hold another type, so it is checked before it is read as a
            // boolean.
            host = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
            g_variant_unref(value);
            g_variant_unref(reply);
        }
        bus->SetShown(host);
    }

    // GDBus calls this or WatcherVanished once after the watch begins and again at each change, so
    // a missing watcher is reported as not shown without waiting for a timeout.
    static void WatcherAppeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
        static_cast<Bus*>(self)->Register();
    }

    static void WatcherVanished(GDBusConnection*, const gchar*, gpointer self) {
        auto* bus = static_cast<Bus*>(self);
        bus->watcherTook = false;
        bus->SetShown(false);
    }

    // A host whose watcher comes and goes, or a tray host that starts later, is told again.
    static void HostRegistered(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                               GVariant*, gpointer self) {
        auto* bus = static_cast<Bus*>(self);
        // A host that registers before the watcher has taken the item is passed over here;
        // HostAnswered settles it afterwards.
        if (bus->watcherTook) bus->SetShown(true);
    }

    static void OnItemCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant*, GDBusMethodInvocation* call, gpointer self) {
        static_cast<Bus*>(self)->ItemCall(method, call);
    }
    static GVariant* OnItemGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                               GError**, gpointer self) {
        return static_cast<Bus*>(self)->ItemGet(name);
    }
    static void OnMenuCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* params, GDBusMethodInvocation* call, gpointer self) {
        static_cast<Bus*>(self)->MenuCall(method, params, call);
    }
    static GVariant* OnMenuGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                               GError**, gpointer self) {
        return static_cast<Bus*>(self)->MenuGet(name);
    }

    // Returns the registration's id, 0 on failure, which the destructor skips. The connection
    // keeps its own reference to the interface description, so the parsed node can go at once.
    guint Export(const char* xml, const char* path, const GDBusInterfaceVTable& table) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
        const guint object =
            g_dbus_connection_register_object(connection, path, node->interfaces[0], &table, this, nullptr, nullptr);
        g_dbus_node_info_unref(node);
        return object;
    }
};

TrayIcon::TrayIcon(std::string id, std::string title, std::string iconName)
    : _bus(std::make_unique<Bus>(*this, std::move(id), std::move(title), std::move(iconName))) {}

// Defined here because unique_ptr needs the complete Bus to destroy it.
TrayIcon::~TrayIcon() = default;

std::string TrayIcon::BusName() const {
    // Process 4242 gets org.kde.StatusNotifierItem-4242-1. Start owns this name, and Register
    // sends the same one to the watcher.
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
}

bool TrayIcon::Shown() const { return _bus->shown.value_or(false); }

void TrayIcon::MenuChanged() { _bus->Changed(); }

void TrayIcon::Start() {
    Bus& bus = *_bus;
    // Once connected, a further call does nothing; after a failure the connection is still null,
    // so calling again tries anew.
    if (bus.connection) return;
    GError* raw = nullptr;
    bus.connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    Error error(raw);
    if (!bus.connection) {
        Log::Info(std::string("tray: no session bus: ") + (error ? error->message : "?"));
        bus.SetShown(false);
        return;
    }
    bus.Rebuild();
    static const GDBusInterfaceVTable item{&Bus::OnItemCall, &Bus::OnItemGet, nullptr, {}};
    static const GDBusInterfaceVTable menu{&Bus::OnMenuCall, &Bus::OnMenuGet, nullptr, {}};
    // The order matters: the objects are in place before the name is requested and the watch
    // starts, so a host that hears of the item can read it. The host signal is subscribed before
    // the watch, so none is missed once the item is offered.
    bus.itemObject = bus.Export(kItemXml, kItemPath, item);
    bus.menuObject = bus.Export(kMenuXml, kMenuPath, menu);
    bus.ownId = g_bus_own_name_on_connection(bus.connection, BusName().c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                             nullptr, nullptr, nullptr, nullptr);
    bus.hostSignal = g_dbus_connection_signal_subscribe(bus.connection, kWatcherName, kWatcherName, "StatusNotifierHostRegistered",
                                       kWatcherPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Bus::HostRegistered, &bus,
                                       nullptr);
    bus.watchId = g_bus_watch_name_on_connection(bus.connection, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                 &Bus::WatcherAppeared, &Bus::WatcherVanished, &bus, nullptr);
}

}  // namespace engine
