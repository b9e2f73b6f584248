// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures on a high-density screen: at a device pixel ratio of 2 every picture on show is
// drawn pixel for pixel from its "@2x" art, not enlarged from the 1x art; at a ratio of 1
// from the 1x art. Run once per ratio (QT_SCALE_FACTOR 1 and 2).
//
// A picture is compared with its art where no other control covers it, by a sharpness
// distance: how far the fine detail (the Laplacian) of what was drawn is from the detail of
// the reference, relative to the reference's own. 0 is the art itself; an enlarged 1x
// picture has lost the detail finer than a 1x pixel and lands well above 0. The colour
// difference is checked as well.
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QtTest>
#include <cmath>

#include "gui/fonts.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/named.h"
#include "support/quizfixtures.h"
#include "ui/about/frmabout.h"
#include "ui/common/twipscontrols.h"
#include "ui/main/form1.h"

namespace {
// Drawn from the expected art: the distance stays below this. A picture painted pixel for
// pixel comes out at 0; the margin is for decoding and conversion differences.
constexpr double kSharp = 0.05;
// The 1x art enlarged to the @2x size lies at least this far from what was drawn, or the
// drawing is no sharper than an enlargement (or the @2x art adds no detail to tell by).
constexpr double kEnlarged = 3 * kSharp;
// And the colours of what was drawn match the art (root mean square, levels of 0-255).
constexpr double kColourLevels = 1.0;

enum class Scene {
    Question,          // question 1, the pointer over the second answer
    RightAnswer,       // the explanation panel and the right-answer marker
    WrongAnswerLit,    // the panel with its arrow lit and the wrong-answer marker
    InformationWindow  // opened from the menu, the credits at rest
};

using Pictures = QMap<QString, QString>;  // control name -> picture file of the 1x art

qreal ratioUnderTest() {
    bool ok = false;
    const double r = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? r : 1.0;
}

// The picture a control paints, or a null one for controls that are not pictures.
QPixmap pictureOf(QWidget* w) {
    if (auto* image = dynamic_cast<PictureImage*>(w)) return image->Picture();
    if (auto* box = dynamic_cast<PictureBox*>(w)) return box->Picture();
    return {};
}

// The control's name in its window.
QString controlName(QWidget* w) {
    if (auto* about = dynamic_cast<frmAbout*>(w->window())) {
        if (w == fixtures::named<PictureImage>(about, "imgTitle")) return "imgTitle";
        if (w == fixtures::named<PictureImage>(about, "Image1")) return "Image1";
    }
    return w->objectName();
}

// A control that leaves the pixels under it as they are.
bool drawsNothing(QWidget* w) {
    if (auto* label = dynamic_cast<CaptionLabel*>(w)) return label->Caption().trimmed().isEmpty();
    if (dynamic_cast<PictureImage*>(w)) return pictureOf(w).isNull();
    return false;
}

// Where w is on show in its window, in the window's logical coordinates: inside every
// ancestor, outside the controls in front of it and outside its own children.
QRegion uncovered(QWidget* w) {
    QWidget* window = w->window();
    const auto inWindow = [window](QWidget* c) {
        return QRect(c->mapTo(window, QPoint(0, 0)), c->size());
    };
    QRegion region(inWindow(w));
    const auto subtractVisible = [&](const QList<QWidget*>& controls) {
        for (QWidget* c : controls)
            if (c->isVisible() && !c->isWindow() && !drawsNothing(c)) region -= inWindow(c);
    };
    subtractVisible(w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    for (QWidget* c = w; c != window; c = c->parentWidget()) {
        QWidget* parent = c->parentWidget();
        if (parent != window) region &= inWindow(parent);
        // Later siblings lie in front.
        const QObjectList& siblings = parent->children();
        QList<QWidget*> front;
        for (qsizetype i = siblings.indexOf(c) + 1; i < siblings.size(); ++i)
            if (auto* s = qobject_cast<QWidget*>(siblings[i])) front.append(s);
        subtractVisible(front);
    }
    return region;
}

// Detail at (x, y), channel by channel: four times the pixel less its four neighbours.
std::array<int, 3> laplacian(const QImage& img, int x, int y) {
    const auto at = [&img](int px, int py) { return img.pixel(px, py); };
    const QRgb c = at(x, y), l = at(x - 1, y), r = at(x + 1, y), u = at(x, y - 1), d = at(x, y + 1);
    return {4 * qRed(c) - qRed(l) - qRed(r) - qRed(u) - qRed(d),
            4 * qGreen(c) - qGreen(l) - qGreen(r) - qGreen(u) - qGreen(d),
            4 * qBlue(c) - qBlue(l) - qBlue(r) - qBlue(u) - qBlue(d)};
}

struct Distance {
    double sharpness = 0;  // relative detail error, 0 = same detail
    double colour = 0;     // root mean square of the colour difference, levels
};

// Compares drawn with art where mask is set; both are the same size.
Distance distance(const QImage& drawn, const QImage& art, const QImage& mask) {
    double colourSum = 0, detailError = 0, detailArt = 0;
    qint64 pixels = 0;
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            if (!mask.pixelIndex(x, y)) continue;
            const QRgb a = drawn.pixel(x, y), b = art.pixel(x, y);
            colourSum += std::pow(qRed(a) - qRed(b), 2) + std::pow(qGreen(a) - qGreen(b), 2) +
                         std::pow(qBlue(a) - qBlue(b), 2);
            ++pixels;
            const bool inner = x > 0 && y > 0 && x + 1 < art.width() && y + 1 < art.height() &&
                               mask.pixelIndex(x - 1, y) && mask.pixelIndex(x + 1, y) &&
                               mask.pixelIndex(x, y - 1) && mask.pixelIndex(x, y + 1);
            if (!inner) continue;
            const auto da = laplacian(drawn, x, y), db = laplacian(art, x, y);
            for (int ch = 0; ch < 3; ++ch) {
                detailError += std::pow(da[ch] - db[ch], 2);
                detailArt += std::pow(db[ch], 2);
            }
        }
    }
    if (pixels == 0 || detailArt == 0) return {qInf(), qInf()};
    return {std::sqrt(detailError / detailArt), std::sqrt(colourSum / (3.0 * pixels))};
}

// The art pixel for pixel as the window shows it: over white, in 32-bit RGB.
QImage flatten(QImage art) {
    art.setDevicePixelRatio(1);  // an "@2x" file is read with a ratio of 2
    QImage out(art.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, art);
    return out;
}

QString hiDpiName(const QString& file) {
    const qsizetype dot = file.lastIndexOf('.');
    return file.left(dot) + "@2x" + file.mid(dot);
}

struct Game : TestServices {
    std::unique_ptr<Form1> form;
    Form1Controls c;  // its controls, found by their names

    Game() {
        folder.write("D1.dat", fixtures::questionSet("uno"));  // every right answer first
        folder.write("D2.dat", fixtures::questionSet("due"));
    }
    ~Game() { form.reset(); }  // and the information window, its child
    bool start() {
        form = std::make_unique<Form1>(services());
        c = fixtures::controlsOf(*form);
        form->Form_Load();
        form->show();
        return QTest::qWaitForWindowExposed(form.get());
    }
    QPoint inWindow(QWidget* w) const { return w->mapTo(form.get(), w->rect().center()); }
    void click(QWidget* w) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, inWindow(w));
    }
    void hover(QWidget* w) { QTest::mouseMove(form->windowHandle(), inWindow(w)); }
};
}  // namespace

Q_DECLARE_METATYPE(Scene)

class TestHiDpi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void picturesMatchTheirArt_data();
    void picturesMatchTheirArt();
};

void TestHiDpi::initTestCase() {
    installFontSubstitutes();
    const qreal ratio = ratioUnderTest();
    QVERIFY2(ratio == 1 || ratio == 2, "QT_SCALE_FACTOR must be 1 or 2");
    QCOMPARE(qApp->devicePixelRatio(), ratio);
    qInfo("device pixel ratio %g", qApp->devicePixelRatio());
}

void TestHiDpi::picturesMatchTheirArt_data() {
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<Pictures>("pictures");
    QTest::newRow("question") << Scene::Question
                              << Pictures{{"Image1", "portrait.jpg"},
                                          {"Pulsante1_0", "button_off.jpg"},
                                          {"Pulsante1_1", "button_on.jpg"},
                                          {"Pulsante1_2", "button_off.jpg"}};
    QTest::newRow("right answer") << Scene::RightAnswer
                                  << Pictures{{"Image1", "portrait.jpg"},
                                              {"Image6", "right.jpg"},
                                              {"Picture1", "panel.jpg"}};
    QTest::newRow("wrong answer, arrow lit")
        << Scene::WrongAnswerLit
        << Pictures{
               {"Image1", "portrait.jpg"}, {"Image5", "wrong.jpg"}, {"Picture1", "panel_lit.jpg"}};
    QTest::newRow("information window")
        << Scene::InformationWindow << Pictures{{"imgTitle", "sun.jpg"}, {"Image1", "logo.png"}};
}

void TestHiDpi::picturesMatchTheirArt() {
    QFETCH(Scene, scene);
    QFETCH(Pictures, pictures);
    const qreal ratio = ratioUnderTest();

    Game g;
    QVERIFY(g.start());
    Form1& f = *g.form;
    const Form1Controls& c = g.c;
    QWidget* window = &f;
    switch (scene) {
        case Scene::Question:
            g.hover(c.Pulsante1[1]);
            QCOMPARE(c.Pulsante1[1]->Tag, QString("1"));
            break;
        case Scene::RightAnswer:
            g.click(c.Label1[0]);
            QVERIFY(c.Picture1->isVisible() && c.Image6->isVisible());
            break;
        case Scene::WrongAnswerLit:
            g.click(c.Label1[1]);
            g.hover(c.Label4);
            QVERIFY(c.Picture1->isVisible() && c.Image5->isVisible());
            QCOMPARE(c.Label4->Tag, QString("1"));
            break;
        case Scene::InformationWindow: {
            c.mnuInformazioni->trigger();
            frmAbout* about = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* a = dynamic_cast<frmAbout*>(w); a && a->isVisible()) about = a;
            QVERIFY(about);
            QVERIFY(QTest::qWaitForWindowExposed(about));
            // The credits where they rest, the logo in full view; the grab below runs
            // before the scroll timer can move them again.
            fixtures::named<PictureBox>(about, "Picture2")
                ->setTop(fixtures::named<PictureBox>(about, "Picture1")->Height() -
                         fixtures::named<PictureBox>(about, "Picture2")->Height());
            window = about;
            break;
        }
    }

    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.devicePixelRatio(), ratio);
    QCOMPARE(shot.size(), window->size() * ratio);

    QStringList checked, faults;  // every picture is measured before the verdict
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QPixmap picture = pictureOf(w);
        if (!w->isVisible() || w->window() != window || picture.isNull()) continue;
        const QRegion logical = uncovered(w);
        if (logical.isEmpty()) continue;  // wholly covered: nothing of it on show
        const QString name = controlName(w);
        QVERIFY2(pictures.contains(name), qPrintable("unexpected picture on show: " + name));
        checked.append(name);

        // Everything at device pixels, relative to the control's top-left corner.
        const QPoint origin = w->mapTo(window, QPoint(0, 0));
        const QRect box(origin * ratio, w->size() * ratio);
        QImage mask(box.size(), QImage::Format_Indexed8);
        mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        mask.fill(0);
        for (QRect r : logical) {
            r.translate(-origin);
            for (int y = r.top() * ratio; y < (r.bottom() + 1) * ratio; ++y)
                for (int x = r.left() * ratio; x < (r.right() + 1) * ratio; ++x)
                    mask.setPixel(x, y, 1);
        }
        const QImage drawn = shot.copy(box);

        const QString file = pictures.value(name);
        const QImage art1x(":/pictures/" + file);
        const QImage art = ratio == 2 ? QImage(":/pictures/" + hiDpiName(file)) : art1x;
        QVERIFY2(!art.isNull(), qPrintable("missing art for " + file));
        QCOMPARE(art.size(), box.size());
        const Distance d = distance(drawn, flatten(art), mask);

        if (ratio == 1) {
            qInfo("%-12s %-15s drawn vs 1x art: sharpness %.3f, colour %.2f", qPrintable(name),
                  qPrintable(file), d.sharpness, d.colour);
        } else {
            // What a blurred drawing would look like: the 1x art enlarged, by repeating
            // pixels (an unfiltered paint) and by smoothing.
            const QImage nearest =
                flatten(art1x).scaled(box.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            const QImage smooth =
                flatten(art1x).scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Scored as if they had been drawn, against what was drawn: the measure must
            // put them well past the threshold on this very art.
            const Distance dn = distance(nearest, drawn, mask);
            const Distance ds = distance(smooth, drawn, mask);
            qInfo(
                "%-12s %-15s drawn vs @2x art: sharpness %.3f, colour %.2f; 1x art enlarged "
                "vs drawn: sharpness %.3f, colour %.2f (repeated), %.3f, %.2f (smoothed)",
                qPrintable(name), qPrintable(file), d.sharpness, d.colour, dn.sharpness, dn.colour,
                ds.sharpness, ds.colour);
            if (!(dn.sharpness > kEnlarged && ds.sharpness > kEnlarged))
                faults.append(QString("%1 is drawn no sharper than %2 enlarged: %3, %4")
                                  .arg(name, file)
                                  .arg(dn.sharpness)
                                  .arg(ds.sharpness));
        }
        if (!(d.sharpness < kSharp))
            faults.append(QString("%1 is not drawn sharp from %2: %3")
                              .arg(name, ratio == 2 ? hiDpiName(file) : file)
                              .arg(d.sharpness));
        if (!(d.colour < kColourLevels))
            faults.append(QString("%1 differs in colour from its art: %2").arg(name).arg(d.colour));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    checked.sort();
    QStringList expected = pictures.keys();
    expected.sort();
    QCOMPARE(checked, expected);
}

QTEST_MAIN(TestHiDpi)
#include "test_hidpi.moc"
