/*
 * Shows one recorded page in a modal dialog. The page is drawn on a fixed-size widget inside a
 * centred scroll area, scaled from twips to pixels. The dialog keeps its own copy of the page, and
 * the drawing widget reads that copy by reference. F10 or the save button asks for a file name and
 * replays the page's recorded lines and texts into a PdfTarget.
 */
#include "print/screens/FM.h"

#include "print/PdfTarget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The drawing surface: keeps the page and draws it whenever it is exposed.
class PageSurface : public QWidget
{
public:
    // The size is the page in pixels, with integer division and at least one pixel each way; a
    // page 20640 twips wide gives 20640 / 15 = 1376 pixels.
    PageSurface(const RecordedPage &page, QWidget *parent) : QWidget(parent), m_page(page)
    {
        setFixedSize(qMax(1, page.width / FM::TwipsPerPixel), qMax(1, page.height / FM::TwipsPerPixel));
        // paintEvent fills the whole rectangle with white itself, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // From here the painter works in twips, the units the recorded items use, so the page
        // paints unchanged.
        painter.scale(1.0 / FM::TwipsPerPixel, 1.0 / FM::TwipsPerPixel);
        m_page.paint(painter);
    }

private:
    // This refers to the owning dialog's m_page; the widget is a child of that dialog, so the page
    // outlives it.
    const RecordedPage &m_page;
};

} // namespace

FM::FM(const RecordedPage &page, QWidget *parent) : QDialog(parent), m_page(page)
{
    setWindowTitle(u"printTest"_qs);
    setModal(true);

    // This passes the member copy rather than the constructor argument, so the surface's reference
    // stays valid after the caller's page is gone.
    m_surface = new PageSurface(m_page, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_surface);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);

    m_save = new QPushButton(u"PDF保存(F10)"_qs, this);
    // Without auto-default, focus does not turn these buttons into the dialog's default, so Enter
    // neither saves nor closes.
    m_save->setAutoDefault(false);
    auto *close = new QPushButton(u"閉じる(Esc)"_qs, this);
    close->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &FM::askAndSavePdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons);

    // The page at its printed size, as far as the screen allows; the rest scrolls.
    QSize wanted = m_surface->size() + QSize(2 * m_scroll->frameWidth() + 12, 2 * m_scroll->frameWidth() + 56);
    // This caps the window at 95% of the screen's available area; the scroll area then scrolls the
    // rest of the page.
    if (const QScreen *screen = this->screen())
        wanted = wanted.boundedTo(screen->availableSize() * 0.95);
    resize(wanted);
}

void FM::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        askAndSavePdf();
        return;
    }
    // Esc and every key other than F10 go to QDialog.
    QDialog::keyPressEvent(event);   // Esc closes the page
}

// The recorded items are replayed in order onto a single PDF page of the recorded size. The font
// is set before each text, because a text item carries its own font name and size.
bool FM::savePdf(const QString &path, QString *error) const
{
    PdfTarget target(path, windowTitle());
    target.setPageSize(m_page.width, m_page.height);
    for (const RecordedItem &item : m_page.items) {
        if (item.kind == RecordedItem::Kind::Line) {
            target.drawLine(item.x, item.y, item.x2, item.y2);
        } else {
            target.setFontName(item.fontName);
            target.setFontSize(item.fontSize);
            target.drawText(item.x, item.y, item.text);
        }
    }
    target.endPage();
    const bool ok = target.endDocument();
    // The error is filled in only when the caller passed a place for it.
    if (!ok && error)
        *error = target.errorString();
    return ok;
}

void FM::askAndSavePdf()
{
    const QString path = prompts.askPdfPath(this, u"report"_qs);
    // An empty path means the operator cancelled the file prompt.
    if (path.isEmpty())
        return;
    QString error;
    if (!savePdf(path, &error))
        QMessageBox::warning(this, u"printTest"_qs, error);
    else
        prompts.tellPdfWritten(this, path, 1.0);
}
