// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile data files (huge, NUL bytes, no line ends, folders, pipes, no permissions):
// the main window still loads, plays what it can, stays within bounded memory and never hangs.
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#endif

#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/boundedread.h"
#include "gui/fonts.h"
#include "platform/messagebox.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/quizfixtures.h"
#include "ui/common/pictures.h"
#include "ui/main/form1.h"
#include "ui/record/dialog.h"

namespace {
// AddressSanitizer keeps freed memory in quarantine, so the peak says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeasurable = false;
#else
constexpr bool kMemoryMeasurable = true;
#endif
#else
constexpr bool kMemoryMeasurable = true;
#endif
constexpr qint64 kMiB = 1024 * 1024;
// How much the process's peak memory may grow over what a normal load needs.
constexpr qint64 kMemoryBound = 64 * kMiB;

qint64 peakMemory() {
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return qint64(counters.PeakWorkingSetSize);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;  // kilobytes on Linux
#endif
}

// Ends the whole test program with a message when one case runs for a minute: a
// load that blocks (on a pipe, say) would otherwise sit silent until ctest gives up.
class HangGuard {
public:
    explicit HangGuard(QByteArray what) : what_(std::move(what)), thread_([this] { watch(); }) {}
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!wake_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; })) {
            std::fprintf(stderr, "HANG: %s did not finish within a minute\n", what_.constData());
            std::_Exit(3);
        }
    }
    QByteArray what_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// Writes a file of `size` bytes made of `chunk` repeated, a piece at a time.
void writeRepeated(const QString& path, const QByteArray& chunk, qint64 size,
                   const QByteArray& tail = {}) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray block;
    while (block.size() < kMiB) block += chunk;
    block.truncate(kMiB);
    for (qint64 left = size; left > 0; left -= kMiB) f.write(block.constData(), qMin(left, kMiB));
    f.write(tail);
}

#ifdef Q_OS_UNIX
bool runningAsRoot() { return ::geteuid() == 0; }
#endif

// Presses OK in the new record dialog as soon as it is open.
void confirmRecordWhenAsked() {
    QTimer::singleShot(10, [] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            d->OKButton->click();
        else
            confirmRecordWhenAsked();
    });
}

enum class Hostile {
    HugeOneLineSet,
    NulSet,
    SetWithoutLineEnds,
    FolderAsSet,
    PipeAsSet,
    FolderAsRecord,
    PipeAsRecord,
    UnreadableRecord,
    ReadOnlyFiles,
    LinkAsRecord,
    PipeAsPointer,
    HugePointer,
};
}  // namespace
Q_DECLARE_METATYPE(Hostile)

class TestHostileFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loadPlaysWhatItCan_data();
    void loadPlaysWhatItCan();

private:
    qint64 baseline_ = 0;
    QTemporaryDir userData_;
};

void TestHostileFiles::initTestCase() {
    installFontSubstitutes();
    // A record kept in the user's data folder stays in a folder of the test's.
    qputenv("XDG_DATA_HOME", userData_.path().toLocal8Bit());
    // The peak a normal load reaches is the baseline the hostile ones are held to.
    TestServices env;
    env.folder.copyShipped({"D1.dat"});
    Form1 form(env.services());
    form.Form_Load();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    baseline_ = peakMemory();
}

void TestHostileFiles::loadPlaysWhatItCan_data() {
    QTest::addColumn<Hostile>("hostile");
    // Whether the first question set is one the game can still show.
    QTest::addColumn<bool>("setReadable");
    // The set played after "Yes": the next one, or the one after it when the record
    // file, which keeps the set number, cannot be both written and read back, there or
    // in the user's own copy.
    QTest::addColumn<QString>("nextSet");
    QTest::addRow("question set of 100 MB on one line")
        << Hostile::HugeOneLineSet << false << "due";
    QTest::addRow("question set of NUL bytes") << Hostile::NulSet << false << "due";
    QTest::addRow("question set without line ends")
        << Hostile::SetWithoutLineEnds << false << "due";
    QTest::addRow("folder named D1.dat") << Hostile::FolderAsSet << false << "due";
    QTest::addRow("folder named Record.dat") << Hostile::FolderAsRecord << true << "due";
    QTest::addRow("Record.dat a link to a file of the player's")
        << Hostile::LinkAsRecord << true << "due";
#ifdef Q_OS_UNIX
    // Pipes, and permissions that bind (on Windows a file's rights are its access
    // lists, which Wine does not keep).
    QTest::addRow("pipe named D1.dat") << Hostile::PipeAsSet << false << "due";
    QTest::addRow("pipe named Record.dat") << Hostile::PipeAsRecord << true << "due";
    QTest::addRow("unreadable Record.dat") << Hostile::UnreadableRecord << true << "tre";
    QTest::addRow("read-only Files folder") << Hostile::ReadOnlyFiles << true << "due";
    QTest::addRow("pipe named Indica.ico") << Hostile::PipeAsPointer << true << "due";
#endif
    QTest::addRow("pointer picture of 2100 pixels") << Hostile::HugePointer << true << "due";
}

void TestHostileFiles::loadPlaysWhatItCan() {
    QFETCH(Hostile, hostile);
    QFETCH(bool, setReadable);
    QFETCH(QString, nextSet);
#ifdef Q_OS_UNIX
    const bool needsNonRoot =
        hostile == Hostile::UnreadableRecord || hostile == Hostile::ReadOnlyFiles;
    if (needsNonRoot && runningAsRoot())
        QSKIP("root reads and writes whatever the permissions say");
#endif

    TestServices env;
    const fixtures::ProgramFolder& folder = env.folder;
    // Sets 2 and 3 are sound, so a game after the hostile one has something to play.
    folder.write("D2.dat", fixtures::questionSet("due"));
    folder.write("D3.dat", fixtures::questionSet("tre"));
    // A file of the player's that a link planted as Record.dat points at.
    QTemporaryDir home;
    const QString victim = home.filePath(".bashrc");
    const QByteArray victimBytes = "Record: 1000 secret\r\n1000\r\n 3 \r\n";
    const QString set1 = folder.file("D1.dat");
    const QString record = folder.file("Record.dat");
    const QByteArray goodSet = fixtures::questionSet("uno");
    switch (hostile) {
        case Hostile::HugeOneLineSet:
            writeRepeated(set1, "Domanda ", 100 * kMiB, "\r\n" + goodSet);
            break;
        case Hostile::NulSet:
            // Exactly as large as a data file may be, so it is read, not refused.
            writeRepeated(set1, QByteArray(1, '\0'), basic::kMaxDataFileSize);
            break;
        case Hostile::SetWithoutLineEnds:
            writeRepeated(set1, "Chi era Zaccheo? ", basic::kMaxDataFileSize);
            break;
        case Hostile::FolderAsSet:
            QVERIFY(QDir().mkpath(set1));
            break;
#ifdef Q_OS_UNIX
        case Hostile::PipeAsSet:
            QCOMPARE(::mkfifo(QFile::encodeName(set1).constData(), 0644), 0);
            break;
#endif
        case Hostile::FolderAsRecord:
            folder.write("D1.dat", goodSet);
            QVERIFY(QDir().mkpath(record));
            break;
#ifdef Q_OS_UNIX
        case Hostile::PipeAsRecord:
            folder.write("D1.dat", goodSet);
            QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0644), 0);
            break;
#endif
        case Hostile::UnreadableRecord:
            folder.write("D1.dat", goodSet);
            folder.write("Record.dat", "Record: 900 Anna\r\n900\r\n 4 \r\n");
            QVERIFY(QFile::setPermissions(record, QFile::WriteOwner));
            break;
        case Hostile::ReadOnlyFiles:
            folder.write("D1.dat", goodSet);
            QVERIFY(QFile::setPermissions(folder.path() + "/Files",
                                          QFile::ReadOwner | QFile::ExeOwner));
            break;
#ifdef Q_OS_UNIX
        case Hostile::PipeAsPointer:
            folder.write("D1.dat", goodSet);
            QCOMPARE(::mkfifo(QFile::encodeName(folder.file("Indica.ico")).constData(), 0644), 0);
            break;
#endif
        case Hostile::HugePointer: {
            folder.write("D1.dat", goodSet);
            QImage huge(2100, 2100, QImage::Format_ARGB32);
            huge.fill(Qt::red);
            QVERIFY(huge.save(folder.file("Indica.ico"), "PNG"));
            break;
        }
        case Hostile::LinkAsRecord: {
            folder.write("D1.dat", goodSet);
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(victimBytes);
            f.close();
            if (!fixtures::makeLink(victim, record))
                QSKIP("this system makes no symbolic links (Wine)");
            break;
        }
        default:  // the Unix cases, on Windows
            break;
    }

    int prompts = 0;
    env.boxes.answer = [&prompts](const QString&, msgbox::Style, const QString&) {
        ++prompts;
        return msgbox::Yes;
    };
    Form1 form(env.services());
    const Form1Controls c = fixtures::controlsOf(form);
    {
        HangGuard guard(QTest::currentDataTag());
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.engine().SerieCorrente(), 1);
        QCOMPARE(form.engine().DomandaCorrente(), 1);
        QCOMPARE(c.lblTitolo->Caption(), QString("Domanda 1"));
        if (setReadable) QCOMPARE(c.lblDomanda->Caption(), QString("uno domanda 1"));

        // A whole game through the window: every answer opens the panel, and the
        // continue arrow moves on to the end and into the next set.
        auto click = [&form](QWidget* w) {
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                              w->mapTo(&form, w->rect().center()));
        };
        const int scored = setReadable ? 1000 : 0;  // the good set's answers are all the first
        for (int q = 1; q <= 10; ++q) {
            click(c.Label1[0]);
            QVERIFY2(c.Picture1->isVisible(), qPrintable(QString("question %1").arg(q)));
            if (q == 10 && scored > 0) confirmRecordWhenAsked();  // no record file was read
            click(c.Label4);
        }
        QCOMPARE(form.engine().DomandaCorrente(), 11);
        QCOMPARE(form.engine().Punteggio(), scored);
        click(c.Label4);  // Yes to the prompt (and OK to any note about the record)
        QVERIFY(prompts >= 1);
        QCOMPARE(form.engine().DomandaCorrente(), 1);
        QCOMPARE(c.lblDomanda->Caption(), nextSet + " domanda 1");
    }
    if (hostile == Hostile::HugePointer) {
        // The window system takes pointers of a few hundred pixels at most.
        const QCursor pointer = c.Label1[0]->cursor();
        QCOMPARE(pointer.shape(), Qt::BitmapCursor);
        QVERIFY(pointer.pixmap().width() <= kMaxPointerSize &&
                pointer.pixmap().height() <= kMaxPointerSize);
        QVERIFY(pointer.pixmap().width() >= kMaxPointerSize / 2);
    }
    if (hostile == Hostile::PipeAsPointer) QCOMPARE(c.Label1[0]->cursor().shape(), Qt::ArrowCursor);
    if (hostile == Hostile::LinkAsRecord) {
        // The game read nothing through the link and wrote its own file in its place.
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), victimBytes);
        QVERIFY(!QFileInfo(record).isSymLink());
        QVERIFY(folder.read("Record.dat").startsWith("Record: 1000 \r\n1000\r\n"));
    }
    const qint64 growth = peakMemory() - baseline_;
    qInfo("peak memory %lld MiB over a normal load", growth / kMiB);
    if (kMemoryMeasurable)
        QVERIFY2(growth < kMemoryBound, qPrintable(QString("grew by %1 MiB").arg(growth / kMiB)));

    QFile::setPermissions(folder.path() + "/Files",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_MAIN(TestHostileFiles)
#include "test_hostilefiles.moc"
