#include "ui/main/form1.h"

#include <QAccessible>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPixmap>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/sound.h"
#include "platform/webopener.h"
#include "quiz/gameglobals.h"
#include "quiz/recordfile.h"
#include "quiz/rules.h"
#include "ui/about/frmabout.h"
#include "ui/common/pictures.h"
#include "ui/record/dialog.h"

namespace {
constexpr float kMinOuterWidth = 15500, kMinOuterHeight = 11150;
constexpr float kQuestionInset = 450, kRowStep = 300, kAnswerOffset = 540;
constexpr int kClientWidthPx = 997, kClientHeightPx = 687;
// Where the fingertip of the pointing hand lies in its 32 x 32 picture.
constexpr int kPointerHotX = 10, kPointerHotY = 1;

const QString kComic = QStringLiteral("Comic Sans MS");

VbLabel* label(QWidget* parent, float l, float t, float w, float h, const QString& caption, const QString& family,
               float points, int weight, QColor color, Qt::Alignment align) {
    auto* c = new VbLabel(parent);
    c->setFont(family, points, weight);
    c->setForeColor(color);
    c->setAlignment(align | Qt::AlignTop);
    c->setTwips(l, t, w, h);
    c->setCaption(caption);
    return c;
}

VbImage* image(QWidget* parent, float l, float t, float w, float h, bool stretch, const QString& picture,
               bool visible) {
    auto* c = new VbImage(parent, stretch);
    c->setTwips(l, t, w, h);
    if (!picture.isEmpty()) c->setPicture(loadPicture(picture));
    c->setVisible(visible);
    return c;
}
}  // namespace

Form1::Form1(Form1Services services) : services_(std::move(services)) {
    setObjectName("Form1");
    setWindowTitle("Stellaro");
    setWindowIcon(applicationIcon());
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    buildMenus();
    designClient_ = QSize(kClientWidthPx, kClientHeightPx + menuBar()->sizeHint().height());
    resize(designClient_);
    // Creation hook: the platform set-up a Windows build does here (a system library,
    // the common controls) has no counterpart on the other systems.
}

Form1::~Form1() = default;  // unload hook: nothing to release on this platform

void Form1::buildControls() {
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
    Shape2->setTwips(6180, 780, 6495, 2625);
    Shape1 = new VbShape(w, QColor(0xFF, 0xC0, 0x80), QColor(0xFF, 0x80, 0x00), 5, 18);
    Shape1->setTwips(6180, 300, 6495, 855);
    Image2 = image(w, 6120, 0, 8145, 225, false, QString(), false);
    lblDomanda = label(w, 5880, 1230, 5355, 2115, "Domanda", kComic, 24, 400, QColor(0xFF, 0, 0), Qt::AlignHCenter);
    lblTitolo = label(w, 8250, 360, 2925, 675, QString(), "Arial Black", 24, 900, QColor(0xC0, 0, 0),
                      Qt::AlignHCenter);
    lblTitolo->setAutoSize(true);
    lblTitolo->setCaption("Domanda 1");
    const float tops[3] = {4140, 6000, 7860};
    for (int i = 0; i < 3; ++i) {
        Pulsante1[i] = image(w, 5970, tops[i], 6405, 1845, false, QString(), true);
        Label1[i] = label(w, 6510, tops[i] + 390, 5355, 1095, "Risposta", kComic, 15.75f, 400, QColor(0xFF, 0, 0),
                          Qt::AlignHCenter);
        Pulsante1[i]->setObjectName(QString("Pulsante1_%1").arg(i));
        Label1[i]->setObjectName(QString("Label1_%1").arg(i));
        Pulsante1[i]->onClick = [this, i] { Pulsante1_Click(i); };
        Label1[i]->onClick = [this, i] { Label1_Click(i); };
        Pulsante1[i]->onMouseMove = [this, i] { Pulsante1_MouseMove(i); };
        Label1[i]->onMouseMove = [this, i] { Label1_MouseMove(i); };
    }
    PicOn = image(w, 13050, 6150, 3465, 1275, true, "button_on.jpg", false);
    PicOff = image(w, 13110, 4590, 3465, 1275, true, "button_off.jpg", false);
    Label2 = label(w, 270, 6480, 4785, 885, "Punti: 0", kComic, 24, 700, QColor(0x28, 0x56, 0x93), Qt::AlignHCenter);
    Image1 = image(w, 270, 300, 4770, 4920, false, "portrait.jpg", true);
    Image1->setAccessibleName("Stellaro");
    Label5 = label(w, 450, 7710, 4725, 1485, "Record: 0", kComic, 24, 700, QColor(0xC0, 0x40, 0x00), Qt::AlignHCenter);
    Label5->setVisible(false);
    Image3 = image(w, 12870, 360, 1410, 1320, true, "panel.jpg", false);
    Image4 = image(w, 12870, 1740, 1410, 1320, true, "panel_lit.jpg", false);
    Image5 = image(w, 4530, 210, 1200, 1515, false, "wrong.jpg", false);
    Image5->setAccessibleName("Risposta sbagliata");
    Image6 = image(w, 4530, 480, 1230, 1185, false, "right.jpg", false);
    Image6->setAccessibleName("Risposta esatta");

    // The explanation panel is a child window above every other control.
    Picture1 = new VbPictureBox(w);
    Picture1->setTwips(5640, 3810, 9300, 6480);
    Picture1->setVisible(false);
    Picture1->onMouseMove = [this] { Picture1_MouseMove(); };
    Label3 = label(Picture1, 1380, 1140, 7395, 4605, "Label3", kComic, 11.25f, 400, QColor(0x42, 0x24, 0x04),
                   Qt::AlignLeft);
    Label3->onMouseMove = [this] { Label3_MouseMove(); };
    Label4 = label(Picture1, 8370, 5580, 915, 855, " ", QString(), 8.25f, 400, Qt::black, Qt::AlignLeft);
    Label4->setToolTip(" Prosegui ");
    Label4->setAccessibleName("Prosegui");
    Label4->onMouseMove = [this] { Label4_MouseMove(); };
    Label4->onClick = [this] { Label4_Click(); };

    const QList<QObject*> named = {Picture1, Label4, Label3, Image6, Image5, Image4, Image3, Label5, Image1,
                                   Label2,   PicOff, PicOn,  lblTitolo, lblDomanda, Image2, Shape1, Shape2};
    const char* names[] = {"Picture1", "Label4", "Label3",    "Image6",     "Image5", "Image4", "Image3", "Label5", "Image1",
                           "Label2",   "PicOff", "PicOn",     "lblTitolo",  "lblDomanda", "Image2", "Shape1", "Shape2"};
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
    mnuFile = menu("mnuFile", "&File");
    mnuEsci = item(mnuFile, "mnuEsci", "&Esci");
    mnuCollabora = menu("mnuCollabora", "&Collabora");
    mnuInviaDomanda = item(mnuCollabora, "mnuInviaDomanda", "&Inviaci una domanda da inserire nel gioco...");
    mnuDonazione = menu("mnuDonazione", "&Donazione");
    mnuFaiDonazione = item(mnuDonazione, "mnuFaiDonazione", "&Fai una donazione per lo sviluppo del programma...");
    mnuHelp = menu("mnuHelp", "&?");
    mnuAggiornamenti = item(mnuHelp, "mnuAggiornamenti", "&Controlla se ci  sono aggiornamenti...");
    r0 = mnuHelp->addSeparator();
    r0->setObjectName("r0");
    mnuInformazioni = item(mnuHelp, "mnuInformazioni", "&Informazioni sul programma");

    connect(mnuEsci, &QAction::triggered, this, &Form1::mnuEsci_Click);
    connect(mnuInviaDomanda, &QAction::triggered, this, &Form1::mnuInviaDomanda_Click);
    connect(mnuFaiDonazione, &QAction::triggered, this, &Form1::mnuFaiDonazione_Click);
    connect(mnuAggiornamenti, &QAction::triggered, this, &Form1::mnuAggiornamenti_Click);
    connect(mnuInformazioni, &QAction::triggered, this, &Form1::mnuInformazioni_Click);
}

void Form1::play(const QString& file) {
    if (services_.sound) services_.sound->play(programFolder() + "/Files/" + file);
}

// ---- The load sequence ----

void Form1::Form_Load() {
    AzzeraEvidenziazioni();

    const QString recordPath = recordFile();
    const RecordContents record = readRecordFile(recordPath);
    if (record.caption) Label5->setCaption(*record.caption);
    if (record.tag) Label5->Tag = *record.tag;
    if (record.serie) game::SerieCorrente = *record.serie;

    game::SerieCorrente = nextSerie(game::SerieCorrente);
    writeRecordFile(recordPath, Label5->Caption(), Label5->Tag, game::SerieCorrente);

    readQuestionSet(questionSetPath(programFolder(), game::SerieCorrente), set);
    Label5->setVisible(recordLabelVisible(record.scoreText));
    setCustomPointer();
    NuovaDomanda();
}

void Form1::setCustomPointer() {
    // A pointer that cannot be loaded leaves the default one.
    const QPixmap hand(programFolder() + "/Files/Indica.ico");
    QList<QWidget*> targets = {Label1[0], Label1[1], Label1[2], Label4, Pulsante1[0], Pulsante1[1], Pulsante1[2]};
    for (QWidget* t : targets) {
        if (hand.isNull())
            t->unsetCursor();
        else
            t->setCursor(QCursor(hand, kPointerHotX, kPointerHotY));
    }
}

// ---- Questions ----

void Form1::NuovaDomanda() {
    const int n = ++DomandaCorrente;
    if (n == 11) {
        endOfGame();
        return;
    }
    if (!Shape1->isVisible()) Shape1->show();
    if (!Shape2->isVisible()) Shape2->show();
    lblDomanda->setFontSize(16);
    lblTitolo->setCaption(questionTitle(n));
    const int q = n - 1;
    if (q < 0 || q >= kArraySize) return;
    lblDomanda->setCaption(set.Domande[q]);
    for (int i = 0; i < 3; ++i) {
        Label1[i]->setCaption(set.Risposte[i][q]);
        const AnswerStyle style = answerStyle(set.Risposte[i][q].length());
        Label1[i]->setFontSize(static_cast<float>(style.pointSize));
        Label1[i]->setTop(Pulsante1[i]->Top() + static_cast<float>(style.topOffset));
    }
    describeAnswers();
    Picture1->hide();
}

void Form1::describeAnswers() {
    for (int i = 0; i < 3; ++i) Pulsante1[i]->setAccessibleName(Label1[i]->accessibleName());
}

void Form1::describePanel() {
    Picture1->setAccessibleName(Label3->accessibleName());
    Picture1->setAccessibleDescription(Image6->isVisibleTo(client)   ? Image6->accessibleName()
                                       : Image5->isVisibleTo(client) ? Image5->accessibleName()
                                                                     : QString());
    QAccessibleEvent event(Picture1, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// ---- Answers ----

void Form1::Label1_Click(int index) {
    const int q = DomandaCorrente - 1;
    if (q < 0 || q >= kQuestionsPerGame) return;  // no question open
    if (set.Soluzioni[q] == index + 1) {
        Image5->hide();
        Image6->show();
        play("Si.wav");
        game::Punteggio = static_cast<qint16>(game::Punteggio + 100);
    } else {
        Image6->hide();
        Image5->show();
        play("No.wav");
    }
    Label2->setCaption(scoreCaption(game::Punteggio));
    Label3->setCaption(set.Spiegazioni[q]);
    if (const auto size = explanationPointSize(set.Spiegazioni[q].length())) Label3->setFontSize(*size);
    Picture1->setPicture(Image3->Picture());
    describePanel();
    Picture1->show();
    Picture1->raise();
}

void Form1::Pulsante1_Click(int index) { Label1_Click(index); }

// ---- End of game and continue ----

void Form1::endOfGame() {
    Shape1->hide();
    Shape2->hide();
    const QString text = verdict(game::Punteggio);
    lblTitolo->setCaption(QString());
    lblDomanda->setCaption(QString());
    Label3->setFontSize(20);
    Label3->setCaption(text);
    describePanel();
    if (isNewRecord(Label5->Tag, game::Punteggio)) {
        Dialog dialog(this, Label5);
        dialog.Label1->setCaption(newRecordMessage(game::Punteggio));
        dialog.exec();
    }
}

void Form1::Label4_Click() {
    Image5->hide();
    Image6->hide();
    if (DomandaCorrente == 11) {
        DomandaCorrente = 0;
        const int answer = msgbox::show("Desideri continuare il gioco con altre domande?",
                                        msgbox::Information | msgbox::YesNo, "Continuare?", this);
        if (answer == msgbox::No) {
            if (services_.endProgram) services_.endProgram();
            return;
        }
        game::Punteggio = 0;
        const qint16 s = game::SerieCorrente;
        if (s >= 1 && s <= 4) {
            game::SerieCorrente = static_cast<qint16>(s == 4 ? 1 : s + 1);
            Form_Load();
        }
        return;
    }
    NuovaDomanda();
}

// ---- Hover feedback ----

void Form1::answerHover(int k) {
    for (int i = 0; i < 3; ++i) {
        if (i == k) {
            if (Pulsante1[i]->Tag.isEmpty()) {
                Pulsante1[i]->setPicture(PicOn->Picture());
                Pulsante1[i]->Tag = "1";
                play("Click1.wav");
            }
        } else if (Pulsante1[i]->Tag == "1") {
            Pulsante1[i]->setPicture(PicOff->Picture());
            Pulsante1[i]->Tag.clear();
        }
    }
}

void Form1::Label1_MouseMove(int index) { answerHover(index); }
void Form1::Pulsante1_MouseMove(int index) { answerHover(index); }

void Form1::Label4_MouseMove() {
    if (!Label4->Tag.isEmpty()) return;
    Label4->Tag = "1";
    play("Click2.wav");
    Picture1->setPicture(Image4->Picture());
}

void Form1::AzzeraEvidenziazioni() {
    for (VbImage* button : Pulsante1) {
        button->setPicture(PicOff->Picture());
        button->Tag.clear();
    }
    if (Label4->Tag == "1") {
        Picture1->setPicture(Image3->Picture());
        Label4->Tag.clear();
    }
}

void Form1::Form_MouseMove() { AzzeraEvidenziazioni(); }
void Form1::Label3_MouseMove() { AzzeraEvidenziazioni(); }
void Form1::Picture1_MouseMove() { AzzeraEvidenziazioni(); }

// ---- Layout ----

float Form1::outerWidth() const {
    const int px = frameGeometry().width();
    return px == setOuterWidthPx_ ? setOuterWidth_ : pixelsToTwips(px);
}

float Form1::outerHeight() const {
    const int px = frameGeometry().height();
    return px == setOuterHeightPx_ ? setOuterHeight_ : pixelsToTwips(px);
}

void Form1::setOuterWidth(float twips) {
    const int frame = frameGeometry().width() - width();
    const int px = static_cast<int>(std::ceil(twips / kTwipsPerPixel));
    const bool changed = outerWidth() != twips;
    setOuterWidth_ = twips;
    setOuterWidthPx_ = px;
    // A change within the same pixel still counts as a new size.
    if (px - frame != width())
        resize(px - frame, height());
    else if (changed)
        Form_Resize();
}

void Form1::setOuterHeight(float twips) {
    const int frame = frameGeometry().height() - height();
    const int px = static_cast<int>(std::ceil(twips / kTwipsPerPixel));
    const bool changed = outerHeight() != twips;
    setOuterHeight_ = twips;
    setOuterHeightPx_ = px;
    if (px - frame != height())
        resize(width(), px - frame);
    else if (changed)
        Form_Resize();
}

QSize Form1::frameSize() const { return frameGeometry().size() - size(); }

// A window manager that draws frames puts one round the window only once the window is
// on screen, after the first layout ran without it. The opening size then counts the
// frame, as it would have with the frame there from the start: the design client area
// with its frame, raised to the minimum outer size.
bool Form1::event(QEvent* event) {
    if (opening_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::UpdateRequest:
            case QEvent::Paint:
            case QEvent::WindowActivate:
                if (isVisible() && frameSize() != frameAtLayout_) openWithFrame();
                if (event->type() == QEvent::Paint) opening_ = false;
                break;
            default:
                break;
        }
    }
    return QMainWindow::event(event);
}

void Form1::openWithFrame() {
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QSize frame = frameSize();
    frameAtLayout_ = frame;
    setOuterWidth(std::max(pixelsToTwips(designClient_.width() + frame.width()), kMinOuterWidth));
    setOuterHeight(
        std::max(pixelsToTwips(designClient_.height() + frame.height()), kMinOuterHeight));
}

// Hidden while the information window is open, the window comes back where it was. A
// window manager places a window anew each time it is shown, unless the window says
// where it goes; a hide by the window manager (minimizing) is left to it.
void Form1::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    if (!event->spontaneous() && windowHandle())
        windowHandle()->setFramePosition(frameGeometry().topLeft());
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void Form1::Form_Resize() {
    frameAtLayout_ = frameSize();
    // A minimized or maximized window may refuse a new size; the content is laid out all the same.
    const bool sizable = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (sizable && outerWidth() < kMinOuterWidth) setOuterWidth(kMinOuterWidth);
    if (sizable && outerHeight() < kMinOuterHeight) setOuterHeight(kMinOuterHeight);
    const float w2 = Image2->Width();
    const float w1 = Image1->Width();
    Image2->setLeft((outerWidth() - w2 + w1) / 2);
    lblTitolo->setLeft(Image2->Left());
    lblTitolo->setWidth(Image2->Width());
    Shape1->setLeft(Image2->Left());
    Shape1->setWidth(Image2->Width());
    Shape2->setLeft(Image2->Left());
    Shape2->setWidth(Image2->Width());
    Picture1->setLeft(Image2->Left());
    lblDomanda->setLeft(Image2->Left() + kQuestionInset);
    lblDomanda->setWidth(Image2->Width() - 2 * kQuestionInset);
    for (int i = 0; i < 3; ++i) {
        const float column = Image2->Width();
        const float button = Pulsante1[i]->Width();
        const float left = Image2->Left();
        Pulsante1[i]->setLeft(std::floor((column - button) / 2) + left + static_cast<float>(i) * kRowStep);
        Label1[i]->setLeft(Pulsante1[i]->Left() + kAnswerOffset);
    }
}

// ---- Menus ----

void Form1::mnuEsci_Click() {
    if (services_.endProgram) services_.endProgram();
}

void Form1::mnuInviaDomanda_Click() {
    if (services_.web) services_.web->open(makerPage("/invia-nuova-domanda.html"));
}

void Form1::mnuFaiDonazione_Click() {
    if (services_.web) services_.web->open(makerPage("/donazioni--donation.html"));
}

void Form1::mnuAggiornamenti_Click() {
    if (services_.web) services_.web->open(makerPage("/stellaro.html"));
}

void Form1::mnuInformazioni_Click() {
    static RecordingWebOpener nowhere;
    frmAbout::open(this, services_.web ? *services_.web : nowhere);
}

// ---- Keyboard ----

// Keys 1, 2 and 3 answer like a click on that answer; Enter or Space on the open panel
// acts as its continue arrow. They obey the same rules as the mouse.
void Form1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_3 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!Picture1->isVisible()) Label1_Click(key - Qt::Key_1);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (Picture1->isVisible()) Label4_Click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
