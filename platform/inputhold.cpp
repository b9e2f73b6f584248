// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/inputhold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <deque>
#include <memory>
#include <utility>

namespace {

// What the window system delivers to a window as the player's input. Close requests are
// not among them: the player may always close the program.
bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::NativeGesture:
            return true;
        default:
            return false;
    }
}

// The input is taken at the door of each window, as the window system hands it in, and
// sent again to the same window afterwards, one event each time the event loop comes
// round, so that a dialog opened by one of them still gets the next ones in its turn.
class HeldInput : public QObject {
public:
    static HeldInput* instance() {
        static QPointer<HeldInput> held;
        if (!held && QCoreApplication::instance())
            held = new HeldInput(QCoreApplication::instance());
        return held;
    }

    void begin() {
        ++holds_;
        watch();
    }

    void end() {
        if (--holds_ == 0) handOnLater();
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!event->spontaneous() || !receiver->isWindowType() || !isInput(event->type()))
            return false;
        if (holds_ == 0 && held_.empty()) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Asked for the key being handed on: the key's shortcut is looked for now.
            if (holds_ == 0 && handingOn_ > 0) return false;
            // The key itself is held; its shortcut is looked for when it is handed on.
            event->accept();
            return true;
        }
        held_.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

    void customEvent(QEvent* event) override {
        if (event->type() != handOnType()) return;
        stepPosted_ = false;
        if (holds_ > 0) return;  // a hold began since: its end hands on
        if (held_.empty()) {
            unwatch();
            return;
        }
        auto [receiver, input] = std::move(held_.front());
        held_.pop_front();
        handOnLater();
        if (!receiver) return;
        ++handingOn_;
        QCoreApplication::sendEvent(receiver, input.get());
        --handingOn_;
    }

private:
    explicit HeldInput(QObject* parent) : QObject(parent) {}

    static QEvent::Type handOnType() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    void handOnLater() {
        if (stepPosted_) return;
        if (held_.empty() && holds_ == 0) {
            unwatch();
            return;
        }
        stepPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(handOnType()));
    }

    void watch() {
        if (watching_) return;
        QCoreApplication::instance()->installEventFilter(this);
        watching_ = true;
    }

    void unwatch() {
        if (!watching_) return;
        QCoreApplication::instance()->removeEventFilter(this);
        watching_ = false;
    }

    int holds_ = 0;
    int handingOn_ = 0;
    bool stepPosted_ = false;
    bool watching_ = false;
    std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};

}  // namespace

InputHold::InputHold() {
    if (HeldInput* held = HeldInput::instance()) held->begin();
}

InputHold::~InputHold() {
    if (HeldInput* held = HeldInput::instance()) held->end();
}
