/*
 * Builds the annual update window and runs the annual update for one old year and closing day. The
 * three number boxes are reached through the Box indices, and the new year box follows the old one
 * through a textChanged connection. RunAnnualUpdate checks the closing day and asks
 * CheckAnnualUpdate for a refusal reason. It then gathers the doubts about starting the new year
 * and asks one yes/no question. Only after that does it run the update with startAnyway set.
 * filteredKey carries the keyboard path between the boxes, the tick and the button.
 */
#include "yearend/screens/Nenji_frm.h"

#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LongRun.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "store/StoreError.h"
#include "yearend/AnnualUpdate.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace {

enum Box { OldYear, NewYear, ClosingDay };

const QString kCaution = u"年次更新での注意！！\n"
                         "\n"
                         "各締め日では、それぞれ１度しか、\n"
                         "年次更新は出来ません。\n"
                         "10日、15日、20日、月末など、それぞれで\n"
                         "年次更新が必要です。\n"
                         "旧年度を確定してから実施してください。\n"
                         "\n"
                         "‘実行後に新年度でスタート’に\n"
                         "チェックを入れると,次回から新年度で\n"
                         "運用されます。新年度にチェックを入れるのは、\n"
                         "最後の年次更新で行なってください。"_qs;

// All three boxes are read as numbers through this one helper, including the old year from which
// the new year box is derived.
int boxNumber(const QLineEdit *box)
{
    return TypedCode(DigitsOnly(box->text()));
}

} // namespace

Nenji_frm::Nenji_frm(ScreenServices &services, QWidget *parent)
    : RunWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"Nenji_frm"_qs);
    setWindowTitle(u"年次更新"_qs);
    placeTwips(this, 0, 0, 8400, 3960);
    setFixedSize(size());

    const QString labels[3] = {u"旧"_qs, u"新"_qs, u"締日"_qs};
    for (int i = 0; i < 3; ++i) {
        placeLabel(this, labels[i], 240, 495 + i * 600, 700, Qt::AlignRight | Qt::AlignVCenter);
        // Rows step down by 600 twips, and the closing day box is placed with 2 where the year
        // boxes have 4.
        ebox[i] = placeNumberBox(this, u"ebox%1"_qs.arg(i), i == ClosingDay ? 2 : 4, 1020, 480 + i * 600, 900);
        ebox[i]->installEventFilter(this);
    }
    ebox[NewYear]->setReadOnly(true);
    // The new year box never takes focus, so filteredKey is never asked about it.
    ebox[NewYear]->setFocusPolicy(Qt::NoFocus);
    // The connection is made before the old year is filled on the next line, so the initial fiscal
    // year already fills the new year: a fiscal year of 2010 shows 2011.
    connect(ebox[OldYear], &QLineEdit::textChanged, this,
            [this] { ebox[NewYear]->setText(TrimStr(boxNumber(ebox[OldYear]) + 1)); });
    ebox[OldYear]->setText(TrimStr(services.context().settings.FiscalYear));

    Check = new QCheckBox(u"実行後に新年度でスタート"_qs, this);
    Check->setObjectName(u"Check"_qs);
    Check->setChecked(true);
    // The tick takes focus only by mouse; from the keyboard it is reached through filteredKey,
    // from the closing day or from the button.
    Check->setFocusPolicy(Qt::ClickFocus);
    placeTwips(Check, 360, 2340, 3000, 330);
    Check->installEventFilter(this);

    Command = new QPushButton(u"年次更新実行"_qs, this);
    Command->setObjectName(u"Command"_qs);
    // Without auto-default, Return on the button is left to filteredKey, which clicks it exactly
    // once.
    Command->setAutoDefault(false);
    placeTwips(Command, 600, 3000, 2400, 600);
    Command->installEventFilter(this);
    connect(Command, &QPushButton::clicked, this, &Nenji_frm::RunAnnualUpdate);

    Caution = new QLabel(kCaution, this);
    Caution->setObjectName(u"Caution"_qs);
    Caution->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Caution->setStyleSheet(u"color: #c00000;"_qs);
    placeTwips(Caution, 3600, 360, 4560, 3360);

    SelectAllText(ebox[OldYear]);
}

void Nenji_frm::RunAnnualUpdate()
{
    // A second call while the update is under way, for example from a repeated key, is ignored.
    if (isRunning())
        return;
    Context &ctx = m_services.context();
    AnnualUpdateRequest request;
    request.closingDay = boxNumber(ebox[ClosingDay]);
    // Only 1 to 31 passes; 0 or 32 is refused before any store is read, and the focus returns to
    // the closing day.
    if (request.closingDay < 1 || request.closingDay > 31) {
        ShowAlert(u"締め日が不適切です。"_qs, ctx.settings, this);
        SelectAllText(ebox[ClosingDay]);
        return;
    }
    request.oldYear = boxNumber(ebox[OldYear]);
    request.startNewYear = Check->isChecked();
    NewYearStartDoubts doubts;
    try {
        // A non-empty reason is a refusal about the old year, so the focus goes back to that box;
        // a StoreError while checking is shown with its source and leaves the focus where it was.
        if (const QString reason = CheckAnnualUpdate(ctx.dataDir, ctx.YearMarkerPresent, request); !reason.isEmpty()) {
            ShowAlert(reason, ctx.settings, this);
            SelectAllText(ebox[OldYear]);
            return;
        }
        doubts = FindNewYearStartDoubts(ctx.dataDir, ctx.YearMarkerPresent, request);
    } catch (const StoreError &e) {
        ShowAlert(e.description() + u'\n' + e.source(), ctx.settings, this);
        return;
    }

    // One question, named by year and closing day, on one line; what speaks against the
    // start is told first.
    if (doubts.any())
        ShowAlert(doubts.text(request), ctx.settings, this);
    // With old year 2010, closing day 20 and the tick set, the question reads "2010年度の締日 20日
    // を年次更新し、2011年度でスタートしますか？". It is prefixed by "それでも、" when doubts were shown.
    const QString update = u"%1年度の締日 %2日 を年次更新し"_qs.arg(request.oldYear).arg(request.closingDay);
    const QString question =
        !request.startNewYear ? update + u"ますか？（新年度ではスタートしません）"_qs
                              : (doubts.any() ? u"それでも、"_qs : QString()) + update
                                    + u"、%1年度でスタートしますか？"_qs.arg(request.oldYear + 1);
    if (!AskYesNo(question, u"はい"_qs, u"いいえ"_qs, ctx.settings, this,
                  request.startNewYear ? Preselect::No : Preselect::Yes)) {
        SelectAllText(ebox[ClosingDay]);
        return;
    }
    request.startAnyway = true; // the operator has read the doubts and said yes

    QString failure;
    try {
        // Running and LongRun live only for the update call, so both end before the failure or the
        // end notices are shown.
        Running running(*this);
        LongRun run;
        ::RunAnnualUpdate(ctx.dataDir, ctx.YearMarkerPresent, request);
    } catch (const StoreError &e) {
        failure = e.description() + u'\n' + e.source();
    } catch (const std::invalid_argument &e) {
        failure = QString::fromStdString(e.what());
    }
    if (!failure.isEmpty()) {
        ShowAlert(u"年次更新できませんでした。新年度のデータは元のままです。\n"_qs + failure, ctx.settings, this);
        SelectAllText(ebox[ClosingDay]);
        return;
    }
    // Both notices are shown before endProgram is called; without an endProgram the window only
    // closes.
    ShowRunEnd(u"年次更新は終了しました。"_qs, RunEnd::Done, ctx.settings, this);
    ShowRunEnd(u"ロンドを一旦終了します。"_qs, RunEnd::Done, ctx.settings, this);
    if (endProgram)
        endProgram();
    else
        close();
}

bool Nenji_frm::filteredKey(QObject *watched, QKeyEvent *keyEvent)
{
    // Keys go through OperatorKey first, so every comparison below is made on the mapped key.
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (watched == Command) {
        if (key == Qt::Key_Up) {
            Check->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Space) {
            Command->click();
            return true;
        }
        // Any other key on the button goes on to the button's own handling.
        return false;
    }
    if (watched == Check) {
        if (key == Qt::Key_Up)
            SelectAllText(ebox[ClosingDay]);
        else if (key == Qt::Key_Return || key == Qt::Key_Down)
            Command->setFocus();
        else if (key == Qt::Key_1 || key == Qt::Key_0)
            Check->setChecked(key == Qt::Key_1);
        else
            return false; // Space turns the tick over
        return true;
    }
    // Up in either focusable box goes back to the old year, even from the old year itself.
    if (key == Qt::Key_Up) {
        SelectAllText(ebox[OldYear]);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Down) {
        if (watched == ebox[OldYear])
            SelectAllText(ebox[ClosingDay]);
        else if (watched == ebox[ClosingDay])
            Check->setFocus();
        return true;
    }
    return false;
}
