// Whether a display answers, as the program asks once Qt could start no
// platform: of the real X server the suite runs on, and of a real socket
// that takes connections where a Wayland compositor's would be.
#include "DisplayReach.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket listening at that path, as a compositor's does; closed with it.
class Listener {
public:
    explicit Listener(const QByteArray &path) : m_socket(socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        m_listening = m_socket >= 0 && bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                      && listen(m_socket, 1) == 0;
    }
    ~Listener() { close(m_socket); }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;
    bool Listening() const { return m_listening; }

private:
    int m_socket;
    bool m_listening = false;
};

// The variables a row sets, "NAME=value", each value's %1 the folder given
// and %2 the same folder relative to the current one; those not named are
// unset. The test's own come back at the end.
class Settings {
public:
    Settings(const QStringList &settings, const QString &folder)
    {
        for (const char *name : Names) {
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        for (const QString &setting : settings)
            qputenv(setting.section(QLatin1Char('='), 0, 0).toLatin1().constData(),
                    setting.section(QLatin1Char('='), 1)
                        .replace(QStringLiteral("%1"), folder)
                        .replace(QStringLiteral("%2"), QDir::current().relativeFilePath(folder))
                        .toLocal8Bit());
    }
    ~Settings()
    {
        for (const Saved &saved : m_saved)
            saved.set ? qputenv(saved.name, saved.value) : qunsetenv(saved.name);
    }
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

private:
    static constexpr const char *Names[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"};
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Saved> m_saved;
};

} // namespace

class tst_Displays : public QObject {
    Q_OBJECT

public:
    ~tst_Displays() override;

private slots:
    void initTestCase();
    void xServer_data();
    void xServer();
    void waylandCompositor_data();
    void waylandCompositor();

private:
    xcb_connection_t *m_holding = nullptr;
};

tst_Displays::~tst_Displays()
{
    if (m_holding)
        xcb_disconnect(m_holding);
}

// An X server resets itself once its last client leaves, and refuses
// clients meanwhile: longer the busier the machine. A connection held for
// the whole test keeps it from resetting between rows, once it is taken.
void tst_Displays::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    const auto held = [this] {
        if (m_holding && xcb_connection_has_error(m_holding) == 0)
            return true;
        if (m_holding)
            xcb_disconnect(m_holding);
        m_holding = xcb_connect(nullptr, nullptr);
        return xcb_connection_has_error(m_holding) == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(held(), 10000);
}

void tst_Displays::xServer_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QByteArray>("display"); // as -display names it; empty for none
    QTest::addColumn<bool>("answers");
    const QByteArray session = qgetenv("DISPLAY");
    const QString inSession = QStringLiteral("DISPLAY=") + QString::fromLocal8Bit(session);
    QTest::newRow("DISPLAY, the server's") << QStringList{inSession} << QByteArray() << true;
    QTest::newRow("DISPLAY, no server there") << QStringList{"DISPLAY=:4711"} << QByteArray() << false;
    QTest::newRow("no DISPLAY") << QStringList{} << QByteArray() << false;
    QTest::newRow("named, the server's") << QStringList{} << session << true;
    QTest::newRow("named, no server there, DISPLAY the server's") << QStringList{inSession} << QByteArray(":4711")
                                                                 << false;
}

void tst_Displays::xServer()
{
    QFETCH(QStringList, settings);
    QFETCH(QByteArray, display);
    QFETCH(bool, answers);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs the X server the suite runs on");
    const Settings set(settings, {});
    QCOMPARE(XServerAnswers(display), answers);
}

void tst_Displays::waylandCompositor_data()
{
    QTest::addColumn<QString>("listening"); // the socket's name in the folder
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("answers");
    QTest::newRow("wayland-0 when unnamed") << "wayland-0" << QStringList{"XDG_RUNTIME_DIR=%1"} << true;
    QTest::newRow("unnamed, no wayland-0") << "compositor" << QStringList{"XDG_RUNTIME_DIR=%1"} << false;
    QTest::newRow("named") << "compositor" << QStringList{"XDG_RUNTIME_DIR=%1", "WAYLAND_DISPLAY=compositor"}
                           << true;
    QTest::newRow("named, nothing there")
        << "compositor" << QStringList{"XDG_RUNTIME_DIR=%1", "WAYLAND_DISPLAY=nothing-here"} << false;
    QTest::newRow("named, no runtime folder") << "compositor" << QStringList{"WAYLAND_DISPLAY=compositor"} << false;
    // libwayland-client refuses the folder even where the socket is there.
    QTest::newRow("runtime folder not absolute")
        << "compositor" << QStringList{"XDG_RUNTIME_DIR=%2", "WAYLAND_DISPLAY=compositor"} << false;
    QTest::newRow("a path, no runtime folder") << "compositor" << QStringList{"WAYLAND_DISPLAY=%1/compositor"} << true;
    QTest::newRow("a path to nothing") << "compositor" << QStringList{"WAYLAND_DISPLAY=%1/nothing-here"} << false;
    // Qt is given the connection itself: it alone can tell whether it works.
    QTest::newRow("a socket handed down") << "compositor" << QStringList{"WAYLAND_SOCKET=3"} << true;
}

void tst_Displays::waylandCompositor()
{
    QFETCH(QString, listening);
    QFETCH(QStringList, settings);
    QFETCH(bool, answers);
    const QTemporaryDir folder;
    const Listener listener(QFile::encodeName(folder.filePath(listening)));
    QVERIFY(listener.Listening());
    const Settings set(settings, folder.path());
    QCOMPARE(WaylandCompositorAnswers(), answers);
}

QTEST_APPLESS_MAIN(tst_Displays)
#include "tst_displays.moc"
