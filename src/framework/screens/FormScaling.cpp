/*
 * Places widgets in twips and scales windows. placeTwips records each control's rectangle in twips
 * as a property and sets its pixel geometry. ScaleForm works on a window once, marking it with a
 * leading space in the title. It scales rectangles, fonts and the window size, then shrinks
 * captions that do not fit and centres the window. CenterForm and PlaceBeside keep windows inside
 * the screen's available area, and CenterForm also sets how buttons, check boxes and scroll bars
 * take the focus.
 */
#include "framework/screens/FormScaling.h"

#include "framework/OperatingSettings.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Holds the twips rectangle. After scaling it is replaced by the scaled rectangle, so it keeps
// matching the geometry.
const char *const TwipsProperty = "twipsRect";

int scaled(int value, double scale)
{
    // Rounds to the nearest integer, with halves rounded away from zero: 330 × 1.25 = 412.5 gives
    // 413.
    return static_cast<int>(std::lround(value * scale));
}

// Widgets whose children are controls of the form in their own right.
bool isContainer(const QWidget *w)
{
    if (qobject_cast<const QGroupBox *>(w))
        return true;
    const char *name = w->metaObject()->className();
    // Compares exact class names, so subclasses of QWidget or QFrame (a QLabel, for one) are not
    // searched into.
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0;
}

// Every control of the window: its child widgets and, through plain containers, theirs.
void forEachControl(QWidget *parent, const std::function<void(QWidget *)> &visit)
{
    const auto children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // A window owned by this one is skipped, along with its controls.
        if (child->isWindow())
            continue; // a dialog owned by the window is a window of its own
        visit(child);
        if (isContainer(child))
            forEachControl(child, visit);
    }
}

bool placedByLayout(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    // Widgets managed by a layout keep the geometry their layout gives them; only their fonts are
    // scaled.
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget *>(w)) >= 0;
}

bool scalesFont(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QLabel *>(w)
        || qobject_cast<const QPushButton *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

void scaleFont(QWidget *w, double scale)
{
    QFont f = w->font();
    // Uses the point size when set, else the pixel size. With neither, the font is set back
    // unchanged.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * scale);
    else if (f.pixelSize() > 0)
        f.setPixelSize(scaled(f.pixelSize(), scale));
    w->setFont(f);
}

void scaleControl(QWidget *w, double scale)
{
    const bool combo = qobject_cast<QComboBox *>(w) != nullptr;
    if (!placedByLayout(w)) {
        const QVariant twips = w->property(TwipsProperty);
        if (twips.isValid()) {
            const QRect t = twips.toRect();
            // Combo boxes keep their height in both twips and pixels; only their position and
            // width are scaled.
            const int height = combo ? t.height() : scaled(t.height(), scale);
            const QRect s(scaled(t.left(), scale), scaled(t.top(), scale), scaled(t.width(), scale), height);
            w->setProperty(TwipsProperty, s);
            w->setGeometry(twipsToPx(s.left()), twipsToPx(s.top()), twipsToPx(s.width()),
                           combo ? w->height() : twipsToPx(s.height()));
        } else {
            // Without a twips record, the current pixel geometry is scaled directly.
            const QRect g = w->geometry();
            w->setGeometry(scaled(g.left(), scale), scaled(g.top(), scale), scaled(g.width(), scale),
                           combo ? g.height() : scaled(g.height(), scale));
        }
    }
    if (scalesFont(w))
        scaleFont(w, scale);
}

void scaleWindowSize(QWidget *window, double scale)
{
    QSize size;
    const QVariant twips = window->property(TwipsProperty);
    if (twips.isValid()) {
        const QRect t = twips.toRect();
        // Only the size is scaled; the window's position is set later by centring.
        const QRect s(t.left(), t.top(), scaled(t.width(), scale), scaled(t.height(), scale));
        window->setProperty(TwipsProperty, s);
        size = QSize(twipsToPx(s.width()), twipsToPx(s.height()));
    } else {
        size = QSize(scaled(window->width(), scale), scaled(window->height(), scale));
    }
    // A fixed-size window (minimum equals maximum) stays fixed at the new size. Others get a
    // scaled minimum and are resized.
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(size);
    } else {
        const QSize min = window->minimumSize();
        window->setMinimumSize(scaled(min.width(), scale), scaled(min.height(), scale));
        window->resize(size);
    }
}

// The width a caption has inside its control.
int captionRoom(QWidget *w)
{
    // For a button, the room is the style's contents rectangle less the style's button margin.
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - margin;
    }
    // Anything else reaching here is a label, since FitCaption only has text for buttons and
    // labels.
    auto *label = static_cast<QLabel *>(w);
    return label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
}

} // namespace

void FitCaption(QWidget *w)
{
    QString text;
    if (auto *button = qobject_cast<QPushButton *>(w))
        text = button->text();
    else if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() && label->pixmap().isNull())
        text = label->text();
    // Empty and multi-line captions keep their font.
    if (text.isEmpty() || text.contains(u'\n'))
        return;
    QFont font = w->font();
    // Shrinks in 0.25-point steps until the text fits, but never below two thirds of the size: 12
    // pt goes no lower than 8 pt. A font sized in pixels has a negative point size, so the loop
    // does not run.
    const double smallest = font.pointSizeF() * 2 / 3;
    while (QFontMetrics(font).horizontalAdvance(text) > captionRoom(w) && font.pointSizeF() - 0.25 >= smallest)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    if (font != w->font())
        w->setFont(font);
}

void SetFittedText(QLabel *label, const QString &text)
{
    // The font the label had before its first fitted text (after the window was scaled).
    const char *const property = "fittedTextFont";
    // The first call stores the font. Later calls restore it before fitting, so a short text after
    // a long one gets the full size back.
    if (!label->property(property).isValid())
        label->setProperty(property, label->font());
    label->setFont(label->property(property).value<QFont>());
    label->setText(text);
    FitCaption(label);
}

namespace {

// Where a window of the given frame size lies inside the area: moved by as little as
// possible, and at the area's top left when it is larger than the area.
QPoint insideArea(QRect frame, const QRect &area)
{
    // Right and bottom are pulled in first, then left and top. A frame larger than the area
    // therefore ends up at its top left.
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    return frame.topLeft();
}

QRect frameOf(const QWidget *window)
{
    QRect frame = window->frameGeometry();
    // A window not yet shown uses its widget size as its frame size.
    if (!window->isVisible())
        frame.setSize(window->size());
    return frame;
}

} // namespace

int twipsToPx(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setProperty(TwipsProperty, QRect(left, top, width, height));
    // A window only gets a size; its position is left to CenterForm or PlaceBeside.
    if (widget->isWindow()) {
        widget->resize(twipsToPx(width), twipsToPx(height));
        return;
    }
    widget->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

void ScaleForm(QWidget *window, double scale)
{
    // A scale of 0 counts as 1.
    if (scale == 0)
        scale = 1;
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    const QString title = window->windowTitle();
    // A leading space marks a window already scaled; a second call returns at once, without
    // fitting or centring.
    if (title.startsWith(u' '))
        return;
    window->setWindowTitle(u' ' + title);
    // At scale 1 the controls are not scaled; captions are still fitted and the window centred.
    if (scale != 1) {
        forEachControl(window, [scale](QWidget *w) { scaleControl(w, scale); });
        scaleWindowSize(window, scale);
    }
    // Captions are fitted after scaling, so they are measured at their final size.
    forEachControl(window, FitCaption);
    CenterForm(window);
}

void ScaleForm(QWidget *window, const OperatingSettings &settings)
{
    ScaleForm(window, settings.ScreenScale);
}

void CenterForm(QWidget *window)
{
    if (QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        QRect frame = frameOf(window);
        frame.moveCenter(area.center());
        window->move(insideArea(frame, area));
    }
    forEachControl(window, [](QWidget *w) {
        const bool button = qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w);
        // Buttons and check boxes take the focus only by click, so Tab passes them over; scroll
        // bars never take it.
        if (button || qobject_cast<QCheckBox *>(w))
            w->setFocusPolicy(Qt::ClickFocus);
        else if (qobject_cast<QScrollBar *>(w))
            w->setFocusPolicy(Qt::NoFocus);
    });
}

void PlaceBeside(QWidget *window, const QWidget *anchor)
{
    const QRect here = frameOf(anchor);
    QRect frame = frameOf(window);
    const QScreen *screen = anchor->screen();
    // Without a screen, the area is the union of the two frames.
    const QRect area = screen ? screen->availableGeometry() : here.united(frame);
    frame.moveTopLeft(QPoint(here.right() + 1, here.top()));
    if (frame.right() > area.right()) {
        // No room on the right: on the left when it fits there, else as far right as it can.
        const QRect left = frame.translated(here.left() - 1 - frame.right(), 0);
        if (left.left() >= area.left())
            frame = left;
    }
    // The result is still pulled inside the area, so the window may overlap the anchor.
    window->move(insideArea(frame, area));
}
