// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/frmabout.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <utility>

#include "platform/taskbar.h"
#include "platform/webopener.h"
#include "platform/windowframe.h"
#include "ui/common/pictures.h"
#include "version.h"

namespace {
// Client size in twips.
constexpr float kClientWidth = 6375, kClientHeight = 3645;
// Where the credits start, just below the visible part of the panel.
constexpr float kCreditsStart = 2200;
constexpr float kCreditsStep = 10;
constexpr qint16 kStillTicks = 120;
constexpr int kTickMs = 10;

const QColor kBlue(0x02, 0x5C, 0xCA);

// One tick of the credits, from where they stand and the ticks they have stood still:
// up by a step until their bottom edge is level with the panel's, then still for a
// while, then up and out at the top, and again from below.
void creditsTick(float panelHeight, float creditsHeight, float& top, qint16& stillTicks) {
    const float gap = panelHeight - creditsHeight;
    if (gap < top) {
        top = top - kCreditsStep;
    } else {
        stillTicks = static_cast<qint16>(stillTicks + 1);
        if (stillTicks > kStillTicks) top = top - kCreditsStep;
    }
    if (-creditsHeight > top) {
        top = kCreditsStart;
        stillTicks = 0;
    }
}

// Ticks looked ahead at most for the next move on screen.
constexpr int kLongestLookAhead = 1000;

QIcon sunIcon() {
    // Decoded once, however often the window opens.
    static const QIcon icon = iconFromPictures("sun_%1.png", {32, 48, 64});
    return icon;
}
}  // namespace

frmAbout* frmAbout::open(QWidget* mainWindow, const Services& services) {
    if (mainWindow) mainWindow->hide();
    auto* about = new frmAbout(mainWindow, services);
    about->show();
    return about;
}

frmAbout::frmAbout(QWidget* mainWindow, const Services& services)
    : QWidget(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow),
      services_(services) {
    setAttribute(Qt::WA_DeleteOnClose);
    keepOutOfTaskbar(this);
    setWindowTitle("Informazioni");
    setWindowIcon(sunIcon());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont windowFont("Verdana");
    windowFont.setPixelSize(pointsToPixels(8.25));
    setFont(windowFont);
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));

    imgTitle = new PictureImage(this);
    imgTitle->setTwips(0, 0, 1155, 1125);
    imgTitle->setPicture(loadPicture("sun.jpg"));

    lblTitle = new CaptionLabel(this);
    lblTitle->setTwips(1260, 360, 3210, 375);
    lblTitle->setFont("Verdana", 15.75f, QFont::Bold);
    lblTitle->setForeColor(kBlue);
    lblTitle->setAutoSize(true);
    lblTitle->setCaption("Stellaro Free");

    lblVersion = new CaptionLabel(this);
    lblVersion->setTwips(4680, 540, 720, 195);
    lblVersion->setFont("Verdana", 8.25f, QFont::Bold);
    lblVersion->setForeColor(QColor(128, 0, 0));
    lblVersion->setAutoSize(true);
    lblVersion->setCaption(QString("Rel. %1.%2.%3")
                               .arg(appversion::major)
                               .arg(appversion::minor)
                               .arg(appversion::revision));

    Frame1 = new PictureBox(this, kBlue);
    Frame1->setTwips(-60, 1140, 6495, 25);

    Picture1 = new PictureBox(this, Qt::white);
    Picture1->setTwips(210, 1170, 5940, 2235);

    Picture2 = new PictureBox(Picture1, Qt::white);
    Picture2->setTwips(60, 0, 5775, 4155);

    lblDescription = new CaptionLabel(Picture2);
    lblDescription->setTwips(300, 0, 5235, 1095);
    lblDescription->setFont("Verdana", 9.0f);
    lblDescription->setForeColor(QColor(40, 86, 147));
    lblDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QString cr2(2, QChar(13));
    lblDescription->setCaption(
        "Il programma per testare la propria conoscenza del Vangelo in modo divertente." + cr2 +
        "Le domande presenti nel gioco sono tratte dal Vangelo CEI (Conferenza Episcopale "
        "Italiana)");

    lblCopyright = new CaptionLabel(Picture2);
    lblCopyright->setTwips(690, 1410, 4380, 435);
    lblCopyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCopyright->setCaption(QString("Copyright \u00A9 Gli autori di Stellaro") + kRightsSuffix);

    Image1 = new PictureImage(Picture2);
    Image1->setTwips(1740, 2040, 2250, 1800);
    Image1->setPicture(loadPicture("logo.png"));

    lblHomePageCap = new CaptionLabel(Picture2);
    lblHomePageCap->setTwips(720, 3870, 1050, 195);
    lblHomePageCap->setAutoSize(true);
    lblHomePageCap->setCaption("Home Page:");

    lblHomePage = new CaptionLabel(Picture2);
    lblHomePage->setTwips(1860, 3840, 3255, 255);
    lblHomePage->setFont("Arial", 11.25f, QFont::Normal, true);
    lblHomePage->setForeColor(QColor(255, 0, 0));
    lblHomePage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblHomePage->setAutoSize(true);
    lblHomePage->setCaption(makerHomePage().toString());
    lblHomePage->setCursor(pointingHand());

    const QList<std::pair<QWidget*, const char*>> named = {{imgTitle, "imgTitle"},
                                                           {lblTitle, "lblTitle"},
                                                           {lblVersion, "lblVersion"},
                                                           {Frame1, "Frame1"},
                                                           {Picture1, "Picture1"},
                                                           {Picture2, "Picture2"},
                                                           {lblDescription, "lblDescription"},
                                                           {lblCopyright, "lblCopyright"},
                                                           {Image1, "Image1"},
                                                           {lblHomePageCap, "lblHomePageCap"},
                                                           {lblHomePage, "lblHomePage"}};
    for (const auto& [control, name] : named) control->setObjectName(name);

    // The credits move on every few milliseconds; their texts are laid out once.
    for (CaptionLabel* label : {lblDescription, lblCopyright, lblHomePageCap, lblHomePage})
        label->setKeepsDrawing(true);

    // Clicks that close the window; the logo, "Home Page:", the panel and the rule
    // take their clicks without doing anything.
    for (auto* label : {lblTitle, lblVersion, lblDescription, lblCopyright})
        label->onClick = [this] { closeWindow(); };
    imgTitle->onClick = [this] { closeWindow(); };
    lblHomePage->onClick = [this] { services_.web.open(makerHomePage()); };

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::ticksElapsed);

    Form_Load();
    centreOnScreen();
}

// In the middle of the whole screen, the window manager's frame counted: it is asked for
// the frame before the window is shown, and the client area placed inside it.
void frmAbout::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QMargins frame = expectedFrame(this);
    const QRect outer = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size().grownBy(frame),
                                            screen->geometry());
    setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size()));
}

void frmAbout::Form_Load() {
    ticksClock_.start();
    lastTickDue_ = 0;
    Picture2->setTop(kCreditsStart);
    stillTicks_ = 0;
    startTicks();
}

void frmAbout::Timer1_Timer() {
    float top = Picture2->Top();
    creditsTick(Picture1->Height(), Picture2->Height(), top, stillTicks_);
    if (top != Picture2->Top()) Picture2->setTop(top);
}

// The credits tick every 10 ms, but many ticks change nothing on screen: a step of 10
// twips is two thirds of a pixel, so one tick in three leaves them on the same pixel row,
// and they stand still for 120 ticks. The timer wakes the program only for the ticks after
// which the credits stand on another pixel, and the ticks before those pass then, at once.
// Its times are kept on the clock of the ticks, as a repeating timer's are: a late wake-up
// makes the later ones no later, unless it came more than a tick late.
void frmAbout::startTicks() {
    float top = Picture2->Top();
    qint16 still = stillTicks_;
    const auto pixels = [this](float t) {
        return std::make_pair(twipsToPixels(t), twipsToPixels(t + Picture2->Height()));
    };
    const auto shown = pixels(top);
    int ticks = 0;
    do {
        creditsTick(Picture1->Height(), Picture2->Height(), top, still);
        ++ticks;
    } while (pixels(top) == shown && ticks < kLongestLookAhead);

    const qint64 now = ticksClock_.elapsed();
    qint64 first = lastTickDue_ + kTickMs;
    if (first < now) first = now + kTickMs;
    lastTickDue_ = first + static_cast<qint64>(ticks - 1) * kTickMs;
    ticksDue_ = ticks;
    Timer1->start(static_cast<int>(lastTickDue_ - now));
}

void frmAbout::ticksElapsed() {
    for (int i = 0; i < ticksDue_; ++i) Timer1_Timer();
    startTicks();
}

bool frmAbout::timerActive() const { return Timer1->isActive(); }

void frmAbout::closeWindow() { close(); }

void frmAbout::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    if (mainWindow_) mainWindow_->show();
    event->accept();
}

void frmAbout::mousePressEvent(QMouseEvent* event) {
    click_.press(event);
    event->accept();
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (click_.release(event, rect())) closeWindow();
}
