#include "quiz/recordfile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <limits>

#include "quiz/basictext.h"

QString recordFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/Files/Record.dat");
}

RecordContents readRecordFile(const QString& path) {
    // A missing file, a folder, a pipe or a dangling link gives nothing.
    const std::optional<QByteArray> bytes = basic::readSmallFile(path);
    return bytes ? parseRecordFile(*bytes) : RecordContents();
}

RecordContents parseRecordFile(const QByteArray& bytes) {
    RecordContents record;
    basic::TextReader in(bytes);
    record.caption = in.readLine();
    record.tag = in.readField();
    record.serie = in.readNumber();
    if (record.tag) {
        record.scoreText = *record.tag;
    } else if (record.caption) {
        record.scoreText = *record.caption;
    }
    return record;
}

bool writeRecordFile(const QString& path, const QString& caption, const QString& tag,
                     qint16 serie) {
    // QSaveFile refuses a file the user may not write, but root may write anything;
    // a file with no write permission at all is read-only for everyone here.
    const QFileInfo existing(path);
    const auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (existing.isFile() && !(existing.permissions() & anyWrite)) return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = recordFileBytes(caption, tag, serie);
    // Flush before commit: Qt 6.4's commit() does not notice a short write during its
    // own flush (a full disk) and would rename a cut-off file over the good one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QByteArray recordFileBytes(const QString& caption, const QString& tag, qint16 serie) {
    return basic::textLine(caption) + basic::textLine(tag) + basic::numberLine(serie);
}

qint16 nextSerie(qint16 serie) {
    if (serie == std::numeric_limits<qint16>::max()) return 1;
    const qint16 next = serie + 1;
    return next > 4 ? 1 : next;
}

bool recordLabelVisible(const QString& scoreText) { return basic::leadingNumber(scoreText) > 1; }

QString cutName(const QString& name, int n) {
    const QString text = name.normalized(QString::NormalizationForm_C);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype end = 0;
    while (count < n) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) return text;
        end = next;
        ++count;
    }
    return text.left(end);
}

QString newRecordCaption(int punteggio, const QString& name) {
    return QStringLiteral("Record: ") + QString::number(punteggio) + QLatin1Char(' ') +
           cutName(name, 16);
}
