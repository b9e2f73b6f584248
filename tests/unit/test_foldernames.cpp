// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the game in a folder whose name is not UTF-8 (an old stick's "Città" in
// Latin-1), and a user's data folder named so: every file is found where it lies, every
// file made goes there, and no folder named with U+FFFD ever comes into being.
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QtTest>

#include "base/filename.h"
#include "gui/fonts.h"
#include "platform/singleinstance.h"
#include "platform/wavfile.h"
#include "quiz/recordfile.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/quizfixtures.h"
#include "ui/layered/layeredwindow.h"
#include "ui/main/form1.h"
#include "ui/record/dialog.h"
#include "ui/splash/frmavvio.h"

namespace {
// A temporary folder; what it holds is removed with the system's calls, since Qt cannot
// name what lies in a folder named in Latin-1.
struct Root {
    QTemporaryDir dir;
    QByteArray path = QFile::encodeName(dir.path());
    ~Root() {
        ::nftw(
            path.constData(),
            [](const char* name, const struct stat*, int, FTW* at) {
                if (at->level > 0) ::remove(name);
                return 0;
            },
            16, FTW_DEPTH | FTW_PHYS);
    }
};

// The names in a folder, as the system's bytes.
QList<QByteArray> namesIn(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray contents(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "<none>";
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

bool put(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

QByteArray shipped(const QString& name) {
    QFile f(fixtures::sourceDir() + "/Files/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    void set(const char* name, const QByteArray& value) {
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment() {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};
}  // namespace

class TestFolderNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void portableCopyInALatin1Folder();
    void userDataFolderInLatin1();
    void noLockFolderBesideALatin1One();
};

void TestFolderNames::portableCopyInALatin1Folder() {
    Root root;
    const QByteArray top = root.path;
    const QByteArray copy = top + "/Citt\xE0";
    QCOMPARE(::mkdir(copy.constData(), 0755), 0);
    QCOMPARE(::mkdir((copy + "/Files").constData(), 0755), 0);
    QVERIFY(put(copy + "/Files/D1.dat", fixtures::questionSet("uno")));
    for (const char* name : {"Si.wav", "Indica.ico", "splash.png"})
        QVERIFY(put(copy + "/Files/" + name, shipped(name)));

    const ProgramLayout layout = findProgramLayout(basic::fileNameFromBytes(copy));
    QCOMPARE(basic::fileNameBytes(layout.folder), copy);
    QVERIFY(!layout.installed);
    const ProgramFolders folders(layout, basic::fileNameFromBytes(top + "/data/stellaro"));
    TestServices fakes;
    const Services services = fakes.services(folders);

    // The splash shows its picture.
    {
        frmAvvio splash(services);
        const QImage& shown = splash.FinestraPNG()->offscreenImage();
        QVERIFY(!shown.isNull());
        QVERIFY(qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2)) > 0);
    }
    // The main window shows the set's first question, with the pointing hand.
    Form1 form(services);
    const Form1Controls c = fixtures::controlsOf(form);
    form.Form_Load();
    QCOMPARE(c.lblDomanda->Caption(), QString("uno domanda 1"));
    QCOMPARE(c.Label1[0]->cursor().shape(), Qt::BitmapCursor);
    // A right answer's sound is read from the folder.
    fixtures::click(c.Label1[0]);
    QCOMPARE(fakes.sound.played.size(), 1);
    QCOMPARE(basic::fileNameBytes(fakes.sound.played[0]), copy + "/Files/Si.wav");
    QVERIFY(readWavFile(fakes.sound.played[0]));
    // A record is kept beside the program.
    for (int q = 2; q <= 10; ++q) {
        fixtures::click(c.Label4);
        QCOMPARE(form.engine().DomandaCorrente(), q);
        fixtures::click(c.Label1[0]);
    }
    bool named = false;
    QTimer::singleShot(0, [&named] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->Text1->setText("Anna");
        dialog->OKButton_Click();
        named = true;
    });
    fixtures::click(c.Label4);  // the verdict, with a new record
    QVERIFY(named);
    QCOMPARE(contents(copy + "/Files/Record.dat"),
             QByteArray("Record: 1000 Anna\r\n1000\r\n 1 \r\n"));
    QCOMPARE(namesIn(top), QList<QByteArray>({"Citt\xE0", "data"}));
    QCOMPARE(namesIn(top + "/data/stellaro"), QList<QByteArray>());
}

void TestFolderNames::userDataFolderInLatin1() {
    // An installed copy keeps its record in a user's data folder named in Latin-1.
    Root root;
    const QByteArray top = root.path;
    const QByteArray data = top + "/Dati di Nicol\xF2";
    Environment env;
    env.set("XDG_DATA_HOME", data);
    QCOMPARE(basic::fileNameBytes(userDataFolder()), data + "/stellaro");

    QVERIFY(QDir(root.dir.path()).mkpath("usr/bin"));
    QVERIFY(QDir(root.dir.path()).mkpath("usr/share/stellaro/Files"));
    const ProgramLayout installed = findProgramLayout(root.dir.filePath("usr/bin"));
    QVERIFY(installed.installed);
    const RecordPaths paths = ProgramFolders(installed).recordPaths();
    QCOMPARE(paths.write, QStringList{basic::fileNameFromBytes(data + "/stellaro/Record.dat")});
    QVERIFY(keepRecord(paths.write, "Record: 700 Anna", "700", 2));
    QCOMPARE(contents(data + "/stellaro/Record.dat"),
             QByteArray("Record: 700 Anna\r\n700\r\n 2 \r\n"));
    QCOMPARE(readRecordFiles(paths.read).caption.value_or("<none>"), QString("Record: 700 Anna"));
    QCOMPARE(namesIn(top), QList<QByteArray>({"Dati di Nicol\xF2", "usr"}));
}

void TestFolderNames::noLockFolderBesideALatin1One() {
    // The lock against a second instance is Qt's, which cannot name such a folder: it is
    // not made beside it under another name.
    Root root;
    const QByteArray top = root.path;
    const QByteArray data = top + "/Dati di Nicol\xF2";
    Environment env;
    env.set("XDG_RUNTIME_DIR", QByteArray());
    env.set("XDG_DATA_HOME", data);
    SingleInstance instance;
    QVERIFY(!instance.otherInstanceRunning());
    QCOMPARE(namesIn(top), QList<QByteArray>());
}

QTEST_MAIN(TestFolderNames)
#include "test_foldernames.moc"
