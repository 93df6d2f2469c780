/*
 * A modal list of the pattern rows. init loads all of them, and the pager shows ListPager::Rows at
 * a time, each with its code, one quantity per weekday and the sum. The read-only kana box only
 * takes keys: Return picks the highlighted code, Escape rejects, and other keys page through the
 * list. The caller reads ReceiveFlg and ReceiveValue afterwards.
 */
#include "framework/screens/LactPatHelp_frm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ListCells.h"
#include "framework/screens/OperatorWindows.h"
#include "store/StoreError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int Left = 120, CodeWidth = 900, DayWidth = 700, SumWidth = 800, Gap = 20;
constexpr int HeaderTop = 120, RowTop = 460, RowHeight = 300, CellHeight = 285;

QLabel *makeCell(QWidget *parent, const QString &text, int left, int top, int width, bool right)
{
    QLabel *label = ListCells::make(parent, text, left, top, width, CellHeight);
    if (right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

LactPatHelp_frm::LactPatHelp_frm(Context &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("戸配パターン一覧"));
    setModal(true);

    static const char16_t *dayNames[7] = {u"日曜", u"月曜", u"火曜", u"水曜", u"木曜", u"金曜", u"土曜"};
    // Day columns start after the code column and a gap, 720 twips apart: Sunday (0) at 1040,
    // Saturday (6) at 5360. dayLeft(7) = 6080 is where the sum column starts.
    auto dayLeft = [](int day) { return Left + CodeWidth + Gap + day * (DayWidth + Gap); };
    const int sumLeft = dayLeft(7);

    auto *codeHeader = new QLabel(QStringLiteral("コード "), this);
    placeTwips(codeHeader, Left, HeaderTop, CodeWidth, CellHeight);
    for (int d = 0; d < 7; ++d) {
        auto *header = new QLabel(QString::fromUtf16(dayNames[d]), this);
        header->setAlignment(Qt::AlignCenter);
        placeTwips(header, dayLeft(d), HeaderTop, DayWidth, CellHeight);
    }
    auto *sumHeader = new QLabel(QStringLiteral("合計"), this);
    sumHeader->setAlignment(Qt::AlignCenter);
    placeTwips(sumHeader, sumLeft, HeaderTop, SumWidth, CellHeight);

    for (int i = 0; i < ListPager::Rows; ++i) {
        const int top = RowTop + i * RowHeight;
        // Every cell, the code included, is right-aligned.
        hCode[i] = makeCell(this, QString(), Left, top, CodeWidth, true);
        for (int d = 0; d < 7; ++d)
            hDay[d][i] = makeCell(this, QString(), dayLeft(d), top, DayWidth, true);
        hKei[i] = makeCell(this, QString(), sumLeft, top, SumWidth, true);
    }

    const int bottom = RowTop + ListPager::Rows * RowHeight + 120;
    kana = new QLineEdit(this);
    // Because typing does nothing, the box never holds text, and Return always picks.
    kana->setReadOnly(true); // typed text has no effect; the box only takes the keys
    placeTwips(kana, Left, bottom, 1500, 330);
    kana->installEventFilter(this);
    auto *hint = new QLabel(QStringLiteral("↑、↓、PageUp、PageDown、リターンキー"), this);
    placeTwips(hint, Left + 1600, bottom, 5000, CellHeight);

    // The width is 6080 + 800 + 120 = 7000 twips.
    placeTwips(this, 0, 0, sumLeft + SumWidth + 120, bottom + 330 + 160);
}

void LactPatHelp_frm::init(const QString &state, const QString &contents)
{
    // ScaleForm's title mark makes a repeated init leave the scale alone, and the fixed size keeps
    // the scaled window.
    ScaleForm(this, m_context.settings);
    setFixedSize(size());
    pState = state;
    pContents = contents;
    ReceiveValue.clear();
    ReceiveFlg = false;
    m_rows.clear();
    try {
        // On a store error the alert is shown and the list stays empty, with the pager reset to
        // zero rows.
        m_rows = LookupList::loadPatterns(m_context.YearDatabase);
    } catch (const StoreError &e) {
        ShowAlert(e.description());
    }
    m_pager.reset(static_cast<int>(m_rows.size()));
    fillRows();
    kana->setFocus();
}

void LactPatHelp_frm::fillRows()
{
    for (int i = 0; i < ListPager::Rows; ++i) {
        const int record = m_pager.recordAt(i);
        // A row past the end of the list is null, and all of its cells are blanked.
        const LookupList::PatternRow *row = record >= 0 ? &m_rows[record] : nullptr;
        hCode[i]->setText(row ? row->code : QString());
        for (int d = 0; d < 7; ++d)
            hDay[d][i]->setText(row ? QString::number(row->quantities[d]) : QString());
        hKei[i]->setText(row ? QString::number(row->sum) : QString());
    }
    paintRows();
}

void LactPatHelp_frm::paintRows()
{
    for (int i = 0; i < ListPager::Rows; ++i) {
        // Only the code cell changes colour to mark the highlighted row; the quantity cells keep
        // their look.
        if (i == m_pager.highlighted())
            ListCells::paint(hCode[i], QColor(0xFF, 0xFF, 0xC0), Qt::black);
        else
            ListCells::paint(hCode[i], Qt::blue, Qt::white);
    }
}

void LactPatHelp_frm::pick()
{
    // The code is read from the shown cell, so a highlighted blank row gives an empty code and a
    // rejected close.
    const QString code = hCode[m_pager.highlighted()]->text().trimmed();
    ReceiveFlg = !code.isEmpty();
    ReceiveValue = ReceiveFlg ? code : QString();
    m_rows.clear();
    done(ReceiveFlg ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the window's close both come here, so the flag is cleared and the rows are freed
// either way.
void LactPatHelp_frm::reject()
{
    ReceiveFlg = false;
    m_rows.clear();
    QDialog::reject();
}

bool LactPatHelp_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != kana || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        // Paging keys go to the shared pager helper, and its result decides whether the key is
        // consumed.
        return ListCells::page(m_pager, key->key(), [this] { fillRows(); }, [this] { paintRows(); });
    }
}
