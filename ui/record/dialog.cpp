// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/record/dialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/taskbar.h"

namespace {
template <class W>
void place(W* w, float l, float t, float width, float h) {
    const int x = twipsToPixels(l), y = twipsToPixels(t);
    w->setGeometry(x, y, twipsToPixels(l + width) - x, twipsToPixels(t + h) - y);
}
}  // namespace

Dialog::Dialog(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName("Dialog");
    setWindowTitle("Nuovo record");
    setModal(true);
    keepOutOfTaskbar(this);
    if (mainWindow) setWindowIcon(mainWindow->windowIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    // The client area opens at its place on the screen, the frame around it; move()
    // would put the frame's corner there.
    setFixedSize(twipsToPixels(6030), twipsToPixels(3570));
    setGeometry(QRect(QPoint(twipsToPixels(2760), twipsToPixels(3750)), size()));

    // Back to front: the shape, the labels, then the child windows.
    Shape1 = new RoundedShape(this, QColor(255, 192, 128), QColor(192, 64, 0), 1, 16);
    Shape1->setTwips(300, 1980, 5445, 735);
    Label1 = new CaptionLabel(this);
    Label1->setObjectName("Label1");
    Label1->setFont("Comic Sans MS", 14.25f, 400);
    Label1->setForeColor(QColor(128, 0, 0));
    Label1->setTwips(360, 960, 5235, 945);
    Label1->setCaption("Label1");
    Label2 = new CaptionLabel(this);
    Label2->setObjectName("Label2");
    Label2->setFont("Comic Sans MS", 27.75f, 700);
    Label2->setForeColor(QColor(255, 0, 0));
    Label2->setTwips(1230, 90, 3510, 765);
    Label2->setAutoSize(true);
    Label2->setCaption("Complimenti!!!");

    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    place(Text1, 540, 2040, 4995, 615);
    QFont f("Comic Sans MS");
    f.setPixelSize(pointsToPixels(20.25));
    f.setBold(true);
    Text1->setFont(f);
    Text1->setFrame(false);
    QPalette tp = Text1->palette();
    tp.setColor(QPalette::Base, QColor(255, 192, 128));
    tp.setColor(QPalette::Text, QColor(255, 0, 0));
    Text1->setPalette(tp);
    Text1->setAccessibleName("Nome");

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    place(OKButton, 4230, 2880, 1515, 495);
    OKButton->setAutoDefault(false);
    OKButton->setDefault(false);
    connect(OKButton, &QPushButton::clicked, this, &Dialog::OKButton_Click);

    setTabOrder(Text1, OKButton);
    Text1->setFocus();
}

// OK is neither the default nor the cancel button: Esc does nothing (only the title
// bar's close button leaves without saving) and Enter in the name does nothing. Enter
// on the focused OK button presses it, as Space does, for a player on the keyboard;
// a held key repeating does not.
void Dialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            if (!event->isAutoRepeat() && OKButton->hasFocus()) OKButton->click();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void Dialog::OKButton_Click() {
    if (onOK) onOK(Text1->text());
    accept();
}
