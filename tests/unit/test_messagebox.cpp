// A Yes/No box is answered only by Yes or No: Esc, the title bar's close button and a
// held key repeating answer nothing. A box with OK alone still closes on Esc.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include "platform/messagebox.h"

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
};

void TestMessageBox::yesNoTakesOnlyYesOrNo_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expected");
    QTest::addRow("Yes") << "Yes" << msgbox::Yes;
    QTest::addRow("No") << "No" << msgbox::No;
}

void TestMessageBox::yesNoTakesOnlyYesOrNo() {
    QFETCH(QString, answer);
    QFETCH(int, expected);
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
    const int result = msgbox::show("Desideri continuare il gioco con altre domande?",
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
    QCOMPARE(msgbox::show("Il programma è già in esecuzione!", msgbox::Exclamation, "Attenzione"),
             msgbox::Ok);
    QVERIFY(closed);
}

QTEST_MAIN(TestMessageBox)
#include "test_messagebox.moc"
