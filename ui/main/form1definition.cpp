// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the main window: its controls, back to front, with their places, looks and
// handlers, and its menus.
#include <QMenuBar>

#include "gui/form1geometry.h"
#include "ui/common/pictures.h"
#include "ui/main/form1.h"

using namespace form1geometry;

namespace {
// One font family string, made from Latin-1 and used by each label drawn in the game's text font.
const QString kComic = QString::fromLatin1(kTextFont);

VbLabel* label(QWidget* parent, float l, float t, float w, float h, const QString& caption,
               const QString& family, float points, int weight, QColor color, Qt::Alignment align) {
    auto* c = new VbLabel(parent);
    c->setFont(family, points, weight);
    c->setForeColor(color);
    // The caller's alignment always gains AlignTop, so captions begin at the top of their box.
    c->setAlignment(align | Qt::AlignTop);
    c->setTwips(l, t, w, h);
    c->setCaption(caption);
    return c;
}

VbImage* image(QWidget* parent, float l, float t, float w, float h, bool stretch,
               const QString& picture, bool visible) {
    auto* c = new VbImage(parent, stretch);
    c->setTwips(l, t, w, h);
    // With no picture name the control stays blank until something sets its picture.
    if (!picture.isEmpty()) c->setPicture(loadPicture(picture));
    c->setVisible(visible);
    return c;
}

// A hidden holder of a picture that is on show only now and then: decoded only while shown.
VbImage* holder(QWidget* parent, float l, float t, float w, float h, const QString& picture) {
    // Always stretched to its box and hidden at first. PicOn, Image3 and Image4 are built this
    // way.
    auto* c = new VbImage(parent, true);
    c->setTwips(l, t, w, h);
    c->setPictureOnDemand(picture);
    c->setVisible(false);
    return c;
}
}  // namespace

void Form1::buildControls() {
    // Made first and set as the central widget with a white background, so everything created
    // later sits on it, below the menu bar.
    client = new VbControl<QWidget>(this);
    client->setObjectName("client");
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    client->setPalette(pal);
    client->onMouseMove = [this] { Form_MouseMove(); };
    setCentralWidget(client);
    QWidget* w = client;

    // Created back to front: a later control lies in front of an earlier one.
    Shape2 = new VbShape(w, QColor(0xFF, 0xFF, 0xC0), QColor(0xFF, 0x80, 0x00), 5, 18);
    // Both shapes share left 6180 and width 6495, so their right edges meet at 12675 twips.
    Shape2->setTwips(6180, 780, 6495, 2625);
    Shape1 = new VbShape(w, QColor(0xFF, 0xC0, 0x80), QColor(0xFF, 0x80, 0x00), 5, 18);
    Shape1->setTwips(6180, 300, 6495, 855);
    Image2 =
        image(w, kColumn.left, kColumn.top, kColumn.width, kColumn.height, false, QString(), false);
    lblDomanda = label(w, kQuestion.left, kQuestion.top, kQuestion.width, kQuestion.height,
                       "Domanda", kComic, 24, 400, QColor(0xFF, 0, 0), Qt::AlignHCenter);
    lblTitolo = label(w, 8250, 360, 2925, 675, QString(), "Arial Black", 24, 900,
                      QColor(0xC0, 0, 0), Qt::AlignHCenter);
    // The title sizes itself about its centre. Its caption "Domanda 1" is set only after auto-size
    // is on.
    lblTitolo->setAutoSize(true, VbLabel::AutoSizeAnchor::Centre);
    lblTitolo->setCaption("Domanda 1");
    for (int i = 0; i < kAnswers; ++i) {
        const float top = kAnswerButtonTops[i];
        Pulsante1[i] = image(w, kAnswerButton.left, top, kAnswerButton.width, kAnswerButton.height,
                             false, QString(), true);
        // For example, if the design puts the text 100 twips below its button, a button at top T
        // gets its text at T + 100.
        Label1[i] = label(w, kAnswerText.left, top + kAnswerText.top - kAnswerButton.top,
                          kAnswerText.width, kAnswerText.height, "Risposta", kComic, 15.75f, 400,
                          QColor(0xFF, 0, 0), Qt::AlignHCenter);
        Pulsante1[i]->setObjectName(QString("Pulsante1_%1").arg(i));
        Label1[i]->setObjectName(QString("Label1_%1").arg(i));
        // Pulsante1_Click only forwards to Label1_Click, so button and text answer alike with the
        // same index.
        Pulsante1[i]->onClick = [this, i] { Pulsante1_Click(i); };
        Label1[i]->onClick = [this, i] { Label1_Click(i); };
        Pulsante1[i]->onMouseMove = [this, i] { Pulsante1_MouseMove(i); };
        Label1[i]->onMouseMove = [this, i] { Label1_MouseMove(i); };
    }
    PicOn = holder(w, 13050, 6150, 3465, 1275, "button_on.jpg");
    // The one picture kept decoded while hidden. AzzeraEvidenziazioni copies it onto each answer
    // button.
    PicOff = image(w, 13110, 4590, 3465, 1275, true, "button_off.jpg", false);
    Label2 = label(w, 270, 6480, 4785, 885, "Punti: 0", kComic, 24, 700, QColor(0x28, 0x56, 0x93),
                   Qt::AlignHCenter);
    Image1 = image(w, 270, 300, 4770, 4920, false, "portrait.jpg", true);
    Image1->setAccessibleName("Stellaro");
    Label5 = label(w, 450, 7710, 4725, 1485, "Record: 0", kComic, 24, 700, QColor(0xC0, 0x40, 0x00),
                   Qt::AlignHCenter);
    // Stays hidden until showRecord applies the record's visibility from the engine.
    Label5->setVisible(false);
    // Image3 is the panel's normal face, put back by Label1_Click and AzzeraEvidenziazioni. Image4
    // is its lit face, shown by Label4_MouseMove.
    Image3 = holder(w, 12870, 360, 1410, 1320, "panel.jpg");
    Image4 = holder(w, 12870, 1740, 1410, 1320, "panel_lit.jpg");
    Image5 = image(w, 4530, 210, 1200, 1515, false, "wrong.jpg", false);
    Image5->setAccessibleName("Risposta sbagliata");
    // describePanel uses the accessible names of Image5 and Image6 as the panel's description.
    Image6 = image(w, 4530, 480, 1230, 1185, false, "right.jpg", false);
    Image6->setAccessibleName("Risposta esatta");

    // The explanation panel is a child window above every other control.
    Picture1 = new VbPictureBox(w);
    Picture1->setTwips(kPanel.left, kPanel.top, kPanel.width, kPanel.height);
    Picture1->setVisible(false);
    Picture1->onMouseMove = [this] { Picture1_MouseMove(); };
    // The placeholder caption is replaced by the explanation or by the end-of-game verdict.
    Label3 = label(Picture1, kExplanation.left, kExplanation.top, kExplanation.width,
                   kExplanation.height, "Label3", kComic, 11.25f, 400, QColor(0x42, 0x24, 0x04),
                   Qt::AlignLeft);
    Label3->onMouseMove = [this] { Label3_MouseMove(); };
    // A blank caption with no font family: this label is the click and hover area of the panel's
    // continue arrow.
    Label4 = label(Picture1, kContinueArrow.left, kContinueArrow.top, kContinueArrow.width,
                   kContinueArrow.height, " ", QString(), 8.25f, 400, Qt::black, Qt::AlignLeft);
    Label4->setToolTip(" Prosegui ");
    Label4->setAccessibleName("Prosegui");
    Label4->onMouseMove = [this] { Label4_MouseMove(); };
    Label4->onClick = [this] { Label4_Click(); };

    // Same order and length as names below, 17 each, paired by index.
    const QList<QObject*> named = {Picture1,  Label4,     Label3, Image6, Image5, Image4,
                                   Image3,    Label5,     Image1, Label2, PicOff, PicOn,
                                   lblTitolo, lblDomanda, Image2, Shape1, Shape2};
    const char* names[] = {"Picture1",  "Label4",     "Label3", "Image6", "Image5", "Image4",
                           "Image3",    "Label5",     "Image1", "Label2", "PicOff", "PicOn",
                           "lblTitolo", "lblDomanda", "Image2", "Shape1", "Shape2"};
    for (int i = 0; i < named.size(); ++i) named[i]->setObjectName(names[i]);
}

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [bar](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    auto item = [](QMenu* m, const char* name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    // An ampersand marks the letter that opens the menu or item from the keyboard.
    mnuFile = menu("mnuFile", "&File");
    mnuEsci = item(mnuFile, "mnuEsci", "&Esci");
    mnuCollabora = menu("mnuCollabora", "&Collabora");
    mnuInviaDomanda =
        item(mnuCollabora, "mnuInviaDomanda", "&Inviaci una domanda da inserire nel gioco...");
    mnuDonazione = menu("mnuDonazione", "&Donazione");
    mnuFaiDonazione = item(mnuDonazione, "mnuFaiDonazione",
                           "&Fai una donazione per lo sviluppo del programma...");
    mnuHelp = menu("mnuHelp", "&?");
    mnuAggiornamenti = item(mnuHelp, "mnuAggiornamenti", "&Controlla se ci  sono aggiornamenti...");
    // A separator is also a QAction, so it is named like the items. It parts Aggiornamenti from
    // Informazioni.
    r0 = mnuHelp->addSeparator();
    r0->setObjectName("r0");
    mnuInformazioni = item(mnuHelp, "mnuInformazioni", "&Informazioni sul programma");

    // The handlers take no argument. Qt's connect lets a slot drop the checked flag that triggered
    // carries.
    connect(mnuEsci, &QAction::triggered, this, &Form1::mnuEsci_Click);
    connect(mnuInviaDomanda, &QAction::triggered, this, &Form1::mnuInviaDomanda_Click);
    connect(mnuFaiDonazione, &QAction::triggered, this, &Form1::mnuFaiDonazione_Click);
    connect(mnuAggiornamenti, &QAction::triggered, this, &Form1::mnuAggiornamenti_Click);
    connect(mnuInformazioni, &QAction::triggered, this, &Form1::mnuInformazioni_Click);
}
