// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Input that comes while a sound plays reaches the window after the handler that played
// the sound has returned, all of it and in the order it came, shortcuts included; a
// request to close the window is not held.
#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "platform/inputhold.h"

namespace {

// A window that writes down what reaches it.
class Recorder : public QWidget {
public:
    explicit Recorder(QStringList& log) : log_(log) {
        resize(200, 200);
        setFocusPolicy(Qt::StrongFocus);
    }
    std::function<void(QPoint)> onPress;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        log_ << QString("press %1,%2").arg(at.x()).arg(at.y());
        if (onPress) onPress(at);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        log_ << QString("release %1,%2").arg(at.x()).arg(at.y());
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->text().isEmpty()) log_ << "key " + event->text();  // not the modifiers
    }
    void closeEvent(QCloseEvent* event) override {
        log_ << "close";
        QWidget::closeEvent(event);
    }

private:
    QStringList& log_;
};

// Runs handler from the event loop, as the game's handlers run.
void fromTheEventLoop(const std::function<void()>& handler) { QTimer::singleShot(0, handler); }

// What the sound's wait does while the sound plays.
void waitAsASoundDoes() { QCoreApplication::processEvents(); }

}  // namespace

class TestInputHold : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void clicksComeAfterTheHandler();
    void keysAndShortcutsComeAfterTheHandlerInOrder();
    void inputDuringAHandedOnSoundKeepsItsPlace();
    void closeRequestIsNotHeld();
    void nothingHeldWithoutAHold();

private:
    QStringList log_;
    std::unique_ptr<Recorder> window_;
};

void TestInputHold::init() {
    log_.clear();
    window_ = std::make_unique<Recorder>(log_);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void TestInputHold::clicksComeAfterTheHandler() {
    QWindow* window = window_->windowHandle();
    fromTheEventLoop([&] {
        InputHold hold;
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(150, 150));
        waitAsASoundDoes();
        log_ << "handler done";
    });
    QTRY_COMPARE(log_, QStringList({"handler done", "press 10,10", "release 10,10", "press 150,150",
                                    "release 150,150"}));
}

void TestInputHold::keysAndShortcutsComeAfterTheHandlerInOrder() {
    QAction action;
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window_->addAction(&action);
    connect(&action, &QAction::triggered, [&] { log_ << "shortcut"; });
    QWindow* window = window_->windowHandle();
    fromTheEventLoop([&] {
        InputHold hold;
        QTest::keyClick(window, Qt::Key_A);
        QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_B);
        waitAsASoundDoes();
        log_ << "handler done";
    });
    QTRY_COMPARE(log_, QStringList({"handler done", "key a", "shortcut", "key b"}));
}

void TestInputHold::inputDuringAHandedOnSoundKeepsItsPlace() {
    // The first held click plays a sound of its own (as hovering over an answer does),
    // during which another click comes: that one comes after all that was held before.
    QWindow* window = window_->windowHandle();
    bool played = false;
    window_->onPress = [&](QPoint) {
        if (played) return;
        played = true;
        InputHold hold;
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(100, 100));
        waitAsASoundDoes();
        log_ << "second sound done";
    };
    fromTheEventLoop([&] {
        InputHold hold;
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(190, 190));
        waitAsASoundDoes();
        log_ << "handler done";
    });
    QTRY_COMPARE(log_, QStringList({"handler done", "press 10,10", "second sound done",
                                    "release 10,10", "press 190,190", "release 190,190",
                                    "press 100,100", "release 100,100"}));
}

void TestInputHold::closeRequestIsNotHeld() {
    // As the window manager's close button asks it: the window closes during the hold.
    QWindow* window = window_->windowHandle();
    fromTheEventLoop([&] {
        InputHold hold;
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 10));
        window->close();
        waitAsASoundDoes();
        log_ << (window_->isVisible() ? "handler done, window open"
                                      : "handler done, window closed");
    });
    QTRY_VERIFY(log_.contains("release 10,10"));
    QCOMPARE(log_.mid(0, 2), QStringList({"close", "handler done, window closed"}));
}

void TestInputHold::nothingHeldWithoutAHold() {
    { InputHold hold; }
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(log_, QStringList({"press 10,10", "release 10,10"}));
}

QTEST_MAIN(TestInputHold)
#include "test_inputhold.moc"
