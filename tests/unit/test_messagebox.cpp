// The real message boxes show their texts as plain text: each CR starts a new line, and
// nothing in a text is taken for markup.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "platform/messagebox.h"

class TestMessageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { msgbox::setHandler(nullptr); }

    void textShownWithItsLineBreaks_data();
    void textShownWithItsLineBreaks();
};

void TestMessageBox::textShownWithItsLineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");  // as the player reads them
    const QString cr(QChar(13));
    QTest::addRow("the splash's error, CR breaks")
        << "Overflow (6)." + cr + cr + "Se il problema persiste contattare il programmatore." + cr +
               cr + "Si desidera proseguire?"
        << QStringList{"Overflow (6).", "", "Se il problema persiste contattare il programmatore.",
                       "", "Si desidera proseguire?"};
    QTest::addRow("one line") << "Il programma è già in esecuzione!"
                              << QStringList{"Il programma è già in esecuzione!"};
    QTest::addRow("CR LF is one break") << "Prima\r\nSeconda" << QStringList{"Prima", "Seconda"};
    QTest::addRow("LF") << "Prima\nSeconda" << QStringList{"Prima", "Seconda"};
    QTest::addRow("trailing CR") << "Prima" + cr << QStringList{"Prima", ""};
    // Text that looks like markup is shown as it is, and its CRs still break lines.
    QTest::addRow("markup-like text")
        << "<b>Errore</b> <i>(7)</i>." + cr + cr + "Se il problema persiste."
        << QStringList{"<b>Errore</b> <i>(7)</i>.", "", "Se il problema persiste."};
    QTest::addRow("a tag and an entity")
        << "<br>&amp;" + cr + "fine" << QStringList{"<br>&amp;", "fine"};
}

void TestMessageBox::textShownWithItsLineBreaks() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QString seen;
    int shownHeight = -1, expectedHeight = -2;
    bool inspected = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        if (label) {
            // What a screen reader reads is what is drawn: plain text for plain and rich labels.
            seen = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            // As tall as a plain label with the same lines, at a width where nothing wraps.
            QLabel reference;
            reference.setFont(label->font());
            reference.setWordWrap(true);
            reference.setTextFormat(Qt::PlainText);
            reference.setText(lines.join('\n'));
            shownHeight = label->heightForWidth(4000);
            expectedHeight = reference.heightForWidth(4000);
            inspected = true;
        }
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(msgbox::show(text, msgbox::Exclamation, "Attenzione"), msgbox::Ok);
    QVERIFY(inspected);
    QCOMPARE(seen.split(QRegularExpression("\r\n|\r|\n")), lines);
    QCOMPARE(shownHeight, expectedHeight);
}

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
