// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/form1play.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

#include "support/named.h"

namespace fixtures {

namespace {
template <class T>
T* find(const Form1& form, const QString& name) {
    // A missing name ends the whole test run through named().
    return named<T>(&form, name);
}
}  // namespace

Form1Controls controlsOf(const Form1& form) {
    Form1Controls c;
    c.client = find<TwipsControl<QWidget>>(form, "client");
    c.Picture1 = find<PictureBox>(form, "Picture1");
    c.Label4 = find<CaptionLabel>(form, "Label4");
    c.Label3 = find<CaptionLabel>(form, "Label3");
    c.Image6 = find<PictureImage>(form, "Image6");
    c.Image5 = find<PictureImage>(form, "Image5");
    c.Image4 = find<PictureImage>(form, "Image4");
    c.Image3 = find<PictureImage>(form, "Image3");
    c.Label5 = find<CaptionLabel>(form, "Label5");
    c.Image1 = find<PictureImage>(form, "Image1");
    c.Label2 = find<CaptionLabel>(form, "Label2");
    c.PicOff = find<PictureImage>(form, "PicOff");
    c.PicOn = find<PictureImage>(form, "PicOn");
    // The answer controls come in numbered series, Label1_0 and Pulsante1_0 up to index kAnswers -
    // 1.
    for (int i = 0; i < kAnswers; ++i) {
        c.Label1[i] = find<CaptionLabel>(form, QString("Label1_%1").arg(i));
        c.Pulsante1[i] = find<PictureImage>(form, QString("Pulsante1_%1").arg(i));
    }
    c.lblTitolo = find<CaptionLabel>(form, "lblTitolo");
    c.lblDomanda = find<CaptionLabel>(form, "lblDomanda");
    c.Image2 = find<PictureImage>(form, "Image2");
    c.Shape1 = find<RoundedShape>(form, "Shape1");
    c.Shape2 = find<RoundedShape>(form, "Shape2");
    c.mnuFile = find<QMenu>(form, "mnuFile");
    c.mnuCollabora = find<QMenu>(form, "mnuCollabora");
    c.mnuDonazione = find<QMenu>(form, "mnuDonazione");
    c.mnuHelp = find<QMenu>(form, "mnuHelp");
    c.mnuEsci = find<QAction>(form, "mnuEsci");
    c.mnuInviaDomanda = find<QAction>(form, "mnuInviaDomanda");
    c.mnuFaiDonazione = find<QAction>(form, "mnuFaiDonazione");
    c.mnuAggiornamenti = find<QAction>(form, "mnuAggiornamenti");
    c.r0 = find<QAction>(form, "r0");
    c.mnuInformazioni = find<QAction>(form, "mnuInformazioni");
    return c;
}

void click(QWidget* control) {
    // The click lands on the centre of the control's own rectangle, in its own coordinates.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void layOut(Form1& form) {
    // The old and new sizes are equal, and the event is delivered at once, so layout runs without
    // the window being shown.
    QResizeEvent resized(form.size(), form.size());
    QCoreApplication::sendEvent(&form, &resized);
}

// The action fires without its menu being opened.
void choose(const Form1& form, const char* name) { find<QAction>(form, name)->trigger(); }

void playUpTo(Form1& form, int n) {
    const Form1Controls c = controlsOf(form);
    const QuizEngine& engine = form.engine();
    while (engine.DomandaCorrente() < n) {
        const int open = engine.DomandaCorrente();
        // Below 1 no question is on show, and this helper has no way to start the game.
        if (open < 1) qFatal("no question is on show");
        // A Picture1 hidden inside the client area is taken as a question not yet answered, and
        // after the click it must show.
        if (!c.Picture1->isVisibleTo(c.client)) {
            const int right = engine.set().Soluzioni[open - 1];
            // The label index is shifted from the stored solution: a stored 1 clicks Label1_1, a
            // stored kAnswers clicks Label1_0.
            click(c.Label1[right % kAnswers]);
            if (!c.Picture1->isVisibleTo(c.client))
                qFatal("question %d could not be answered", open);
        }
        // Label4 serves as the continue arrow, and it must move the game on by exactly one
        // question.
        click(c.Label4);
        if (engine.DomandaCorrente() != open + 1) qFatal("the game ended before %d", n);
    }
}

}  // namespace fixtures
