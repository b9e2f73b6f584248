// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the main window: its controls, back to front, with their places, looks and
// handlers, and its menus.
#include "ui/main/form1controls.h"

#include <QMenuBar>

#include "gui/form1geometry.h"
#include "ui/common/pictures.h"
#include "ui/main/form1.h"

using namespace form1geometry;

namespace {
// Made once from the Latin-1 font name and shared by every label drawn in the game's text font.
const QString kComic = QString::fromLatin1(kTextFont);

// Each label gets its font, colour, alignment and place in twips before its caption, which is set
// last.
CaptionLabel* label(QWidget* parent, float l, float t, float w, float h, const QString& caption,
                    const QString& family, float points, int weight, QColor color,
                    Qt::Alignment align) {
    auto* c = new CaptionLabel(parent);
    c->setFont(family, points, weight);
    c->setForeColor(color);
    // AlignTop is added to whatever horizontal alignment the caller passes, so every caption
    // starts at the top edge of its box.
    c->setAlignment(align | Qt::AlignTop);
    c->setTwips(l, t, w, h);
    c->setCaption(caption);
    return c;
}

// An empty picture name leaves the control blank. The answer buttons are built that way and get
// PicOff's picture from AzzeraEvidenziazioni, the first step of Form_Load.
PictureImage* image(QWidget* parent, float l, float t, float w, float h, bool stretch,
                    const QString& picture, bool visible) {
    auto* c = new PictureImage(parent, stretch);
    c->setTwips(l, t, w, h);
    if (!picture.isEmpty()) c->setPicture(loadPicture(picture));
    c->setVisible(visible);
    return c;
}

// A hidden holder of a picture that is on show only now and then: decoded only while shown.
PictureImage* holder(QWidget* parent, float l, float t, float w, float h, const QString& picture) {
    // PicOn, Image3 and Image4 are built here. Form1 reads their pictures: PicOn lights a hovered
    // answer button, and Image3 and Image4 are the panel's plain and lit faces.
    auto* c = new PictureImage(parent, true);
    c->setTwips(l, t, w, h);
    c->setPictureOnDemand(picture);
    c->setVisible(false);
    return c;
}
}  // namespace

// The client is the central widget, so the menu bar sits above it. Every later control is a child
// of the client or of the panel.
void Form1::buildControls() {
    Form1Controls& c = *ui_;
    c.client = new TwipsControl<QWidget>(this);
    c.client->setObjectName("client");
    c.client->setAutoFillBackground(true);
    QPalette pal = c.client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    c.client->setPalette(pal);
    // A move over bare background clears the hover highlights.
    c.client->onMouseMove = [this] { Form_MouseMove(); };
    setCentralWidget(c.client);
    QWidget* w = c.client;

    // Created back to front: a later control lies in front of an earlier one.
    c.Shape2 = new RoundedShape(w, QColor(0xFF, 0xFF, 0xC0), QColor(0xFF, 0x80, 0x00), 5, 18);
    c.Shape2->setTwips(6180, 780, 6495, 2625);
    c.Shape1 = new RoundedShape(w, QColor(0xFF, 0xC0, 0x80), QColor(0xFF, 0x80, 0x00), 5, 18);
    // Shape1 spans 300 to 1155 twips down and Shape2 spans 780 to 3405. Shape1 is created later,
    // so it covers their 375-twip overlap.
    c.Shape1->setTwips(6180, 300, 6495, 855);
    c.Image2 =
        image(w, kColumn.left, kColumn.top, kColumn.width, kColumn.height, false, QString(), false);
    c.lblDomanda = label(w, kQuestion.left, kQuestion.top, kQuestion.width, kQuestion.height,
                         "Domanda", kComic, 24, 400, QColor(0xFF, 0, 0), Qt::AlignHCenter);
    c.lblTitolo = label(w, 8250, 360, 2925, 675, QString(), "Arial Black", 24, 900,
                        QColor(0xC0, 0, 0), Qt::AlignHCenter);
    c.lblTitolo->setAutoSize(true, CaptionLabel::AutoSizeAnchor::Centre);
    c.lblTitolo->setCaption("Domanda 1");
    for (int i = 0; i < kAnswers; ++i) {
        const float top = kAnswerButtonTops[i];
        c.Pulsante1[i] = image(w, kAnswerButton.left, top, kAnswerButton.width,
                               kAnswerButton.height, false, QString(), true);
        // The text keeps the design's offset from its button. A button at top T gets its text at T
        // + kAnswerText.top − kAnswerButton.top. showQuestion later sets the text's top to the
        // button's top plus that question's own offset.
        c.Label1[i] = label(w, kAnswerText.left, top + kAnswerText.top - kAnswerButton.top,
                            kAnswerText.width, kAnswerText.height, "Risposta", kComic, 15.75f, 400,
                            QColor(0xFF, 0, 0), Qt::AlignHCenter);
        c.Pulsante1[i]->setObjectName(QString("Pulsante1_%1").arg(i));
        c.Label1[i]->setObjectName(QString("Label1_%1").arg(i));
        // i is captured by value, so each control reports its own index. A click on the button or
        // on its text ends in Label1_Click.
        c.Pulsante1[i]->onClick = [this, i] { Pulsante1_Click(i); };
        c.Label1[i]->onClick = [this, i] { Label1_Click(i); };
        c.Pulsante1[i]->onMouseMove = [this, i] { Pulsante1_MouseMove(i); };
        c.Label1[i]->onMouseMove = [this, i] { Label1_MouseMove(i); };
    }
    c.PicOn = holder(w, 13050, 6150, 3465, 1275, "button_on.jpg");
    // Unlike the holders, PicOff is decoded at once and kept hidden. Its picture is put back on
    // every answer button whenever AzzeraEvidenziazioni runs.
    c.PicOff = image(w, 13110, 4590, 3465, 1275, true, "button_off.jpg", false);
    c.Label2 = label(w, 270, 6480, 4785, 885, "Punti: 0", kComic, 24, 700, QColor(0x28, 0x56, 0x93),
                     Qt::AlignHCenter);
    c.Image1 = image(w, 270, 300, 4770, 4920, false, "portrait.jpg", true);
    c.Image1->setAccessibleName("Stellaro");
    c.Label5 = label(w, 450, 7710, 4725, 1485, "Record: 0", kComic, 24, 700,
                     QColor(0xC0, 0x40, 0x00), Qt::AlignHCenter);
    c.Label5->setVisible(false);
    c.Image3 = holder(w, 12870, 360, 1410, 1320, "panel.jpg");
    c.Image4 = holder(w, 12870, 1740, 1410, 1320, "panel_lit.jpg");
    c.Image5 = image(w, 4530, 210, 1200, 1515, false, "wrong.jpg", false);
    c.Image5->setAccessibleName("Risposta sbagliata");
    c.Image6 = image(w, 4530, 480, 1230, 1185, false, "right.jpg", false);
    c.Image6->setAccessibleName("Risposta esatta");

    // The explanation panel is a child window above every other control.
    c.Picture1 = new PictureBox(w);
    c.Picture1->setTwips(kPanel.left, kPanel.top, kPanel.width, kPanel.height);
    // Hidden until an answer is judged. keyPressEvent reads this visibility to decide whether keys
    // 1 to 3 answer or Enter and Space continue.
    c.Picture1->setVisible(false);
    c.Picture1->onMouseMove = [this] { Picture1_MouseMove(); };
    // Label3 and Label4 are children of the panel, so their twips count from the panel's corner.
    c.Label3 = label(c.Picture1, kExplanation.left, kExplanation.top, kExplanation.width,
                     kExplanation.height, "Label3", kComic, 11.25f, 400, QColor(0x42, 0x24, 0x04),
                     Qt::AlignLeft);
    c.Label3->onMouseMove = [this] { Label3_MouseMove(); };
    c.Label4 = label(c.Picture1, kContinueArrow.left, kContinueArrow.top, kContinueArrow.width,
                     kContinueArrow.height, " ", QString(), 8.25f, 400, Qt::black, Qt::AlignLeft);
    c.Label4->setToolTip(" Prosegui ");
    c.Label4->setAccessibleName("Prosegui");
    c.Label4->onMouseMove = [this] { Label4_MouseMove(); };
    c.Label4->onClick = [this] { Label4_Click(); };

    // The two lists pair by position: names[i] goes to named[i] for all 17 entries. A control
    // added to one list must go at the same place in the other.
    const QList<QObject*> named = {c.Picture1, c.Label4, c.Label3,    c.Image6,     c.Image5,
                                   c.Image4,   c.Image3, c.Label5,    c.Image1,     c.Label2,
                                   c.PicOff,   c.PicOn,  c.lblTitolo, c.lblDomanda, c.Image2,
                                   c.Shape1,   c.Shape2};
    const char* names[] = {"Picture1",  "Label4",     "Label3", "Image6", "Image5", "Image4",
                           "Image3",    "Label5",     "Image1", "Label2", "PicOff", "PicOn",
                           "lblTitolo", "lblDomanda", "Image2", "Shape1", "Shape2"};
    for (int i = 0; i < named.size(); ++i) named[i]->setObjectName(names[i]);
}

void Form1::buildMenus() {
    Form1Controls& c = *ui_;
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
    c.mnuFile = menu("mnuFile", "&File");
    c.mnuEsci = item(c.mnuFile, "mnuEsci", "&Esci");
    c.mnuCollabora = menu("mnuCollabora", "&Collabora");
    c.mnuInviaDomanda =
        item(c.mnuCollabora, "mnuInviaDomanda", "&Inviaci una domanda da inserire nel gioco...");
    c.mnuDonazione = menu("mnuDonazione", "&Donazione");
    c.mnuFaiDonazione = item(c.mnuDonazione, "mnuFaiDonazione",
                             "&Fai una donazione per lo sviluppo del programma...");
    c.mnuHelp = menu("mnuHelp", "&?");
    c.mnuAggiornamenti =
        item(c.mnuHelp, "mnuAggiornamenti", "&Controlla se ci  sono aggiornamenti...");
    c.r0 = c.mnuHelp->addSeparator();
    c.r0->setObjectName("r0");
    c.mnuInformazioni = item(c.mnuHelp, "mnuInformazioni", "&Informazioni sul programma");

    connect(c.mnuEsci, &QAction::triggered, this, &Form1::mnuEsci_Click);
    connect(c.mnuInviaDomanda, &QAction::triggered, this, &Form1::mnuInviaDomanda_Click);
    connect(c.mnuFaiDonazione, &QAction::triggered, this, &Form1::mnuFaiDonazione_Click);
    connect(c.mnuAggiornamenti, &QAction::triggered, this, &Form1::mnuAggiornamenti_Click);
    connect(c.mnuInformazioni, &QAction::triggered, this, &Form1::mnuInformazioni_Click);
}
