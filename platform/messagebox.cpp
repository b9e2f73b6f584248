// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagebox.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// A Yes/No box has no way out but its two buttons: no Esc, no close button in the title
// bar, no closing by the window manager. Qt would make No the escape button, so Esc or
// the close button would end the game. Every box also ignores a held key repeating: a
// held Enter must not answer a box that has only just opened.
class Box : public QMessageBox {
public:
    Box(QWidget* parent, bool answerRequired)
        : QMessageBox(parent), answerRequired_(answerRequired) {
        if (answerRequired_) {
            setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && swallowed(static_cast<QKeyEvent*>(event)))
            return true;
        return QMessageBox::eventFilter(watched, event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (swallowed(event)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (answerRequired_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
    void showEvent(QShowEvent* event) override {
        // The buttons get the keys first (Enter presses the focused one).
        for (QAbstractButton* b : buttons()) b->installEventFilter(this);
        QMessageBox::showEvent(event);
    }

private:
    bool swallowed(const QKeyEvent* e) const {
        return e->isAutoRepeat() || (answerRequired_ && e->key() == Qt::Key_Escape);
    }
    bool answerRequired_;
};

// The program's texts break lines with CR alone. The box shows them as plain text with
// the breaks as line feeds: Qt takes a text that looks like markup for rich text, and
// rich text draws a CR as a blank.
QString plainLines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar(13), QChar(10));
    return text;
}
}  // namespace

msgbox::Answer SystemMessageBoxes::show(const QString& text, msgbox::Style style,
                                        const QString& title, QWidget* parent) {
    using namespace msgbox;
    const bool yesNo = (style & 0x7) == YesNo;
    Box box(parent, yesNo);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(plainLines(text));
    switch (style & 0x70) {
        case Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    if (yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::No ? No : Yes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Ok;
}
