/*
 * A modal lookup list. Each load puts the table's rows in m_rows, the pager maps the visible rows
 * onto them, fillRows writes the cells and paintRows marks the highlighted row. Keys typed in the
 * kana box drive it: Return with text searches or re-sorts, Return on an empty box picks the
 * highlighted code, Escape cancels, and other keys page. A click on a column header re-sorts with
 * the current search. Every way out clears m_rows and leaves ReceiveFlg and ReceiveValue for the
 * caller.
 */
#include "framework/screens/Help_frm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ListCells.h"
#include "framework/screens/OperatorWindows.h"
#include "store/StoreError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Column positions in twips: code (wide enough for a 13-digit JAN product code), reading,
// third column, name.
constexpr int CodeLeft = 120, CodeWidth = 1560;
constexpr int KanaLeft = 1700, KanaWidth = 1900;
constexpr int ThirdLeft = 3620, ThirdWidth = 1900;
constexpr int NameLeft = 5540, NameWidth = 3700;
// Row i starts at 460 + i·300 twips, so row 2 is at 1060. Cells are 285 high, which leaves 15
// twips (one pixel at scale 1) between rows.
constexpr int HeaderTop = 120, RowTop = 460, RowHeight = 300, CellHeight = 285;

} // namespace

Help_frm::Help_frm(Context &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_context(context)
{
    setWindowTitle(QStringLiteral("一覧"));
    setModal(true);

    Label5 = ListCells::make(this, QStringLiteral("コード  *1"), CodeLeft, HeaderTop, CodeWidth, CellHeight);
    Label6 = ListCells::make(this, QStringLiteral("ふりがな *2"), KanaLeft, HeaderTop, KanaWidth, CellHeight);
    Label7 = ListCells::make(this, QStringLiteral("略 称 * 3"), ThirdLeft, HeaderTop, ThirdWidth, CellHeight);
    Label8 = ListCells::make(this, QStringLiteral("名  称  *4"), NameLeft, HeaderTop, NameWidth, CellHeight);
    // The headers are drawn without a background, show a hand cursor and are filtered, so a press
    // on one re-sorts the list.
    for (QLabel *header : {Label5, Label6, Label7, Label8}) {
        header->setAutoFillBackground(false);
        header->setCursor(Qt::PointingHandCursor);
        header->installEventFilter(this);
    }

    for (int i = 0; i < ListPager::Rows; ++i) {
        const int top = RowTop + i * RowHeight;
        hCode[i] = ListCells::make(this, QString(), CodeLeft, top, CodeWidth, CellHeight);
        hCode[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        hKana[i] = ListCells::make(this, QString(), KanaLeft, top, KanaWidth, CellHeight);
        hRyaku[i] = ListCells::make(this, QString(), ThirdLeft, top, ThirdWidth, CellHeight);
        hNamae[i] = ListCells::make(this, QString(), NameLeft, top, NameWidth, CellHeight);
    }

    // With 15 rows this is 460 + 4500 + 120 = 5080 twips, just below the last row.
    const int bottom = RowTop + ListPager::Rows * RowHeight + 120;
    auto *hint = new QLabel(QStringLiteral("並び替え､検索 全て表示は '*'"), this);
    placeTwips(hint, CodeLeft, bottom, 3000, CellHeight);
    kana = new QLineEdit(this);
    placeTwips(kana, ThirdLeft, bottom, ThirdWidth, 330);
    kana->installEventFilter(this);
    Append = new QPushButton(QStringLiteral("新規登録"), this);
    Append->setAutoDefault(false);
    // The button's right edge meets the end of the name column: 5540 + 3700 − 1300 = 7940.
    placeTwips(Append, NameLeft + NameWidth - 1300, bottom - 30, 1300, 390);
    Append->hide();
    connect(Append, &QPushButton::clicked, this, &Help_frm::appendClicked);
    message = new QLabel(QStringLiteral("↑、↓、PageUp、PageDown、リターンキー"), this);
    placeTwips(message, CodeLeft, bottom + 420, NameLeft + NameWidth - CodeLeft, CellHeight);

    // The window is 9360 twips wide (624 px at scale 1) and ends 160 twips below the message line.
    placeTwips(this, 0, 0, NameLeft + NameWidth + 120, bottom + 420 + CellHeight + 160);
}

void Help_frm::init(const QString &state, const QString &sup1, const QString &sup2)
{
    // Scaled on its first use only: ScaleForm marks the title and leaves it alone afterwards.
    ScaleForm(this, m_context.settings);
    // The size is fixed after scaling, so the window keeps its scaled size.
    setFixedSize(size());
    pState = state;
    pSup1 = sup1;
    pSup2 = sup2;
    ReceiveValue.clear();
    ReceiveFlg = false;
    Append->hide();
    kana->clear();
    // The third column's header depends on the table.
    Label7->setText(LookupList::thirdCaption(state));
    // "*" loads the whole table, as the hint line tells the operator.
    m_search = QStringLiteral("*");
    reload(LookupList::Sort::Code);
    kana->setFocus();
}

void Help_frm::reload(LookupList::Sort sort)
{
    m_sort = sort;
    m_rows.clear();
    // The customer list opened with a class (pSup1) holds only that class's customers.
    bool isClass = false;
    // A blank or non-numeric pSup1 fails the conversion and gives no class filter. " 3 " gives
    // class 3.
    const int customerClass = pSup1.trimmed().toInt(&isClass);
    try {
        m_rows = LookupList::load(m_context.YearDatabase, pState, m_search, sort,
                                  isClass ? std::optional<int>(customerClass) : std::nullopt);
    } catch (const StoreError &e) {
        ShowAlert(e.description());
    }
    m_pager.reset(static_cast<int>(m_rows.size()));
    fillRows();
}

void Help_frm::fillRows()
{
    for (int i = 0; i < ListPager::Rows; ++i) {
        const int record = m_pager.recordAt(i);
        // A negative record means the row lies past the end of the list, so its cells are emptied.
        if (record < 0) {
            hCode[i]->clear();
            hKana[i]->clear();
            hRyaku[i]->clear();
            hNamae[i]->clear();
            continue;
        }
        const LookupList::Row &row = m_rows[record];
        hCode[i]->setText(row.code);
        hKana[i]->setText(row.kana);
        hRyaku[i]->setText(row.third);
        hNamae[i]->setText(row.name);
    }
    paintRows();
}

void Help_frm::paintRows()
{
    for (int i = 0; i < ListPager::Rows; ++i) {
        if (i == m_pager.highlighted()) {
            ListCells::paint(hCode[i], Qt::black, Qt::red);
            for (QLabel *cell : {hKana[i], hRyaku[i], hNamae[i]})
                ListCells::paint(cell, Qt::black, Qt::white);
        } else {
            ListCells::paint(hCode[i], Qt::blue, Qt::white);
            for (QLabel *cell : {hKana[i], hRyaku[i], hNamae[i]})
                ListCells::paint(cell, Qt::white, Qt::black);
        }
    }
}

void Help_frm::pick()
{
    // The code is read from the shown cell. A highlighted row past the end gives an empty code,
    // and the dialog then closes as rejected.
    const QString code = hCode[m_pager.highlighted()]->text().trimmed();
    ReceiveFlg = !code.isEmpty();
    ReceiveValue = ReceiveFlg ? code : QString();
    m_rows.clear();
    done(ReceiveFlg ? QDialog::Accepted : QDialog::Rejected);
}

void Help_frm::reject()
{
    ReceiveFlg = false;
    m_rows.clear();
    QDialog::reject();
}

void Help_frm::cancel()
{
    reject();
}

void Help_frm::appendClicked()
{
    m_rows.clear();
    ReceiveFlg = false;
    // The list is closed and CurrentTable is set to "Tni" before onAppend runs, so the opened
    // screen sees the unit table.
    QDialog::reject();
    m_context.settings.CurrentTable = QStringLiteral("Tni");
    if (onAppend)
        onAppend();
}

bool Help_frm::eventFilter(QObject *watched, QEvent *event)
{
    // A header press re-sorts but keeps m_search. Focus then goes back to the kana box so that the
    // keys keep working.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Label5)
            reload(LookupList::Sort::Code);
        else if (watched == Label6)
            reload(LookupList::Sort::Kana);
        else if (watched == Label7)
            reload(LookupList::Sort::Ryaku);
        else if (watched == Label8)
            reload(LookupList::Sort::Namae);
        else
            return false;
        kana->setFocus();
        return true;
    }
    if (watched != kana || event->type() != QEvent::KeyPress)
        return false;

    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString typed = kana->text().trimmed();
        if (typed.isEmpty()) {
            pick();
            return true;
        }
        // "*1" to "*4" pick the sort column and show all rows. Any other text becomes the search,
        // sorted by reading. Typing "*2" gives Sort::Kana with search "*"; typing "ab" gives
        // search "ab", sorted by Kana.
        static const QString sorts[] = {QStringLiteral("*1"), QStringLiteral("*2"), QStringLiteral("*3"),
                                        QStringLiteral("*4")};
        static const LookupList::Sort fields[] = {LookupList::Sort::Code, LookupList::Sort::Kana,
                                                  LookupList::Sort::Ryaku, LookupList::Sort::Namae};
        LookupList::Sort sort = LookupList::Sort::Kana;
        m_search = typed;
        for (int i = 0; i < 4; ++i) {
            if (typed == sorts[i]) {
                sort = fields[i];
                m_search = QStringLiteral("*");
            }
        }
        reload(sort);
        // The box is emptied, so the next Return on it picks the highlighted row.
        kana->clear();
        return true;
    }
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        // Other keys go to the pager helper with both redraws. Its result decides whether the key
        // is consumed.
        return ListCells::page(m_pager, key->key(), [this] { fillRows(); }, [this] { paintRows(); });
    }
}
