/*
 * Tries, without starting Qt, whether a platform it would use can reach its display.
 * DisplayProblem takes the names from PlatformsTried in order, checks with PlatformInstalled that
 * each has a plugin, and lets ProblemOf choose the X11 or Wayland probe. The first platform
 * without a problem settles it with an empty answer; otherwise the reasons collected on the way
 * are joined into one line.
 */
#include "display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>
#include <cstring>

namespace {

QString Variable(const char* name) { return qEnvironmentVariable(name); }

// The platforms Qt tries in turn: those QT_QPA_PLATFORM lists (each without
// its options after ':'), or else Wayland where a Wayland display is named
// and X11 after it, which is what Qt tries by itself.
struct Platforms {
    QStringList names;
    // Decides in DisplayProblem whether a missing plugin is worth a message.
    bool named = false;  // by QT_QPA_PLATFORM
};

Platforms PlatformsTried() {
    Platforms tried;
    for (const QString& entry : Variable("QT_QPA_PLATFORM").split(';', Qt::SkipEmptyParts))
        tried.names << entry.section(':', 0, 0).trimmed();
    // An entry such as ":size=1" leaves an empty name. If nothing else is listed, the variable
    // counts as unset and the default order below applies.
    tried.names.removeAll(QString());
    tried.named = !tried.names.isEmpty();
    if (tried.named) return tried;
    if (!Variable("WAYLAND_DISPLAY").isEmpty() || Variable("XDG_SESSION_TYPE") == "wayland") tried.names << "wayland";
    tried.names << "xcb";
    return tried;
}

// Looks for the plugin's file, libqxcb.so for "xcb". QT_QPA_PLATFORM_PLUGIN_PATH names the folders
// of the plugins themselves, while QT_PLUGIN_PATH and Qt's own path name the folder above, hence
// the added "/platforms".
bool PlatformInstalled(const QString& name) {
    QStringList folders = Variable("QT_QPA_PLATFORM_PLUGIN_PATH").split(':', Qt::SkipEmptyParts);
    for (const QString& folder : Variable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
        folders << folder + "/platforms";
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
    for (const QString& folder : folders)
        if (QFileInfo::exists(QDir(folder).filePath("libq" + name + ".so"))) return true;
    return false;
}

QString X11Problem() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) return "no display found (DISPLAY is not set)";
    // xcb_connect returns a connection object even when it fails, never null, so failure shows
    // only in has_error, and the object must be released either way.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached ? QString() : QString("cannot open the display '%1'").arg(QString::fromLocal8Bit(display));
}

QString WaylandProblem() {
    const QString display = Variable("WAYLAND_DISPLAY").isEmpty() ? "wayland-0" : Variable("WAYLAND_DISPLAY");
    // An absolute name is the socket's path itself; "wayland-1" with a runtime folder of
    // /run/user/1000 becomes /run/user/1000/wayland-1.
    const QString socketPath = display.startsWith('/') ? display : QDir(Variable("XDG_RUNTIME_DIR")).filePath(display);
    const QByteArray name = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool reached = false;
    // Strictly less, so that at least one zero of the cleared address remains to end the path. A
    // longer path is reported as not reachable.
    if (static_cast<size_t>(name.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
        const int socketDescriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        reached = socketDescriptor >= 0 &&
                  ::connect(socketDescriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (socketDescriptor >= 0) ::close(socketDescriptor);
    }
    return reached ? QString() : QString("cannot reach the Wayland display '%1'").arg(display);
}

QString ProblemOf(const QString& platform) {
    if (platform == "xcb") return X11Problem();
    if (platform == "wayland" || platform.startsWith("wayland-")) return WaylandProblem();
    // Other platforms have no probe here, so being installed is enough for them.
    return {};
}

}  // namespace

QString DisplayProblem() {
    // Comes before the probes so that the message names both variables, not only DISPLAY. A
    // variable set to nothing counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    const Platforms tried = PlatformsTried();
    QStringList problems;
    for (const QString& platform : tried.names) {
        if (!PlatformInstalled(platform)) {
            // A platform Qt only tries by itself is passed over when missing.
            if (tried.named) problems << QString("Qt has no platform '%1'").arg(platform);
            continue;
        }
        const QString problem = ProblemOf(platform);
        // One usable platform is enough, so the reasons gathered from earlier ones are dropped.
        if (problem.isEmpty()) return {};
        problems << problem;
    }
    return problems.join("; ");
}
