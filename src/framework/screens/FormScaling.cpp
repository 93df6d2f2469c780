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
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <functional>

namespace {

const char *const TwipsProperty = "twipsRect";

int scaled(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

// Widgets whose children are controls of the form in their own right.
bool isContainer(const QWidget *w)
{
    if (qobject_cast<const QGroupBox *>(w))
        return true;
    const char *name = w->metaObject()->className();
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0;
}

// Every control of the window: its child widgets and, through plain containers, theirs.
void forEachControl(QWidget *parent, const std::function<void(QWidget *)> &visit)
{
    const auto children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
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
            const int height = combo ? t.height() : scaled(t.height(), scale);
            const QRect s(scaled(t.left(), scale), scaled(t.top(), scale), scaled(t.width(), scale), height);
            w->setProperty(TwipsProperty, s);
            w->setGeometry(twipsToPx(s.left()), twipsToPx(s.top()), twipsToPx(s.width()),
                           combo ? w->height() : twipsToPx(s.height()));
        } else {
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
        const QRect s(t.left(), t.top(), scaled(t.width(), scale), scaled(t.height(), scale));
        window->setProperty(TwipsProperty, s);
        size = QSize(twipsToPx(s.width()), twipsToPx(s.height()));
    } else {
        size = QSize(scaled(window->width(), scale), scaled(window->height(), scale));
    }
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(size);
    } else {
        const QSize min = window->minimumSize();
        window->setMinimumSize(scaled(min.width(), scale), scaled(min.height(), scale));
        window->resize(size);
    }
}

} // namespace

int twipsToPx(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setProperty(TwipsProperty, QRect(left, top, width, height));
    if (widget->isWindow()) {
        widget->resize(twipsToPx(width), twipsToPx(height));
        return;
    }
    widget->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

void ScaleForm(QWidget *window, double scale)
{
    if (scale == 0)
        scale = 1;
    if (window->windowState() & Qt::WindowMinimized)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    const QString title = window->windowTitle();
    if (title.startsWith(u' '))
        return;
    window->setWindowTitle(u' ' + title);
    if (scale != 1) {
        forEachControl(window, [scale](QWidget *w) { scaleControl(w, scale); });
        scaleWindowSize(window, scale);
    }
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
        QRect frame = window->frameGeometry();
        if (!window->isVisible())
            frame.setSize(window->size());
        window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    forEachControl(window, [](QWidget *w) {
        const bool button = qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w);
        if (button || qobject_cast<QCheckBox *>(w) || qobject_cast<QScrollBar *>(w))
            w->setFocusPolicy(Qt::ClickFocus);
    });
}
