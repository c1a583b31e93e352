// The built program ended from outside, as the updater ends it, and one update taken through the
// built program, its update library and the built updater, on a desktop of the test's own: Xvfb,
// a session bus and the accessibility bus, through which the test reads what the program shows
// as a screen reader does (read_windows.py beside this file). Keys and clicks are real input
// events (xdotool). Every wait is on what the program shows, a file or the server's log, bounded
// generously for a machine with every core busy.
#include "patchrun/tests/ServerLists.h"
#include "platform/IniFile.h"
#include "platform/testing/PrintQString.h"
#include "platform/testing/TestHome.h"
#include "weblift/WebliftLanguage.h"
#include "weblift/tests/WebliftTestServer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPatience = 120000; // one wait, in ms

bool WaitUntil(const std::function<bool()>& done, int ms = kPatience)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    return true;
}

QByteArray RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// A text of the shipped German language file, which the program speaks here.
QString LanguageText(const QString& section, const QString& key)
{
    const QString text =
        platform::IniFile(QStringLiteral(KIVO_DIST_DIR "/language/german.ini")).ReadString(section, key, QString());
    EXPECT_FALSE(text.isEmpty()) << section.toStdString() << "/" << key.toStdString() << " is missing";
    return text;
}

// The German of a standard button as Qt's own translation (Debian's, which the program loads)
// names it.
QString QtButton(const char* source)
{
    static QTranslator* translator = [] {
        auto* t = new QTranslator;
        EXPECT_TRUE(t->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        return t;
    }();
    QString text = translator->translate("QPlatformTheme", source);
    if (text.isEmpty())
        text = QString::fromLatin1(source);
    return text.remove(QLatin1Char('&'));
}

// What a process shows, as read_windows.py reads it.
struct Screen {
    struct Window {
        QString role, title;
        QStringList labels;
        QStringList texts; // what its edits hold
        struct Button {
            QString name;
            int x = 0, y = 0;
            bool enabled = false;
        };
        std::vector<Button> buttons;
        const Button* Find(const QString& name) const
        {
            for (const Button& b : buttons)
                if (b.name == name)
                    return &b;
            return nullptr;
        }
    };
    std::vector<Window> windows;
    const Window* Dialog() const
    {
        for (const Window& w : windows)
            if (w.role != QLatin1String("frame"))
                return &w;
        return nullptr;
    }
    QString Describe() const
    {
        QStringList lines;
        for (const Window& w : windows)
            lines << w.role + ": " + w.title + " | " + w.labels.join(" | ");
        return lines.join('\n');
    }
};

// A desktop of the test's own: an X server, a session bus and the accessibility bus on it.
class Desktop {
public:
    Desktop()
    {
        m_x.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_x.waitForStarted(10000) || !WaitUntil([&] { return m_x.canReadLine(); }, 30000))
            return;
        m_display = QStringLiteral(":") + QString::fromLatin1(m_x.readLine().trimmed());
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(10000) || !WaitUntil([&] { return m_bus.canReadLine(); }, 30000))
            return;
        m_address = QString::fromLatin1(m_bus.readLine().trimmed());
        m_a11y.setProcessEnvironment(Environment());
        m_a11y.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")});
        m_a11y.waitForStarted(10000);
    }
    ~Desktop()
    {
        for (QProcess* p : {&m_a11y, &m_bus, &m_x}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }
    bool Ready() const { return !m_display.isEmpty() && !m_address.isEmpty() && m_a11y.state() == QProcess::Running; }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return env;
    }

    // What the process shows; no window while it shows none (or has not told the bus yet).
    Screen Read(qint64 pid) const
    {
        QProcess reader;
        reader.setProcessEnvironment(Environment());
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(KIVO_SOURCE_DIR "/kivo/app/tests/e2e/read_windows.py"), QString::number(pid)});
        if (!reader.waitForFinished(60000)) {
            reader.kill();
            reader.waitForFinished();
        }
        Screen screen;
        for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split('\t');
            if (f[0] == QLatin1String("window") && f.size() >= 3)
                screen.windows.push_back({f[1], f[2], {}, {}, {}});
            else if (screen.windows.empty())
                continue;
            else if (f[0] == QLatin1String("label") && f.size() >= 2)
                screen.windows.back().labels << f[1];
            else if (f[0] == QLatin1String("text") && f.size() >= 2)
                screen.windows.back().texts << f[1];
            else if (f[0] == QLatin1String("button") && f.size() >= 4)
                screen.windows.back().buttons.push_back(
                    {f[1], f[2].section(' ', 0, 0).toInt(), f[2].section(' ', 1, 1).toInt(), f[3] == QLatin1String("1")});
        }
        return screen;
    }

    // Real input: xdotool on this display.
    void Xdo(const QStringList& arguments) const
    {
        QProcess x;
        QProcessEnvironment env = Environment();
        x.setProcessEnvironment(env);
        x.start(QStringLiteral("xdotool"), arguments);
        x.waitForFinished(30000);
    }
    // Keys to the process's topmost visible window.
    void Keys(qint64 pid, const QStringList& keys) const
    {
        QProcess search;
        search.setProcessEnvironment(Environment());
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid),
                      QStringLiteral("--name"), QStringLiteral(".")});
        search.waitForFinished(30000);
        const QStringList ids = QString::fromLatin1(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (!ids.isEmpty())
            Xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), ids.last()});
        Xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50")} + keys);
    }
    void Type(const QString& text) const { Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text}); }
    void Click(const Screen::Window::Button& b) const
    {
        Xdo({QStringLiteral("mousemove"), QString::number(b.x), QString::number(b.y), QStringLiteral("click"),
             QStringLiteral("1")});
    }

private:
    QProcess m_x, m_bus, m_a11y;
    QString m_display, m_address;
};

// A program folder of the test's own: the built program, update library and updater copied (each
// finds its files beside itself, and the updater replaces files there), the rest of the shipped
// folder linked.
QString CopyProgramFolder()
{
    const QString folder = kivotest::NewFolder(QStringLiteral("program")) + QStringLiteral("/");
    const QString dist = QStringLiteral(KIVO_DIST_DIR "/");
    for (const QString& name : QDir(dist).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const bool copied = name == QLatin1String("KIVO") || name == QLatin1String("Patchrun")
                         || name.startsWith(QLatin1String("libVexoWeblift")) || name == QLatin1String("Patchrun.ini");
        EXPECT_TRUE(copied ? QFile::copy(dist + name, folder + name) : QFile::link(dist + name, folder + name))
            << name.toStdString();
    }
    return folder;
}

class HandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "dbus-daemon"})
            if (QStandardPaths_findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is missing (scripts/install-deps --tests installs it)";
        if (!QFileInfo::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")))
            GTEST_SKIP() << "at-spi2-core is missing (scripts/install-deps --tests installs it)";
        // The update library's downloads go to a folder of the test's own.
        kivotest::SetEnv("TEMP", kivotest::NewFolder(QStringLiteral("temp")));
        desktop = std::make_unique<Desktop>();
        ASSERT_TRUE(desktop->Ready()) << "no desktop for the program";
        m_folder = CopyProgramFolder();
        m_objects = kivotest::NewFolder(QStringLiteral("objects"));
        // The user's settings in German; notices that a position's price brings are off.
        WriteUserSettings("[user]\nnoupdatecheck=1\n");
    }
    void TearDown() override
    {
        for (auto& p : m_started)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        for (const qint64 pid : m_restarted)
            ::kill(pid_t(pid), SIGKILL);
        desktop.reset();
    }

    static QString QStandardPaths_findExecutable(const char* name)
    {
        int code = -1;
        RunTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("command -v ") + QLatin1String(name)}, &code);
        return code == 0 ? QString::fromLatin1(name) : QString();
    }

    QString UserSettings() const { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VEXO/KIVO/KIVO.INI"); }
    void WriteUserSettings(const QByteArray& user) const
    {
        kivotest::WriteFile(UserSettings(),
                            user
                                + "[language]\nactivelanguage=1\n[HintIgnore]\ncolorsurcharge=1\naccessionsurcharge=1\n"
                                  "exceutionsurcharge=1\npricecalcimpossible=1\nelectroheatsurcharge=1\n");
    }

    // The copied program, started as the user starts it; ends with the test at the latest.
    QProcess& StartProgram()
    {
        m_started.push_back(std::make_unique<QProcess>());
        QProcess& p = *m_started.back();
        p.setProcessEnvironment(desktop->Environment());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_folder + QStringLiteral("KIVO"), QStringList());
        EXPECT_TRUE(p.waitForStarted(30000));
        return p;
    }

    // Waits until the process shows its main window and nothing else.
    bool MainWindowAlone(qint64 pid, Screen* last = nullptr)
    {
        return WaitUntil([&] {
            const Screen s = desktop->Read(pid);
            if (last)
                *last = s;
            return s.windows.size() == 1 && s.windows[0].title.startsWith(QLatin1String("KIVO"));
        });
    }

    // Waits until the process shows a dialog (or box) with that button enabled.
    bool DialogWith(qint64 pid, const QString& button, Screen* last)
    {
        return WaitUntil([&] {
            *last = desktop->Read(pid);
            const Screen::Window* d = last->Dialog();
            const Screen::Window::Button* b = d ? d->Find(button) : nullptr;
            return b && b->enabled;
        });
    }

    // The first accessory of the accessory dialog (ctrl+z) for a room, taken over with its OK:
    // the project is changed.
    void AddAccessory(qint64 pid, const QString& room)
    {
        ASSERT_TRUE(MainWindowAlone(pid)) << "the main window did not come";
        desktop->Keys(pid, {QStringLiteral("ctrl+z")});
        Screen s;
        ASSERT_TRUE(DialogWith(pid, QStringLiteral("Ok"), &s)) << "ctrl+z opened no accessory dialog\n"
                                                               << s.Describe().toStdString();
        // The room's field has the focus when the dialog opens. A character that is not on the
        // keyboard (an umlaut) is typed through a key the X server maps for it on the way, which a
        // busy program may read too late: typed again until the field holds it.
        bool typed = false;
        for (int attempt = 0; attempt < 5 && !typed; ++attempt) {
            desktop->Keys(pid, {QStringLiteral("ctrl+a")});
            desktop->Type(room);
            typed = WaitUntil(
                [&] {
                    s = desktop->Read(pid);
                    return s.Dialog() && s.Dialog()->texts.contains(room);
                },
                10000);
        }
        ASSERT_TRUE(typed) << s.Describe().toStdString();
        desktop->Click(*s.Dialog()->Find(QStringLiteral("Ok")));
        ASSERT_TRUE(MainWindowAlone(pid, &s)) << "the accessory dialog stayed open\n" << s.Describe().toStdString();
    }

    // Waits until the process asks whether to save the changed project, in the language file's
    // words.
    bool AsksToSave(qint64 pid, Screen* s)
    {
        const QString question = LanguageText(QStringLiteral("strings"), QStringLiteral("1004"));
        const QString title = LanguageText(QStringLiteral("global"), QStringLiteral("MessageTitleConfirm"));
        bool asked = false;
        // A program that ended asks nothing more.
        WaitUntil([&] {
            if (::kill(pid_t(pid), 0) != 0)
                return true;
            *s = desktop->Read(pid);
            const Screen::Window* d = s->Dialog();
            asked = d && d->title == title && d->labels.contains(question) && d->Find(QtButton("&Yes"))
                 && d->Find(QtButton("&No")) && d->Find(QtButton("Cancel"));
            return asked;
        });
        return asked;
    }

    std::unique_ptr<Desktop> desktop;
    QString m_folder;
    QString m_objects;
    std::vector<std::unique_ptr<QProcess>> m_started;
    std::vector<qint64> m_restarted;
};

using TerminatedProgram = HandOver;

TEST_F(TerminatedProgram, AsksToSaveAChangedProjectAndDoesWhatTheUserAnswers)
{
    const QString room = QStringLiteral("Küche Nord, 2. OG");
    const struct {
        const char* what;
        const char* button;
        bool saved;
    } cases[] = {
        {"saved under a new name", "&Yes", true},
        {"not saved", "&No", false},
        {"kept open, then asked again and not saved", "Cancel", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = m_objects + QStringLiteral("/") + QString::fromLatin1(c.what).replace(' ', '-')
                           + QStringLiteral(".KIVO");
        QProcess& program = StartProgram();
        const qint64 pid = program.processId();
        AddAccessory(pid, room);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        Screen s;
        ASSERT_TRUE(AsksToSave(pid, &s)) << "no question to save after SIGTERM\n" << s.Describe().toStdString();
        desktop->Click(*s.Dialog()->Find(QtButton(c.button)));
        if (QByteArray(c.button) == "Cancel") {
            ASSERT_TRUE(MainWindowAlone(pid, &s)) << s.Describe().toStdString();
            EXPECT_EQ(program.state(), QProcess::Running) << "the user kept the program open";
            ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
            ASSERT_TRUE(AsksToSave(pid, &s)) << "asked to close again, it asks again\n" << s.Describe().toStdString();
            desktop->Click(*s.Dialog()->Find(QtButton("&No")));
        }
        if (c.saved) {
            // A project without a name goes through the save dialog; the typed full name is taken.
            const QString saveTitle = QStringLiteral("Speichern unter");
            ASSERT_TRUE(WaitUntil([&] {
                s = desktop->Read(pid);
                return s.Dialog() && s.Dialog()->title.startsWith(saveTitle);
            })) << s.Describe().toStdString();
            desktop->Keys(pid, {QStringLiteral("ctrl+a")});
            desktop->Type(file);
            desktop->Keys(pid, {QStringLiteral("Return")});
        }
        ASSERT_TRUE(program.waitForFinished(kPatience)) << "the program did not end\n"
                                                        << desktop->Read(pid).Describe().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        if (c.saved) {
            ASSERT_TRUE(QFileInfo::exists(file));
            // Read by an independent reader: the position's room as typed in the window.
            EXPECT_EQ(QString::fromUtf8(RunTool(QStringLiteral("xmllint"),
                                                {QStringLiteral("--xpath"), QStringLiteral("string(//RoomNo)"), file}))
                          .trimmed(),
                      room);
        }
        EXPECT_EQ(QDir(m_objects).entryList(QDir::Files).size(), 1) << "nothing written but the project saved";
    }
}

TEST_F(TerminatedProgram, TheUpdaterAsksItToCloseAndNeverEndsItWhenTheUserKeepsItOpen)
{
    // The updater of the installation, as the update library starts it, ends the program of its
    // installation: asked to close, the program asks to save. A user who saves nothing lets the
    // update go on at once; one who keeps the program open keeps it: after its grace the updater
    // asks the program again, then asks the user, who gives the update up.
    const struct {
        const char* what;
        const char* button;
        bool keptOpen;
    } cases[] = {
        {"not saved", "&No", false},
        {"kept open", "Cancel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess& program = StartProgram();
        const qint64 pid = program.processId();
        AddAccessory(pid, QStringLiteral("Bad"));
        if (HasFatalFailure())
            return;
        m_started.push_back(std::make_unique<QProcess>());
        QProcess& updater = *m_started.back();
        // On the desktop, where the user sees its question.
        updater.setProcessEnvironment(desktop->Environment());
        updater.start(m_folder + QStringLiteral("Patchrun"),
                      {QStringLiteral("/autoshutdown"), QStringLiteral("/shutdownpid:") + QString::number(pid)});
        ASSERT_TRUE(updater.waitForStarted(30000));
        Screen s;
        ASSERT_TRUE(AsksToSave(pid, &s)) << "the updater did not ask the program to close\n" << s.Describe().toStdString();
        desktop->Click(*s.Dialog()->Find(QtButton(c.button)));
        if (!c.keptOpen) {
            ASSERT_TRUE(program.waitForFinished(kPatience)) << "the program did not close";
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0);
            EXPECT_TRUE(updater.waitForFinished(kPatience)) << "the updater went on once the program had ended";
            continue;
        }
        // After its grace the updater asks the program once more, and it asks its user again.
        ASSERT_TRUE(AsksToSave(pid, &s)) << "the updater did not ask again\n" << s.Describe().toStdString();
        desktop->Click(*s.Dialog()->Find(QtButton("Cancel")));
        // Then the updater asks its user: give up, try again, or go on.
        Screen asked;
        ASSERT_TRUE(WaitUntil([&] {
            asked = desktop->Read(updater.processId());
            const Screen::Window* d = asked.Dialog();
            return d && d->Find(QtButton("Abort")) && d->Find(QtButton("Retry")) && d->Find(QtButton("Ignore"));
        })) << "the updater did not ask what to do\n"
            << asked.Describe().toStdString();
        EXPECT_EQ(program.state(), QProcess::Running) << "the program the user kept open was ended";
        desktop->Click(*asked.Dialog()->Find(QtButton("Abort")));
        ASSERT_TRUE(WaitUntil([&] { return !desktop->Read(updater.processId()).Dialog(); })) << "the question stayed";
        ASSERT_TRUE(MainWindowAlone(pid, &s)) << "the program with the user's changes is still there\n"
                                              << s.Describe().toStdString();
        EXPECT_EQ(program.state(), QProcess::Running);
        // The user closes it without saving.
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        ASSERT_TRUE(AsksToSave(pid, &s)) << s.Describe().toStdString();
        desktop->Click(*s.Dialog()->Find(QtButton("&No")));
        ASSERT_TRUE(program.waitForFinished(kPatience));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    }
}

using UpdateThroughTheProgram = HandOver;

TEST_F(UpdateThroughTheProgram, IsOfferedOnceAndAgainOnlyWhenTheServerHasANewerOne)
{
    weblifttest::WebServer server;
    ASSERT_TRUE(server.IsRunning());
    const QByteArray code =
        platform::IniFile(KIVO_DIST_DIR "/libVexoWeblift.ini").ReadString("weblift", "accesscode", "").toLatin1();
    QFile::remove(m_folder + QStringLiteral("libVexoWeblift.ini"));
    kivotest::WriteFile(m_folder + QStringLiteral("libVexoWeblift.ini"),
                        "[weblift]\naccesscode=" + code + "\nupdatehost=localhost:" + QByteArray::number(server.Port()) + "\n");
    // An update of a file the program always takes ("always", 0x040): offered until it is
    // recorded as installed.
    const QByteArray news = "Neuigkeiten 1";
    server.Put(QStringLiteral("downloads/vxprgdl/prglinks.txt"), ("kivo=" + server.Url(QStringLiteral("kivo/")) + "\nvexoweblift="
                                                                  + server.Url(QStringLiteral("vexoweblift/")) + "\n")
                                                                     .toUtf8());
    server.Put(QStringLiteral("vexoweblift/info.txt"), "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n");
    server.Put(QStringLiteral("kivo/240101/news.txt"), news);
    server.Put(QStringLiteral("kivo/240101/filelist.txt"),
               ("filelist\n"
                + patchruntest::ServerListLine(QStringLiteral("news.txt"), news, 0x040, QStringLiteral("${mypath}\\news.txt")))
                   .toUtf8());
    const QByteArray info = "vexowebliftinfo\nfileversion=1.0\nallowautoupdate=1\n%%filemarkstart%%\n240101_000000=240101\n";
    server.Put(QStringLiteral("kivo/info.txt"), info + "%%filemarkend%%\n");
    // Never checked before: the check at start is due.
    WriteUserSettings("[user]\n");

    // The user takes the update the program offers: Continue on every page, Yes to the question
    // whether the program may close, until the program has closed for the updater.
    const QString next = LoadLibraryText(8).remove(QLatin1Char('&'));
    const QString finish = LoadLibraryText(9).remove(QLatin1Char('&'));
    ASSERT_FALSE(next.isEmpty());
    ASSERT_FALSE(finish.isEmpty());
    QStringList pages;
    bool overMainWindow = true;
    const auto takeUpdate = [&](QProcess& program) {
        const qint64 pid = program.processId();
        Screen shown;
        const bool handedOver = WaitUntil(
            [&] {
                if (program.state() == QProcess::NotRunning)
                    return true;
                shown = desktop->Read(pid);
                for (const Screen::Window& d : shown.windows) {
                    const Screen::Window::Button* b = nullptr;
                    for (const QString& name : {next, finish, QtButton("&Yes"), QtButton("OK")})
                        if (!b)
                            b = d.Find(name);
                    if (!b || !b->enabled)
                        continue;
                    // The offer comes over the main window, shown whole: nothing of the start-up is left.
                    if (pages.isEmpty())
                        overMainWindow = shown.windows.size() == 2
                                      && std::any_of(shown.windows.begin(), shown.windows.end(), [](const Screen::Window& w) {
                                             return w.role == QLatin1String("frame") && w.title.startsWith(QLatin1String("KIVO"));
                                         });
                    pages << d.title + ": " + d.labels.join(' ');
                    desktop->Click(*b);
                    break;
                }
                return false;
            },
            3 * kPatience);
        EXPECT_TRUE(handedOver) << "the program was not ended for the update\n"
                                << pages.join('\n').toStdString() << "\nshown:\n"
                                << shown.Describe().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program closed itself when asked";
    };
    // The updater starts the program again once it has put the files in place; unchanged, the
    // program then closes when asked.
    const auto restartedAfter = [&](qint64 pid) {
        qint64 restarted = 0;
        EXPECT_TRUE(WaitUntil([&] {
            const QStringList pids =
                QString::fromLatin1(RunTool(QStringLiteral("pgrep"),
                                            {QStringLiteral("-f"), QStringLiteral("^") + m_folder + QStringLiteral("KIVO")}))
                    .split('\n', Qt::SkipEmptyParts);
            for (const QString& p : pids)
                if (p.toLongLong() != pid)
                    restarted = p.toLongLong();
            return restarted > 0 && MainWindowAlone(restarted);
        })) << "the updated program was not started again";
        if (restarted > 0) {
            m_restarted.push_back(restarted);
            ::kill(pid_t(restarted), SIGTERM);
            EXPECT_TRUE(WaitUntil([&] { return ::kill(pid_t(restarted), 0) != 0; }));
        }
    };
    const QString recorded = QStringLiteral("Webrenew");
    const auto lastRecord = [&] {
        return platform::IniFile(UserSettings()).ReadString(recorded, QStringLiteral("kivo"), QString());
    };

    // The check at start offers the update, and the user takes it.
    QProcess& program = StartProgram();
    const qint64 pid = program.processId();
    takeUpdate(program);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(overMainWindow) << "the update was offered before the main window was shown\n" << pages.join('\n').toStdString();

    // The updater puts the file in place, records the update where the program's update library
    // reads it (the per-user settings: the installation has no legacy settings) and starts the
    // program again.
    EXPECT_TRUE(WaitUntil([&] { return kivotest::ReadFile(m_folder + QStringLiteral("news.txt")) == news; }))
        << pages.join('\n').toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !lastRecord().isEmpty(); })) << kivotest::ReadFile(UserSettings()).toStdString();
    restartedAfter(pid);

    // The user asks for updates ("?" menu) in the program started again: there are none. Then the
    // server has a newer one, and it is offered.
    const auto askForUpdates = [&](qint64 id) {
        desktop->Keys(id, {QStringLiteral("alt+question")});
        desktop->Keys(id, {QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")});
    };
    const QString none = LanguageText(QStringLiteral("strings"), QStringLiteral("1060"));
    // The check answers with a window either way: this box, or the update's wizard.
    const auto noneOffered = [&](QProcess& p, const QString& file) {
        ASSERT_TRUE(MainWindowAlone(p.processId()));
        const QStringList before = server.Requests();
        askForUpdates(p.processId());
        Screen s;
        ASSERT_TRUE(WaitUntil([&] {
            s = desktop->Read(p.processId());
            return s.Dialog() && !s.Dialog()->buttons.empty();
        })) << s.Describe().toStdString();
        EXPECT_TRUE(s.Dialog()->labels.contains(none)) << "offered again\n" << s.Describe().toStdString();
        EXPECT_TRUE(server.Requests().mid(before.size()).contains(QStringLiteral("/kivo/info.txt")))
            << "the check asked the server";
        EXPECT_FALSE(server.Requests().mid(before.size()).contains(file)) << "nothing was fetched again";
        if (s.Dialog() && s.Dialog()->Find(QtButton("OK")))
            desktop->Click(*s.Dialog()->Find(QtButton("OK")));
        ASSERT_TRUE(MainWindowAlone(p.processId(), &s)) << s.Describe().toStdString();
    };
    QProcess& again = StartProgram();
    noneOffered(again, QStringLiteral("/kivo/240101/news.txt"));
    if (HasFatalFailure())
        return;

    // Published now, later than the update installed before and earlier than the next one, for
    // the same file; the server no longer has the older list's copy.
    const QDateTime now = QDateTime::currentDateTime();
    const QString folder = now.toString(QStringLiteral("yyMMddHHmmss"));
    const QByteArray newer = "Neuigkeiten 2: Heizkörper-Katalog überarbeitet";
    server.Put(QStringLiteral("kivo/") + folder + QStringLiteral("/news.txt"), newer);
    server.Put(QStringLiteral("kivo/") + folder + QStringLiteral("/filelist.txt"),
               ("filelist\n"
                + patchruntest::ServerListLine(QStringLiteral("news.txt"), newer, 0x040, QStringLiteral("${mypath}\\news.txt")))
                   .toUtf8());
    server.Put(QStringLiteral("kivo/info.txt"),
               info + (now.toString(QStringLiteral("yyMMdd_HHmmss=")) + folder).toUtf8() + "\n%%filemarkend%%\n");
    QFile::remove(server.Root() + QStringLiteral("/kivo/240101/news.txt"));
    const QString firstRecord = lastRecord();
    Screen s;
    askForUpdates(again.processId());
    EXPECT_TRUE(DialogWith(again.processId(), next, &s)) << "the newer update was not offered\n" << s.Describe().toStdString();

    // The second update, taken the same way, installs the newer file and is recorded once more.
    const QStringList beforeSecond = server.Requests();
    pages.clear();
    takeUpdate(again);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitUntil([&] { return kivotest::ReadFile(m_folder + QStringLiteral("news.txt")) == newer; }))
        << kivotest::ReadFile(m_folder + QStringLiteral("news.txt")).toStdString() << "\n"
        << pages.join('\n').toStdString();
    EXPECT_FALSE(server.Requests().mid(beforeSecond.size()).contains(QStringLiteral("/kivo/240101/news.txt")))
        << "the older list's copy was fetched again";
    EXPECT_TRUE(WaitUntil([&] { return lastRecord() != firstRecord; })) << kivotest::ReadFile(UserSettings()).toStdString();
    restartedAfter(again.processId());

    // Installed, it is not offered again.
    QProcess& third = StartProgram();
    noneOffered(third, QStringLiteral("/kivo/") + folder + QStringLiteral("/news.txt"));
}

} // namespace
