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
    return named<T>(&form, name);
}
}  // namespace

Form1Controls controlsOf(const Form1& form) {
    Form1Controls c;
    c.client = find<VbControl<QWidget>>(form, "client");
    c.Picture1 = find<VbPictureBox>(form, "Picture1");
    c.Label4 = find<VbLabel>(form, "Label4");
    c.Label3 = find<VbLabel>(form, "Label3");
    c.Image6 = find<VbImage>(form, "Image6");
    c.Image5 = find<VbImage>(form, "Image5");
    c.Image4 = find<VbImage>(form, "Image4");
    c.Image3 = find<VbImage>(form, "Image3");
    c.Label5 = find<VbLabel>(form, "Label5");
    c.Image1 = find<VbImage>(form, "Image1");
    c.Label2 = find<VbLabel>(form, "Label2");
    c.PicOff = find<VbImage>(form, "PicOff");
    c.PicOn = find<VbImage>(form, "PicOn");
    for (int i = 0; i < kAnswers; ++i) {
        c.Label1[i] = find<VbLabel>(form, QString("Label1_%1").arg(i));
        c.Pulsante1[i] = find<VbImage>(form, QString("Pulsante1_%1").arg(i));
    }
    c.lblTitolo = find<VbLabel>(form, "lblTitolo");
    c.lblDomanda = find<VbLabel>(form, "lblDomanda");
    c.Image2 = find<VbImage>(form, "Image2");
    c.Shape1 = find<VbShape>(form, "Shape1");
    c.Shape2 = find<VbShape>(form, "Shape2");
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
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void layOut(Form1& form) {
    QResizeEvent resized(form.size(), form.size());
    QCoreApplication::sendEvent(&form, &resized);
}

void choose(const Form1& form, const char* name) { find<QAction>(form, name)->trigger(); }

void playUpTo(Form1& form, int n) {
    const Form1Controls c = controlsOf(form);
    const QuizEngine& engine = form.engine();
    while (engine.DomandaCorrente() < n) {
        const int open = engine.DomandaCorrente();
        if (open < 1) qFatal("no question is on show");
        if (!c.Picture1->isVisibleTo(c.client)) {
            const int right = engine.set().Soluzioni[open - 1];
            click(c.Label1[right % kAnswers]);
            if (!c.Picture1->isVisibleTo(c.client))
                qFatal("question %d could not be answered", open);
        }
        click(c.Label4);
        if (engine.DomandaCorrente() != open + 1) qFatal("the game ended before %d", n);
    }
}

}  // namespace fixtures
