/*
 * Checks the form scaling helpers. twipsToPx turns twips into pixels, and ScaleForm resizes a
 * window's controls and fonts by a factor given directly or read from the settings. ScaleForm acts
 * once per window: a later call leaves the window as the first one did, and even at scale 1 or 0
 * the title gains a leading space and the focus policies are set. CenterForm centres a window on
 * the screen and takes buttons, check boxes and scroll bars out of the tab order, and PlaceBeside
 * puts one window next to another within the screen.
 */
#include "framework/OperatingSettings.h"
#include "framework/screens/FormScaling.h"
#include "print/ReportFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A small designed window: a text box, a combo box, a label and a button on the form, a
// text box inside a group box, and a line.
struct DesignedWindow
{
    // Every control is placed in twips, and the text boxes, combo and label get an 11.25-point
    // font, so scaled sizes can be checked against exact twip values.
    DesignedWindow()
    {
        window.setWindowTitle(u"得意先登録"_qs);
        placeTwips(&window, 0, 0, 9000, 6000);
        box = new QLineEdit(&window);
        placeTwips(box, 1200, 600, 3495, 330);
        QFont f = box->font();
        f.setPointSizeF(11.25);
        box->setFont(f);
        combo = new QComboBox(&window);
        placeTwips(combo, 1200, 1200, 3000, 360);
        combo->setFont(f);
        label = new QLabel(u"名称"_qs, &window);
        placeTwips(label, 120, 600, 900, 330);
        label->setFont(f);
        button = new QPushButton(u"保存(F10)"_qs, &window);
        placeTwips(button, 6000, 5000, 1200, 450);
        group = new QGroupBox(&window);
        placeTwips(group, 600, 2400, 6000, 2000);
        inner = new QLineEdit(group);
        placeTwips(inner, 300, 300, 1500, 330);
        inner->setFont(f);
        line = new QFrame(&window);
        line->setFrameShape(QFrame::HLine);
        placeTwips(line, 0, 4800, 9000, 30);
        check = new QCheckBox(u"全件"_qs, &window);
        placeTwips(check, 6000, 600, 1200, 300);
        bar = new QScrollBar(Qt::Horizontal, &window);
        placeTwips(bar, 600, 5400, 3000, 255);
    }
    QWidget window;
    // The controls are children of window and are deleted with it.
    QLineEdit *box, *inner;
    QComboBox *combo;
    QLabel *label;
    QPushButton *button;
    QGroupBox *group;
    QFrame *line;
    QCheckBox *check;
    QScrollBar *bar;
};

TEST(FormScaling, twipsArePixelsAt96Dpi)
{
    // Twips become pixels at fifteen per pixel, rounded to the nearest: 3495 / 15 = 233, 4194 / 15
    // = 279.6 gives 280, and 396 / 15 = 26.4 gives 26.
    EXPECT_EQ(twipsToPx(15), 1);
    EXPECT_EQ(twipsToPx(3495), 233);
    EXPECT_EQ(twipsToPx(330), 22);
    EXPECT_EQ(twipsToPx(4194), 280);
    EXPECT_EQ(twipsToPx(396), 26);
}

TEST(FormScaling, scalesATextBoxAndItsFont)
{
    DesignedWindow d;
    ScaleForm(&d.window, 1.2);
    // 3495 x 330 twips at 11.25 points become 4194 x 396 twips at 13.5 points.
    EXPECT_EQ(d.box->geometry(), QRect(twipsToPx(1440), twipsToPx(720), twipsToPx(4194), twipsToPx(396)));
    EXPECT_DOUBLE_EQ(d.box->font().pointSizeF(), 13.5);
    EXPECT_DOUBLE_EQ(d.label->font().pointSizeF(), 13.5);
    // The window's 9000 × 6000 twips become 10800 × 7200, and the title gains a leading space.
    EXPECT_EQ(d.window.size(), QSize(twipsToPx(10800), twipsToPx(7200)));
    EXPECT_EQ(d.window.windowTitle(), u" 得意先登録"_qs);
}

TEST(FormScaling, comboBoxScalesItsFontInsteadOfItsHeight)
{
    DesignedWindow d;
    const int height = d.combo->height();
    ScaleForm(&d.window, 1.2);
    // The combo keeps its pixel height while its width goes from 3000 to 3600 twips and its font
    // to 13.5 points.
    EXPECT_EQ(d.combo->height(), height);
    EXPECT_EQ(d.combo->width(), twipsToPx(3600));
    EXPECT_DOUBLE_EQ(d.combo->font().pointSizeF(), 13.5);
}

TEST(FormScaling, controlsInsideAGroupBoxAndLinesScaleToo)
{
    DesignedWindow d;
    ScaleForm(&d.window, 1.2);
    EXPECT_EQ(d.group->geometry(), QRect(twipsToPx(720), twipsToPx(2880), twipsToPx(7200), twipsToPx(2400)));
    // The inner box is placed relative to the group box, so its 300 twips become 360 from the
    // group's corner; the line's 30-twip height becomes 36.
    EXPECT_EQ(d.inner->geometry(), QRect(twipsToPx(360), twipsToPx(360), twipsToPx(1800), twipsToPx(396)));
    EXPECT_EQ(d.line->geometry(), QRect(0, twipsToPx(5760), twipsToPx(10800), twipsToPx(36)));
}

TEST(FormScaling, secondCallDoesNothing)
{
    DesignedWindow d;
    // The second call must find the form already scaled; scaling again would make the box 1.44
    // times its designed size.
    ScaleForm(&d.window, 1.2);
    const QRect box = d.box->geometry();
    const QSize size = d.window.size();
    ScaleForm(&d.window, 1.2);
    EXPECT_EQ(d.box->geometry(), box);
    EXPECT_DOUBLE_EQ(d.box->font().pointSizeF(), 13.5);
    EXPECT_EQ(d.window.size(), size);
    EXPECT_EQ(d.window.windowTitle(), u" 得意先登録"_qs);
}

TEST(FormScaling, scaleOneOrZeroOnlyMarksAndCentres)
{
    // A scale of 1 or 0 leaves geometry and fonts as designed, but the title mark and the button's
    // click-only focus still appear.
    for (double scale : {1.0, 0.0}) {
        DesignedWindow d;
        ScaleForm(&d.window, scale);
        // 233 × 22 are the pixels for the designed 3495 × 330 twips.
        EXPECT_EQ(d.box->geometry(), QRect(twipsToPx(1200), twipsToPx(600), 233, 22)) << scale;
        EXPECT_DOUBLE_EQ(d.box->font().pointSizeF(), 11.25);
        EXPECT_EQ(d.window.windowTitle(), u" 得意先登録"_qs);
        EXPECT_EQ(d.button->focusPolicy(), Qt::ClickFocus);
    }
}

TEST(FormScaling, takesTheScaleFromTheSettings)
{
    DesignedWindow d;
    OperatingSettings settings;
    // The settings overload reads ScreenScale, so the box width becomes 3495 × 1.2 = 4194 twips.
    settings.ScreenScale = 1.2;
    ScaleForm(&d.window, settings);
    EXPECT_EQ(d.box->width(), twipsToPx(4194));
}

TEST(FormScaling, centreTakesButtonsCheckBoxesAndScrollBarsOutOfTheTabOrder)
{
    DesignedWindow d;
    // The text box keeps StrongFocus and the combo WheelFocus; only the button and check box
    // become click-only, and the scroll bar takes no focus at all.
    CenterForm(&d.window);
    EXPECT_EQ(d.button->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(d.check->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(d.bar->focusPolicy(), Qt::NoFocus); // a click on it leaves the keys with the field
    EXPECT_EQ(d.box->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(d.combo->focusPolicy(), Qt::WheelFocus);
    const QRect screen = d.window.screen()->availableGeometry();
    const QPoint middle = d.window.pos() + QPoint(d.window.width() / 2, d.window.height() / 2);
    // The window's middle must lie within two pixels of the available area's centre, which allows
    // for halving odd sizes.
    EXPECT_LE((middle - screen.center()).manhattanLength(), 2);
}

// Measured with the IPA fonts: a caption wider than its button or label gets a smaller font
// until it shows whole; one that fits keeps its font.
TEST(FormScaling, captionsAreNotCutOff)
{
    // The substitutes let the MS Gothic name below resolve to a font whose widths the checks rely
    // on.
    InstallReportFontSubstitutes();
    QWidget window;
    window.setWindowTitle(u"戸配設定"_qs);
    placeTwips(&window, 0, 0, 9000, 3000);
    QFont gothic(u"ＭＳ ゴシック"_qs);
    gothic.setPointSizeF(11.25);
    auto *narrow = new QPushButton(u"メニューに戻る(Esc)"_qs, &window);
    placeTwips(narrow, 120, 120, 1500, 450);
    narrow->setFont(gothic);
    auto *halfWidth = new QPushButton(u"ﾒﾆｭｰに戻る(Esc)"_qs, &window);
    placeTwips(halfWidth, 1740, 120, 1200, 450);
    halfWidth->setFont(gothic);
    auto *roomy = new QPushButton(u"保存(F10)"_qs, &window);
    placeTwips(roomy, 3000, 120, 1500, 450);
    roomy->setFont(gothic);
    auto *label = new QLabel(u"ﾌｧｯｸｽ番号"_qs, &window);
    placeTwips(label, 120, 900, 900, 300);
    label->setFont(gothic);
    // Scale 1 still runs the caption fitting, so any shrinking happens without resizing the
    // controls.
    ScaleForm(&window, 1.0);

    for (QPushButton *b : {narrow, halfWidth, roomy}) {
        QStyleOptionButton option;
        option.initFrom(b);
        // The room for a button's caption is its style's contents rectangle, not the whole button
        // width.
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), contents.width()) << b->text().toStdString();
    }
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    // The 保存(F10) caption fits its 1500-twip button, so its font stays as set.
    EXPECT_DOUBLE_EQ(roomy->font().pointSizeF(), 11.25);
}

TEST(FormScaling, aWindowBesideAnotherStaysOnTheScreen)
{
    QWidget anchor, beside;
    anchor.resize(400, 300);
    beside.resize(300, 200);
    const QRect area = anchor.screen()->availableGeometry();
    // The anchor is 400 pixels wide, so c.at.x() + 399 is its right edge; at the right edge the
    // beside window must go left, and low on the screen it stays right but must still fit inside
    // the area.
    const struct { const char *name; QPoint at; bool right; } cases[] = {
        {"room on the right", area.topLeft(), true},
        {"at the right edge", QPoint(area.right() - 399, area.top() + 50), false},
        {"low on the screen", QPoint(area.left(), area.bottom() - 150), true},
    };
    for (const auto &c : cases) {
        anchor.move(c.at);
        PlaceBeside(&beside, &anchor);
        const QRect placed(beside.pos(), beside.size());
        EXPECT_TRUE(area.contains(placed)) << c.name;
        // Going right means starting past the anchor's right edge; going left means ending before
        // its left edge.
        if (c.right)
            EXPECT_GT(placed.left(), c.at.x() + 399) << c.name;
        else
            EXPECT_LT(placed.right(), c.at.x()) << c.name;
    }
}

TEST(FormScaling, minimisedWindowIsRestored)
{
    DesignedWindow d;
    // ScaleForm must also take the window out of the minimised state.
    d.window.setWindowState(Qt::WindowMinimized);
    ScaleForm(&d.window, 1.0);
    EXPECT_FALSE(d.window.windowState() & Qt::WindowMinimized);
}

} // namespace
