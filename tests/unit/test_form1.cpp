// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it is built: controls, stacking, pictures, menus, layout on resize,
// hover feedback with its click sounds, and the menu commands.
#include <QMenuBar>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <QSignalSpy>
#include <QtTest>

#include "gui/fonts.h"
#include "platform/webopener.h"
#include "platform/windowframe.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/quizfixtures.h"
#include "ui/main/form1.h"

namespace {
// Test fixture built on the fake services: it writes the question set "uno" as D1.dat into the
// fake folder before the form is built, so that loading shows that set's questions. The members
// used below, such as folder, sound, web and exits, are inherited from TestServices.
struct Harness : TestServices {
    std::unique_ptr<Form1> form;
    Form1Controls c;  // its controls, found by their names

    // With load false, Form_Load is never called, so a test sees the controls exactly as the
    // form's constructor leaves them. definitionGeometry, definitionLooks, stackingOrder and
    // menuTree rely on this. missingPointerIconKeepsDefault also uses it so it can call Form_Load
    // itself.
    explicit Harness(bool load = true) {
        folder.write("D1.dat", fixtures::questionSet("uno"));
        form = std::make_unique<Form1>(services());
        c = fixtures::controlsOf(*form);
        if (load) form->Form_Load();
    }
    QStringList soundNames() const {
        QStringList names;
        for (const QString& p : sound.played) names << p.section('/', -2);
        return names;
    }
};

// Searches the whole tree below the form by object name and returns null when nothing has that
// name. definitionGeometry checks for the null with QVERIFY2, which reports the missing name.
QWidget* control(Form1& f, const QString& name) { return f.findChild<QWidget*>(name); }

// The same pixels: a picture shown now and then is decoded afresh each time it is shown.
bool samePicture(const QPixmap& a, const QPixmap& b) {
    // Pixels are compared as QImages rather than by pixmap identity, because a picture decoded
    // afresh gets a new cache key. A null first pixmap never counts as the same picture, so a
    // picture that failed to load fails the check even against another null one.
    return !a.isNull() && a.toImage() == b.toImage();
}

// Works for any control type that reports Left, Top, Width and Height in twips. It packs them into
// a QRectF so whole rectangles can be compared against the design rows.
template <class C>
QRectF twips(const C* c) {
    return QRectF(c->Left(), c->Top(), c->Width(), c->Height());
}
}  // namespace

// QtTest runs the private slots in the order they are declared. Each slot ending in _data supplies
// the rows for the slot of the same name without the suffix, and initTestCase runs once before any
// of them.
class TestForm1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }

    void definitionGeometry_data();
    void definitionGeometry();
    void definitionLooks_data();
    void definitionLooks();
    void stackingOrder();
    void picturesAtTheirSizes();
    void menuTree();
    void loadGivesDarkButtonsAndHidesExtras();
    void panelCoversAnswersAndHotspotCoversArrow();

    // Layout tests set sizes in twips through setOuterWidth and setOuterHeight, then let the event
    // loop deliver the resize.
    void layoutMinimumSize_data();
    void layoutMinimumSize();
    void layoutOnAScreenSmallerThanTheWindow();
    void layoutColumnAndStaircase();
    void layoutWideningMovesByHalf();
    void layoutButtonWiderThanColumnRoundsDown();
    void layoutThroughMaximizeMinimizeRestore();

    // Hover tests drive mouse moves either straight through onMouseMove or as real pointer events.
    // They then read each button's Tag, its picture and the click sounds that were played.
    void hover_data();
    void hover();
    void hotspotLightsPanelAndClears();
    void hotspotFlagSurvivesHiddenPanel();
    void panelPictureDecodedOnlyOnShow();
    void moveOverQuestionTextKeepsAnswerLit();
    void missingPointerIconKeepsDefault();
    void moveOverTheShapesIsAMoveOverTheWindow();
    void longWordsBreakInsideTheWord();

    void webCommandsOpenTheirPages();
    void exitEndsAtOnce();
};

void TestForm1::definitionGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("visible");
    // The lambda names each row after its control. It takes floats so that every row builds a
    // QRectF in twips.
    auto row = [](const char* n, float l, float t, float w, float h, bool v) {
        QTest::addRow("%s", n) << QString(n) << QRectF(l, t, w, h) << v;
    };
    row("Picture1", 5640, 3810, 9300, 6480, false);
    // Label4 and Label3 are children of Picture1, so their rows are relative to the panel. For
    // Label4, 8370/15 = 558, 5580/15 = 372, 915/15 = 61 and 855/15 = 57, which is the QRect(558,
    // 372, 61, 57) that panelCoversAnswersAndHotspotCoversArrow expects.
    row("Label4", 8370, 5580, 915, 855, true);
    row("Label3", 1380, 1140, 7395, 4605, true);
    row("Image4", 12870, 1740, 1410, 1320, false);
    row("Image3", 12870, 360, 1410, 1320, false);
    row("Label5", 450, 7710, 4725, 1485, false);
    row("Label2", 270, 6480, 4785, 885, true);
    row("PicOff", 13110, 4590, 3465, 1275, false);
    row("PicOn", 13050, 6150, 3465, 1275, false);
    row("Label1_2", 6510, 8250, 5355, 1095, true);
    row("Label1_1", 6510, 6390, 5355, 1095, true);
    row("Label1_0", 6510, 4530, 5355, 1095, true);
    row("Pulsante1_2", 5970, 7860, 6405, 1845, true);
    row("Pulsante1_1", 5970, 6000, 6405, 1845, true);
    row("Pulsante1_0", 5970, 4140, 6405, 1845, true);
    row("lblDomanda", 5880, 1230, 5355, 2115, true);
    row("Image2", 6120, 0, 8145, 225, false);
    row("Shape1", 6180, 300, 6495, 855, true);
    row("Shape2", 6180, 780, 6495, 2625, true);
}

// Before any code runs every control is at its designed place (positions in twips).
void TestForm1::definitionGeometry() {
    QFETCH(QString, name);
    QFETCH(QRectF, rect);
    QFETCH(bool, visible);
    // The form is not loaded, so nothing has yet been moved, hidden or given a picture.
    Harness h(false);
    QWidget* w = control(*h.form, name);
    QVERIFY2(w, qPrintable(name));
    QRectF got;
    // Exactly one of these casts applies to each listed control. If none applied, got would stay
    // an empty QRectF and the comparison would fail.
    if (auto* l = dynamic_cast<CaptionLabel*>(w)) got = twips(l);
    if (auto* i = dynamic_cast<PictureImage*>(w)) got = twips(i);
    if (auto* s = dynamic_cast<RoundedShape*>(w)) got = twips(s);
    if (auto* p = dynamic_cast<PictureBox*>(w)) got = twips(p);
    QCOMPARE(got, rect);
    // isVisibleTo(parent) reads the visibility flag as set, even though the form is never shown.
    // In the pixel check below, each edge is rounded on its own and the width is the difference of
    // the rounded edges. For Label1_0 that gives 6510/15 = 434 and (6510 + 5355)/15 = 791, so the
    // width is 357.
    QCOMPARE(w->isVisibleTo(w->parentWidget()), visible);
    // Pixels are twips / 15.
    QCOMPARE(w->geometry(), QRect(qRound(rect.x() / 15), qRound(rect.y() / 15),
                                  qRound((rect.x() + rect.width()) / 15) - qRound(rect.x() / 15),
                                  qRound((rect.y() + rect.height()) / 15) - qRound(rect.y() / 15)));
}

// The weights use Qt's QFont scale: 400 is normal, 700 bold and 900 black. Point sizes are floats
// because the designed sizes include fractions such as 11.25 and 15.75.
void TestForm1::definitionLooks_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<float>("points");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("halign");
    QTest::addRow("Label3") << "Label3"
                            << "Label3"
                            << "Comic Sans MS" << 11.25f << 400 << QColor("#422404")
                            << int(Qt::AlignLeft);
    QTest::addRow("Label5") << "Label5"
                            << "Record: 0"
                            << "Comic Sans MS" << 24.f << 700 << QColor("#C04000")
                            << int(Qt::AlignHCenter);
    QTest::addRow("Label2") << "Label2"
                            << "Punti: 0"
                            << "Comic Sans MS" << 24.f << 700 << QColor("#285693")
                            << int(Qt::AlignHCenter);
    QTest::addRow("Label1_1") << "Label1_1"
                              << "Risposta"
                              << "Comic Sans MS" << 15.75f << 400 << QColor("#FF0000")
                              << int(Qt::AlignHCenter);
    QTest::addRow("lblTitolo") << "lblTitolo"
                               << "Domanda 1"
                               << "Arial Black" << 24.f << 900 << QColor("#C00000")
                               << int(Qt::AlignHCenter);
    QTest::addRow("lblDomanda") << "lblDomanda"
                                << "Domanda"
                                << "Comic Sans MS" << 24.f << 400 << QColor("#FF0000")
                                << int(Qt::AlignHCenter);
}

// This checks the caption's default text, font, colour and alignment before Form_Load has run.
void TestForm1::definitionLooks() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(float, points);
    QFETCH(int, weight);
    QFETCH(QColor, color);
    QFETCH(int, halign);
    Harness h(false);
    auto* l = h.form->findChild<CaptionLabel*>(name);
    QVERIFY(l);
    QCOMPARE(l->Caption(), caption);
    QCOMPARE(l->font().family(), family);
    // FontSize is the label's own float size, which keeps the fraction exactly as designed.
    QCOMPARE(l->FontSize(), points);
    QCOMPARE(l->font().weight(), weight);
    QCOMPARE(l->font().italic(), false);
    QCOMPARE(l->font().underline(), false);
    QCOMPARE(l->palette().color(QPalette::WindowText), color);
    // Only the horizontal bits of the alignment are compared. The vertical alignment is free to be
    // anything.
    QCOMPARE(int(l->alignment() & Qt::AlignHorizontal_Mask), halign);
}

// Front to back as built; the panel is a child window above everything.
void TestForm1::stackingOrder() {
    // QObject::children lists the client's children from back to front, so walking it in reverse
    // gives front to back. qobject_cast drops any child that is not a widget.
    Harness h(false);
    const QStringList frontToBack = {
        "Picture1", "Image6",      "Image5",   "Image4",      "Image3",    "Label5",
        "Image1",   "Label2",      "PicOff",   "PicOn",       "Label1_2",  "Pulsante1_2",
        "Label1_1", "Pulsante1_1", "Label1_0", "Pulsante1_0", "lblTitolo", "lblDomanda",
        "Image2",   "Shape1",      "Shape2"};
    QStringList actual;
    const QObjectList children = h.c.client->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (qobject_cast<QWidget*>(*it)) actual << (*it)->objectName();
    QCOMPARE(actual, frontToBack);
    const QObjectList inPanel = h.c.Picture1->children();
    // A later child is stacked above an earlier one. So the hotspot Label4 lies above the
    // explanation text Label3 inside the panel.
    QCOMPARE(inPanel.indexOf(h.c.Label4) > inPanel.indexOf(h.c.Label3), true);
    QCOMPARE(h.c.Label4->toolTip(), QString(" Prosegui "));
    QCOMPARE(h.form->windowTitle(), QString("Stellaro"));
    QVERIFY(!h.form->windowIcon().isNull());
    // The window icon must offer a 256 by 256 image, not merely some image.
    QVERIFY(h.form->windowIcon().availableSizes().contains(QSize(256, 256)));
}

// Natural-size images take the picture's pixel size times 15.
void TestForm1::picturesAtTheirSizes() {
    // Loading is needed because the pictures are only set by then. For example, Image1's picture
    // is 318 by 328 pixels, and 318 × 15 = 4770 and 328 × 15 = 4920. The buttons' 6405 by 1845
    // equals the 427 by 123 pixel PicOff picture times 15.
    Harness h(true);
    QCOMPARE(twips(h.c.Image1).size(), QSizeF(4770, 4920));
    QCOMPARE(twips(h.c.Image6).size(), QSizeF(1230, 1185));
    QCOMPARE(twips(h.c.Image5).size(), QSizeF(1200, 1515));
    for (PictureImage* b : h.c.Pulsante1) QCOMPARE(twips(b).size(), QSizeF(6405, 1845));
    QCOMPARE(h.c.Image3->Picture().size(), QSize(620, 432));
    QCOMPARE(h.c.Image4->Picture().size(), QSize(620, 432));
    QCOMPARE(h.c.PicOff->Picture().size(), QSize(427, 123));
    QCOMPARE(h.c.PicOn->Picture().size(), QSize(427, 123));
    QCOMPARE(h.c.Image1->Picture().size(), QSize(318, 328));
}

// The menu bar is flattened into lines of objectName=text. Items are indented by two spaces, and a
// separator is written as "-" instead of its text.
void TestForm1::menuTree() {
    Harness h(false);
    QStringList tree;
    for (QAction* top : h.form->menuBar()->actions()) {
        tree << top->menu()->objectName() + "=" + top->text();
        for (QAction* a : top->menu()->actions())
            tree << "  " + a->objectName() + "=" + (a->isSeparator() ? QString("-") : a->text());
    }
    const QStringList expected = {
        "mnuFile=&File",
        "  mnuEsci=&Esci",
        "mnuCollabora=&Collabora",
        "  mnuInviaDomanda=&Inviaci una domanda da inserire nel gioco...",
        "mnuDonazione=&Donazione",
        "  mnuFaiDonazione=&Fai una donazione per lo sviluppo del programma...",
        "mnuHelp=&?",
        "  mnuAggiornamenti=&Controlla se ci  sono aggiornamenti...",
        "  r0=-",
        "  mnuInformazioni=&Informazioni sul programma"};
    // The captions must match character for character, including the ampersands that mark access
    // keys.
    QCOMPARE(tree, expected);
    // No item may have a keyboard shortcut. Every item must be enabled, visible and not checkable.
    for (QAction* top : h.form->menuBar()->actions())
        for (QAction* a : top->menu()->actions()) {
            QVERIFY(a->shortcut().isEmpty());
            QVERIFY(a->isEnabled() && a->isVisible() && !a->isCheckable());
        }
}

void TestForm1::loadGivesDarkButtonsAndHidesExtras() {
    Harness h(true);
    for (PictureImage* b : h.c.Pulsante1) {
        // An equal cacheKey means each button holds PicOff's own pixmap data, not just the same
        // pixels. An empty Tag means no button is lit.
        QCOMPARE(b->Picture().cacheKey(), h.c.PicOff->Picture().cacheKey());
        QCOMPARE(b->Tag, QString());
    }
    // Visibility is judged relative to the client area, so the test holds even though the form is
    // never shown.
    for (QWidget* w : {static_cast<QWidget*>(h.c.Picture1), static_cast<QWidget*>(h.c.Image5),
                       static_cast<QWidget*>(h.c.Image6), static_cast<QWidget*>(h.c.Label5),
                       static_cast<QWidget*>(h.c.Image3), static_cast<QWidget*>(h.c.Image4),
                       static_cast<QWidget*>(h.c.PicOn), static_cast<QWidget*>(h.c.PicOff)})
        QVERIFY2(!w->isVisibleTo(h.c.client), qPrintable(w->objectName()));
    QCOMPARE(h.c.lblTitolo->Caption(), QString("Domanda 1"));
    QCOMPARE(h.c.lblDomanda->Caption(), QString("uno domanda 1"));
    QVERIFY(h.sound.played.isEmpty());  // clearing the highlights makes no sound
}

void TestForm1::panelCoversAnswersAndHotspotCoversArrow() {
    Harness h(true);
    // The form is shown and exposed so that its geometries are final before they are compared.
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    const QRect panel = h.c.Picture1->geometry();
    for (int i = 0; i < 3; ++i) {
        // Picture1 and the answer controls are siblings in the client area, so their rectangles
        // share one coordinate system.
        QVERIFY(panel.contains(h.c.Pulsante1[i]->geometry()));
        QVERIFY(panel.contains(h.c.Label1[i]->geometry()));
    }
    // This is the hotspot's design rectangle converted to pixels, relative to the panel.
    QCOMPARE(h.c.Label4->geometry(), QRect(558, 372, 61, 57));
    // With the panel open a click where an answer was reaches the panel, not the answer.
    fixtures::click(h.c.Label1[0]);
    const int before = h.c.Picture1->isVisible();
    QVERIFY(before);
    // childAt returns the topmost widget at that point. With the panel open, that widget must not
    // be one of the answer labels.
    const QPoint centre = h.c.Label1[1]->mapTo(h.c.client, h.c.Label1[1]->rect().center());
    QCOMPARE(h.c.client->childAt(centre)->objectName().startsWith("Label1"), false);
}

// The first row lies one twip below the minimum on each side and must clamp up. The "tiny" row
// must clamp all the way to 15500 by 11150.
void TestForm1::layoutMinimumSize_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("expectedWidth");
    QTest::addColumn<float>("expectedHeight");
    QTest::addRow("both below") << 15499.f << 11149.f << 15500.f << 11150.f;
    QTest::addRow("exactly the minimum") << 15500.f << 11150.f << 15500.f << 11150.f;
    QTest::addRow("larger") << 18000.f << 12000.f << 18000.f << 12000.f;
    QTest::addRow("tiny") << 3000.f << 2000.f << 15500.f << 11150.f;
}

// The window is never smaller than 15500 x 11150 twips, frame and menu included.
void TestForm1::layoutMinimumSize() {
    QFETCH(float, width);
    QFETCH(float, height);
    QFETCH(float, expectedWidth);
    QFETCH(float, expectedHeight);
    // setOuterWidth and setOuterHeight take twips. processEvents lets the resize and any clamping
    // take effect before the size is read back.
    Harness h(true);
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    h.form->setOuterWidth(width);
    h.form->setOuterHeight(height);
    QCoreApplication::processEvents();
    QCOMPARE(h.form->outerWidth(), expectedWidth);
    QCOMPARE(h.form->outerHeight(), expectedHeight);
}

// Where the system keeps windows within a screen smaller than the window's least size,
// the window settles at the largest size it may have: asking for more at every resize
// went on without end. Run with a scale factor that makes the screen too small.
void TestForm1::layoutOnAScreenSmallerThanTheWindow() {
    Harness h(true);
    const QSize largest = largestWindowSize(h.form.get());
    // The least size in pixels is 15500/15 ≈ 1033.3 by 11150/15 ≈ 743.3, which rounds up to 1034
    // by 744. Only a screen at least that large on both sides, with room to spare, skips the test.
    if (largest.width() > 1034 && largest.height() > 744)
        QSKIP("the system lets the window be as large as it asks");
    int resizes = 0;
    // Counts every resize event the form receives. It returns false, so the events still reach the
    // form.
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) ++*n;
            return false;
        }
    } counter(&resizes);
    h.form->installEventFilter(&counter);
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    // After one second the count is sampled. If it is unchanged a second later, the window has
    // stopped asking to be resized.
    QTest::qWait(1000);
    const int settled = resizes;
    QTest::qWait(1000);
    QCOMPARE(resizes, settled);
    // The frame size reported by the system, in pixels, must fit inside the largest size the
    // window may have.
    const QSize outer = systemFrameSize(h.form.get());
    QVERIFY2(outer.width() <= largest.width() && outer.height() <= largest.height(),
             qPrintable(QString("%1x%2").arg(outer.width()).arg(outer.height())));
    // The layout follows the size the window has.
    QCOMPARE(h.form->outerWidth(), pixelsToTwips(outer.width()));
    const float w2 = h.c.Image2->Width();
    // The column is still centred by the same formula as at full size, using the width the window
    // actually got.
    QCOMPARE(h.c.Image2->Left(), (h.form->outerWidth() - w2 + h.c.Image1->Width()) / 2);
}

void TestForm1::layoutColumnAndStaircase() {
    // Widths are set once the window is exposed, so the system has already placed it.
    Harness h(true);
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    h.form->setOuterWidth(15500);
    QCoreApplication::processEvents();
    const Form1Controls& c = h.c;
    // (15500 - 8145 + 4770) / 2
    QCOMPARE(c.Image2->Left(), 6062.5f);
    QCOMPARE(c.Shape1->Left(), 6062.5f);
    QCOMPARE(c.Shape1->Width(), 8145.f);
    QCOMPARE(c.Shape2->Left(), 6062.5f);
    QCOMPARE(c.Shape2->Width(), 8145.f);
    QCOMPARE(c.Picture1->Left(), 6062.5f);
    QCOMPARE(c.Picture1->Width(), 9300.f);
    // The question text sits 450 twips inside the column, at 6062.5 + 450, and is 900 twips
    // narrower than it: 8145 − 900 = 7245. Picture1 keeps its designed width of 9300.
    QCOMPARE(c.lblDomanda->Left(), 6512.5f);
    QCOMPARE(c.lblDomanda->Width(), 7245.f);
    // floor((8145 - 6405) / 2) = 870, plus 300 per row; texts 540 inside.
    for (int i = 0; i < 3; ++i) {
        // This gives buttons at 6932.5, 7232.5 and 7532.5, and answer texts 540 twips to the right
        // of each, starting at 7472.5.
        QCOMPARE(c.Pulsante1[i]->Left(), 6062.5f + 870 + 300 * i);
        QCOMPARE(c.Label1[i]->Left(), c.Pulsante1[i]->Left() + 540);
    }
    // Tops and heights never change.
    QCOMPARE(c.Pulsante1[2]->Top(), 7860.f);
    // These tops and heights are the designed values.
    QCOMPARE(c.Shape2->Height(), 2625.f);
}

// Every left edge comes from half the window width, so widening by 3000 twips must move each
// control by 1500. The panel keeps its width and still contains the last button, so it moves along
// with the column.
void TestForm1::layoutWideningMovesByHalf() {
    Harness h(true);
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    h.form->setOuterWidth(15500);
    QCoreApplication::processEvents();
    const Form1Controls& c = h.c;
    const float before[] = {c.Image2->Left(), c.Picture1->Left(), c.lblDomanda->Left(),
                            c.Pulsante1[1]->Left(), c.Label1[2]->Left()};
    h.form->setOuterWidth(15500 + 3000);
    QCoreApplication::processEvents();
    const float after[] = {c.Image2->Left(), c.Picture1->Left(), c.lblDomanda->Left(),
                           c.Pulsante1[1]->Left(), c.Label1[2]->Left()};
    for (int i = 0; i < 5; ++i) QCOMPARE(after[i] - before[i], 1500.f);
    QCOMPARE(c.Picture1->Width(), 9300.f);
    QVERIFY(c.Picture1->geometry().contains(c.Pulsante1[2]->geometry()));
}

void TestForm1::layoutButtonWiderThanColumnRoundsDown() {
    Harness h(true);
    Form1& f = *h.form;
    const Form1Controls& c = h.c;
    // A picture one twip-pixel wider than the column: (8145 - 8160) / 2 = -7.5 -> -8.
    QPixmap wide(544, 123);
    wide.fill(Qt::yellow);
    c.Pulsante1[0]->setPicture(wide);
    // layOut applies the layout directly, without showing the window or resizing it.
    fixtures::layOut(f);
    QCOMPARE(c.Pulsante1[0]->Left(), std::floor(-7.5f) + c.Image2->Left());
}

// Changing the window state never ends the program and the column always follows the width.
void TestForm1::layoutThroughMaximizeMinimizeRestore() {
    Harness h(true);
    Form1& f = *h.form;
    const Form1Controls& c = h.c;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The lambda checks both the column formula and the button formula against whatever width the
    // window has at that moment.
    auto centred = [&f, &c] {
        QCOMPARE(c.Image2->Left(), (f.outerWidth() - c.Image2->Width() + c.Image1->Width()) / 2);
        QCOMPARE(c.Pulsante1[0]->Left(),
                 std::floor((c.Image2->Width() - c.Pulsante1[0]->Width()) / 2) + c.Image2->Left());
    };
    f.showMaximized();
    // QTRY_VERIFY waits, because the window system completes a maximize asynchronously.
    QTRY_VERIFY(f.isMaximized());
    QCoreApplication::processEvents();
    centred();
    f.showMinimized();
    QCoreApplication::processEvents();
    f.showNormal();
    QCoreApplication::processEvents();
    centred();
    // After restoring, the window still respects its least size in both directions.
    QVERIFY(f.outerWidth() >= 15500 && f.outerHeight() >= 11150);
    // exits counts requests to end the program, and no change of window state may cause one.
    QCOMPARE(h.exits, 0);
}

void TestForm1::hover_data() {
    // A sequence of pointer moves: a<k> answer text, b<k> answer button, q question text,
    // f bare window, t explanation text, p panel surface.
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("lit");     // tag texts of the three buttons
    QTest::addColumn<QString>("sounds");  // sounds played
    // Moving between an answer's text and its button counts as staying on one answer, so Click1
    // plays only once.
    QTest::addRow("moving inside one answer clicks once") << "a0 b0 a0 b0"
                                                          << "1,,"
                                                          << "Click1";
    QTest::addRow("answer 0 straight to answer 1") << "a0 a1"
                                                   << ",1,"
                                                   << "Click1 Click1";
    // Crossing the bare window clears the light. Coming back to the same answer therefore lights
    // it again with a second click.
    QTest::addRow("back after the background clicks again") << "a2 f a2"
                                                            << ",,1"
                                                            << "Click1 Click1";
    QTest::addRow("question text keeps the answer lit") << "b1 q"
                                                        << ",1,"
                                                        << "Click1";
    QTest::addRow("explanation text clears") << "a1 t"
                                             << ",,"
                                             << "Click1";
    QTest::addRow("panel surface clears") << "a0 p"
                                          << ",,"
                                          << "Click1";
    QTest::addRow("button then its text is one visit") << "b2 a2"
                                                       << ",,1"
                                                       << "Click1";
}

// Each token is replayed as one move, and then the lit flags, the buttons' pictures and the played
// sounds are checked against the row.
void TestForm1::hover() {
    QFETCH(QString, moves);
    QFETCH(QString, lit);
    QFETCH(QString, sounds);
    Harness h(true);
    Form1& f = *h.form;
    const Form1Controls& c = h.c;
    // Only the question-text move is sent as a real pointer event, which needs an exposed window.
    // The other moves call onMouseMove directly.
    if (moves.contains('q')) {
        // The question text is crossed by a real pointer move, routed by the window.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    for (const QString& m : moves.split(' ')) {
        // k is the digit after the letter. For f, t, p and q the rest of the token is empty, so k
        // is 0 and is not used.
        const int k = m.mid(1).toInt();
        switch (m[0].toLatin1()) {
            case 'a':
                c.Label1[k]->onMouseMove();
                break;
            case 'b':
                c.Pulsante1[k]->onMouseMove();
                break;
            case 'f':
                c.client->onMouseMove();
                break;
            case 't':
                c.Label3->onMouseMove();
                break;
            case 'p':
                c.Picture1->onMouseMove();
                break;
            case 'q':
                QTest::mouseMove(f.windowHandle(),
                                 c.lblDomanda->mapTo(&f, c.lblDomanda->rect().center()));
                QCoreApplication::processEvents();
                break;
        }
    }
    QCOMPARE(QStringList({c.Pulsante1[0]->Tag, c.Pulsante1[1]->Tag, c.Pulsante1[2]->Tag}).join(','),
             lit);
    // A lit button must show PicOn's pixels and an unlit one PicOff's.
    for (int i = 0; i < 3; ++i)
        QVERIFY(samePicture(c.Pulsante1[i]->Picture(),
                            (c.Pulsante1[i]->Tag == "1" ? c.PicOn : c.PicOff)->Picture()));
    QStringList names;
    // completeBaseName turns a played path ending in "Click1.wav" into "Click1", to match the
    // row's list.
    for (const QString& p : h.sound.played) names << QFileInfo(p).completeBaseName();
    QCOMPARE(names.join(' '), sounds);
    // Each sound must be read from the fake program folder under the same file name.
    for (const QString& p : h.sound.played) QCOMPARE(p, h.folder.file(QFileInfo(p).fileName()));
}

// Answering first opens the panel. The sounds of that answer are then cleared, so only hotspot
// clicks are counted.
void TestForm1::hotspotLightsPanelAndClears() {
    Harness h(true);
    const Form1Controls& c = h.c;
    fixtures::click(c.Label1[0]);
    h.sound.played.clear();
    c.Label4->onMouseMove();
    // A second move over the already-lit hotspot adds no sound.
    c.Label4->onMouseMove();
    QCOMPARE(c.Label4->Tag, QString("1"));
    QVERIFY(samePicture(c.Picture1->Picture(), c.Image4->Picture()));
    QCOMPARE(h.sound.played.size(), 1);
    QVERIFY(h.sound.played[0].endsWith("/Files/Click2.wav"));
    // Moving onto the explanation text clears the hotspot's flag and puts back the plain panel
    // picture, so the next crossing of the hotspot clicks again.
    c.Label3->onMouseMove();
    QCOMPARE(c.Label4->Tag, QString());
    QVERIFY(samePicture(c.Picture1->Picture(), c.Image3->Picture()));
    c.Label4->onMouseMove();
    QCOMPARE(h.sound.played.size(), 2);
}

// Hiding the panel through the next question leaves the hotspot's flag set. When the panel is
// shown again, the flag suppresses the light and the click until a move over the panel surface
// clears it.
void TestForm1::hotspotFlagSurvivesHiddenPanel() {
    Harness h(true);
    const Form1Controls& c = h.c;
    fixtures::click(c.Label1[0]);
    c.Label4->onMouseMove();
    fixtures::click(c.Label4);  // next question hides the panel
    QVERIFY(!c.Picture1->isVisibleTo(c.client));
    QCOMPARE(c.Label4->Tag, QString("1"));
    fixtures::click(c.Label1[0]);  // shown again with the plain picture, flag still set
    QVERIFY(samePicture(c.Picture1->Picture(), c.Image3->Picture()));
    const int before = h.sound.played.size();
    c.Label4->onMouseMove();
    QCOMPARE(h.sound.played.size(), before);  // no light, no click until it is crossed again
    c.Picture1->onMouseMove();
    c.Label4->onMouseMove();
    QCOMPARE(h.sound.played.size(), before + 1);
}

// The explanation panel's picture is decoded only while the panel is on show: the memory
// in use grows by the picture when an answer shows the panel, and gives it back when the
// next question hides it or when the window is hidden (as the information window does).
void TestForm1::panelPictureDecodedOnlyOnShow() {
#ifdef __GLIBC__
    // This sums the bytes handed out in ordinary heap blocks (uordblks) and in memory-mapped
    // blocks (hblkhd), as glibc's mallinfo2 reports them.
    const auto inUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<qint64>(m.uordblks + m.hblkhd);
    };
    // A replacement allocator can report zero for both, which makes the figures meaningless.
    if (inUse() == 0) QSKIP("the allocator does not tell what it has in use (a sanitizer's)");
    Harness h(true);
    Form1& f = *h.form;
    const Form1Controls& c = h.c;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const qreal ratio = f.devicePixelRatioF();
    // The size of the panel picture as decoded 32-bit pixels. At ratio 1 this is 620 × 432 × 4 =
    // 1,071,360 bytes, about 1046 KiB, and it grows with the square of the device pixel ratio.
    const qint64 picture = static_cast<qint64>(620 * 432 * 4 * ratio * ratio);
    // Once round first, for the fonts and the window's own buffers.
    fixtures::click(c.Label1[0]);
    QTest::qWait(50);
    fixtures::click(c.Label4);
    QTest::qWait(50);

    // The measurements go in this order: panel shown, window hidden, window shown again, then
    // panel hidden by the next question.
    const qint64 before = inUse();
    fixtures::click(c.Label1[0]);
    QTest::qWait(50);
    const qint64 shown = inUse();
    QVERIFY(samePicture(c.Picture1->Picture(), c.Image3->Picture()));
    f.hide();
    const qint64 windowHidden = inUse();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const qint64 shownAgain = inUse();
    fixtures::click(c.Label4);
    QTest::qWait(50);
    const qint64 after = inUse();
    const auto report = [&] {
        return qPrintable(QString("in use (KiB) before %1, panel shown %2, window hidden %3, shown "
                                  "again %4, panel hidden %5; the picture %6")
                              .arg(before / 1024)
                              .arg(shown / 1024)
                              .arg(windowHidden / 1024)
                              .arg(shownAgain / 1024)
                              .arg(after / 1024)
                              .arg(picture / 1024));
    };
    // Each rise must be at least nine tenths of the picture, which is 964,224 bytes at ratio 1.
    // What is left after the panel hides must be under a quarter of it, 267,840 bytes.
    QVERIFY2(shown - before >= picture * 9 / 10, report());
    QVERIFY2(shown - windowHidden >= picture * 9 / 10, report());
    QVERIFY2(shownAgain - windowHidden >= picture * 9 / 10, report());
    QVERIFY2(after - before < picture / 4, report());
#else
    // mallinfo2 exists only in glibc, so other C libraries skip the test.
    QSKIP("reads the C library's allocator");
#endif
}

// Real pointer moves: Qt passes a move the question text does not handle to the window
// behind it unless the control takes it; the lit answer must stay lit.
void TestForm1::moveOverQuestionTextKeepsAnswerLit() {
    Harness h(true);
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    const Form1Controls& c = h.c;
    // QTRY_COMPARE waits, because real pointer events arrive through the event loop.
    QTest::mouseMove(c.Label1[1], c.Label1[1]->rect().center());
    QTRY_COMPARE(c.Pulsante1[1]->Tag, QString("1"));
    // None of these passive controls may put out the lit answer when the pointer crosses them.
    for (QWidget* w : {static_cast<QWidget*>(c.lblDomanda), static_cast<QWidget*>(c.lblTitolo),
                       static_cast<QWidget*>(c.Label2), static_cast<QWidget*>(c.Image1)}) {
        QTest::mouseMove(w, w->rect().center());
        QCoreApplication::processEvents();
        QCOMPARE(c.Pulsante1[1]->Tag, QString("1"));
    }
    // A point just inside the client area's bottom-left corner is taken as bare background, and a
    // move there must clear the light.
    QTest::mouseMove(c.client, QPoint(5, c.client->height() - 5));
    QTRY_COMPARE(c.Pulsante1[1]->Tag, QString());
}

// The shapes are only drawn: a real pointer move over them is a move over the window
// background, which puts the lit answer out.
void TestForm1::moveOverTheShapesIsAMoveOverTheWindow() {
    Harness h(true);
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    const Form1Controls& c = h.c;
    for (RoundedShape* shape : {c.Shape1, c.Shape2}) {
        // A point of the shape that no other control covers.
        QPoint spot(-1, -1);
        // The shape's rectangle is shrunk by 8 pixels on each side, and the grid is scanned in 4
        // pixel steps until the first spot is found.
        const QRect area = shape->geometry().adjusted(8, 8, -8, -8);
        for (int y = area.top(); y < area.bottom() && spot.x() < 0; y += 4) {
            for (int x = area.left(); x < area.right() && spot.x() < 0; x += 4) {
                bool covered = false;
                // Only visible direct children of the client area other than the two shapes count
                // as covering a point.
                for (QWidget* other :
                     c.client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    if (other != c.Shape1 && other != c.Shape2 && other->isVisible() &&
                        other->geometry().contains(x, y))
                        covered = true;
                if (!covered) spot = QPoint(x, y);
            }
        }
        // The test fails if every sampled point of the shape is covered by another control.
        QVERIFY2(spot.x() >= 0, qPrintable(shape->objectName()));
        QTest::mouseMove(c.Label1[0], c.Label1[0]->rect().center());
        QTRY_COMPARE(c.Pulsante1[0]->Tag, QString("1"));
        QTest::mouseMove(c.client, spot);
        QTRY_COMPARE(c.Pulsante1[0]->Tag, QString());
    }
}

// A word longer than its line is broken inside, so every character shows: the ink of
// the label reaches below its first line.
void TestForm1::longWordsBreakInsideTheWord() {
    Harness h(true);
    h.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.form.get()));
    CaptionLabel* label = h.c.Label1[0];
    // 15.75 points is the answer text's designed size. Sixty W's with no space form a single word
    // far wider than the label.
    label->setFontSize(15.75f);
    label->setCaption(QString(60, 'W'));
    const QFontMetrics fm(label->font());
    const QImage shot = label->grab().toImage();
    int lastInkRow = -1, rightmostInk = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRed(shot.pixel(x, y)) > 128 && qGreen(shot.pixel(x, y)) < 100) {
                lastInkRow = std::max(lastInkRow, y);
                rightmostInk = std::max(rightmostInk, x);
            }
    // Ink lower than one and a half line spacings shows that at least a second line was drawn.
    QVERIFY2(lastInkRow > fm.lineSpacing() * 1.5, qPrintable(QString::number(lastInkRow)));
    // Broken inside the word, no line runs into the label's right edge and is cut there.
    QVERIFY2(rightmostInk >= 0 && rightmostInk < shot.width() - 1,
             qPrintable(QString("%1 of %2").arg(rightmostInk).arg(shot.width())));
    // The label must also ask for at least three lines of height at its current width.
    QVERIFY(label->heightForWidth(label->width()) >= 3 * fm.lineSpacing());
}

// Without Indica.ico in the folder, the answers keep the arrow cursor. Once the shipped icon is
// copied in, a second Form_Load on the same form gives bitmap cursors to the answers and the
// hotspot.
void TestForm1::missingPointerIconKeepsDefault() {
    Harness h(false);
    h.form->Form_Load();
    QCOMPARE(h.c.Label1[0]->cursor().shape(), Qt::ArrowCursor);
    h.folder.copyShipped({"Indica.ico"});
    h.form->Form_Load();
    for (QWidget* w : {static_cast<QWidget*>(h.c.Label1[0]), static_cast<QWidget*>(h.c.Label1[2]),
                       static_cast<QWidget*>(h.c.Label4)})
        QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
}

// Each command opens one page. Removing the path from the home page leaves its scheme and host as
// the base for the three expected page addresses.
void TestForm1::webCommandsOpenTheirPages() {
    Harness h(true);
    h.c.mnuInviaDomanda->trigger();
    h.c.mnuFaiDonazione->trigger();
    h.c.mnuAggiornamenti->trigger();
    QCOMPARE(h.web.opened.size(), 3);
    const QString host = makerHomePage().toString(QUrl::RemovePath);
    QCOMPARE(h.web.opened[0], QUrl(host + "/invia-nuova-domanda.html"));
    QCOMPARE(h.web.opened[1], QUrl(host + "/donazioni--donation.html"));
    QCOMPARE(h.web.opened[2], QUrl(host + "/stellaro.html"));
    QVERIFY(makerHomePage().host().endsWith(".example"));  // the default build points nowhere real
    // Opening pages must not end the program.
    QCOMPARE(h.exits, 0);
}

// Exit ends at once, with exits counting one when trigger returns. Exit after a single answer
// leaves Record.dat exactly as it was.
void TestForm1::exitEndsAtOnce() {
    Harness h(true);
    const QByteArray record = h.folder.read("Record.dat");
    fixtures::click(h.c.Label1[0]);
    h.c.mnuEsci->trigger();
    QCOMPARE(h.exits, 1);
    QCOMPARE(h.folder.read("Record.dat"), record);
}

// QTEST_MAIN creates the application object that widgets need and runs every slot of TestForm1.
QTEST_MAIN(TestForm1)
#include "test_form1.moc"
