// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real message boxes: a Yes/No box is answered only by Yes or No (Esc, the title
// bar's close button and a held key repeating answer nothing; a box with OK alone still
// closes on Esc), and the texts show as plain text, each CR starting a new line.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include "platform/messagebox.h"

Q_DECLARE_METATYPE(msgbox::Answer)

namespace {
void sendKey(QWidget* target, int key, bool autoRepeat) {
    const QString text = key == Qt::Key_Return   ? QString("\r")
                         : key == Qt::Key_Escape ? QString(QChar(27))
                                                 : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(target, &release);
}

// Runs steps against the open box, then presses the named button (if any).
void whenOpen(std::function<void(QMessageBox*)> steps) {
    QTimer::singleShot(20, [steps] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            whenOpen(steps);
            return;
        }
        steps(box);
    });
}

QAbstractButton* button(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == text) return b;
    return nullptr;
}
}  // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void yesNoTakesOnlyYesOrNo_data();
    void yesNoTakesOnlyYesOrNo();
    void okBoxClosesOnEscape();
    void textShownWithItsLineBreaks_data();
    void textShownWithItsLineBreaks();
};

void TestMessageBox::yesNoTakesOnlyYesOrNo_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<msgbox::Answer>("expected");
    QTest::addRow("Yes") << "Yes" << msgbox::Yes;
    QTest::addRow("No") << "No" << msgbox::No;
}

void TestMessageBox::yesNoTakesOnlyYesOrNo() {
    QFETCH(QString, answer);
    QFETCH(msgbox::Answer, expected);
    QStringList seen;
    whenOpen([&seen, answer](QMessageBox* box) {
        seen << (box->windowFlags().testFlag(Qt::WindowCloseButtonHint) ? "close button"
                                                                        : "no close button");
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        sendKey(focus, Qt::Key_Escape, false);
        sendKey(box, Qt::Key_Escape, false);
        seen << (box->isVisible() ? "open after Esc" : "answered by Esc");
        box->close();
        seen << (box->isVisible() ? "open after close" : "answered by close");
        // A held Enter repeating on the focused (default) button.
        sendKey(focus, Qt::Key_Return, true);
        sendKey(box, Qt::Key_Return, true);
        seen << (box->isVisible() ? "open after a repeated Enter" : "answered by a repeated Enter");
        button(box, answer)->click();
    });
    const msgbox::Answer result =
        SystemMessageBoxes().show("Desideri continuare il gioco con altre domande?",
                                  msgbox::Information | msgbox::YesNo, "Continuare?");
    QCOMPARE(seen, QStringList({"no close button", "open after Esc", "open after close",
                                "open after a repeated Enter"}));
    QCOMPARE(result, expected);
}

void TestMessageBox::okBoxClosesOnEscape() {
    bool closed = false;
    whenOpen([&closed](QMessageBox* box) {
        sendKey(box, Qt::Key_Escape, false);
        closed = !box->isVisible();
        if (!closed) box->done(0);
    });
    QCOMPARE(SystemMessageBoxes().show("Il programma è già in esecuzione!", msgbox::Exclamation,
                                       "Attenzione"),
             msgbox::Ok);
    QVERIFY(closed);
}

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
    QCOMPARE(SystemMessageBoxes().show(text, msgbox::Exclamation, "Attenzione"), msgbox::Ok);
    QVERIFY(inspected);
    QCOMPARE(seen.split(QRegularExpression("\r\n|\r|\n")), lines);
    QCOMPARE(shownHeight, expectedHeight);
}

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
