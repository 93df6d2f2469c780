/*
 * Runs the import and export window: the constructor builds a kind list, a path field, three
 * buttons and a report list, and sends F5, F6, F7, Return and Esc pressed in the list or field to
 * eventFilter, which clicks the buttons. CheckImport calls ImportMasterFile with a last argument
 * of true and lists the report. StartImport calls CheckImport first, asks, then repeats the call
 * with false and lists the result again. StartExport picks an XLSX or CSV writer from the file
 * suffix, fills it with ExportMaster and commits it. Each entry point returns at once while
 * isRunning() is true, and each run happens while a Running object on the stack lives.
 */
#include "masters/screens/MasterFiles_frm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "masters/MasterFile.h"
#include "print/CsvWriter.h"
#include "print/XlsxWriter.h"
#include "store/OutputGuard.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

// All three buttons share one row at top 1380, each 1800 wide; NoFocus keeps the cursor in the
// kind list or path field, whose keys eventFilter handles.
QPushButton *placeButton(QWidget *parent, const QString &objectName, const QString &caption, int left)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    placeTwips(b, left, 1380, 1800, 450);
    return b;
}

// The first line of the report: what was read and what it comes to.
QString summaryOf(const ImportReport &report, const QString &file)
{
    // The encoding goes in full-width brackets only when the report gives one. A refused report
    // shows its problem count in place of the row counts, because nothing was written.
    QString text = file;
    if (!report.encoding.isEmpty())
        text += u"（%1）"_qs.arg(report.encoding);
    if (report.refused())
        return text + u" 取り込めません: %1件の誤り。何も書き込んでいません。"_qs.arg(report.problems.size());
    return text + u" %1行: 追加 %2件、変更 %3件、変更なし %4件"_qs.arg(report.rows)
                      .arg(report.added())
                      .arg(report.changed())
                      .arg(report.unchanged);
}

} // namespace

void MasterFiles_frm::showReport(const ImportReport &report, const QString &path)
{
    // Clearing first means the list only ever holds the latest report: the summary line, then
    // every problem, then every change.
    Report->clear();
    Report->addItem(summaryOf(report, QFileInfo(path).fileName()));
    for (const ImportProblem &p : report.problems)
        Report->addItem(ImportProblemText(p));
    for (const ImportChange &c : report.changes)
        Report->addItem(ImportChangeText(c));
}

MasterFiles_frm::MasterFiles_frm(ScreenServices &services, QWidget *parent)
    : RunWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"MasterFiles_frm"_qs);
    setWindowTitle(u"データ取込・出力"_qs);
    placeTwips(this, 0, 0, 9600, 6600);
    // Locks the window at the size placeTwips just gave it (9600 × 6600 twips).
    setFixedSize(size());

    placeLabel(this, u"対象"_qs, 240, 300, 1000);
    Kind = new QComboBox(this);
    Kind->setObjectName(u"Kind"_qs);
    // Each item carries its MasterKind as an int; the check, import and export read it back with
    // currentData().toInt().
    for (MasterKind kind : MasterKinds())
        Kind->addItem(MasterKindTitle(kind), static_cast<int>(kind));
    placeTwips(Kind, 1320, 270, 2400, 360);
    // The filter routes this list's key presses through eventFilter, as is done for the path field
    // below.
    Kind->installEventFilter(this);

    placeLabel(this, u"ファイル"_qs, 240, 810, 1000);
    FilePath = new QLineEdit(this);
    FilePath->setObjectName(u"FilePath"_qs);
    placeTwips(FilePath, 1320, 780, 8040, 360);
    FilePath->installEventFilter(this);

    CheckButton = placeButton(this, u"CheckButton"_qs, u"取込確認(F5)"_qs, 1320);
    ImportButton = placeButton(this, u"ImportButton"_qs, u"取込(F6)"_qs, 3240);
    ExportButton = placeButton(this, u"ExportButton"_qs, u"出力(F7)"_qs, 5160);
    connect(CheckButton, &QPushButton::clicked, this, [this] { CheckImport(); });
    connect(ImportButton, &QPushButton::clicked, this, &MasterFiles_frm::StartImport);
    connect(ExportButton, &QPushButton::clicked, this, &MasterFiles_frm::StartExport);

    Report = new QListWidget(this);
    Report->setObjectName(u"Report"_qs);
    Report->setFocusPolicy(Qt::NoFocus);
    placeTwips(Report, 240, 2040, 9120, 4320);
    // The cursor starts in the kind list, so Return there moves on to the path.
    Kind->setFocus();
}

QString MasterFiles_frm::typedPath()
{
    // Surrounding blanks are dropped, so a path of only spaces counts as missing.
    const QString path = FilePath->text().trimmed();
    if (path.isEmpty()) {
        ShowAlert(u"ファイルを入力してください。"_qs, m_services.context().settings, this);
        FilePath->setFocus();
    }
    return path;
}

bool MasterFiles_frm::CheckImport()
{
    // Returns false without a report when a run is under way, the path is empty, or the store
    // throws. True only when the report is not refused.
    if (isRunning())
        return false;
    const QString path = typedPath();
    if (path.isEmpty())
        return false;
    Context &ctx = m_services.context();
    const auto kind = static_cast<MasterKind>(Kind->currentData().toInt());
    ImportReport report;
    try {
        Running running(*this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // True asks for the checking run; StartImport passes false for the run that writes.
        report = ImportMasterFile(ctx.YearDatabase, ctx.settings, kind, path, true);
        QApplication::restoreOverrideCursor();
    } catch (const StoreError &e) {
        // The cursor must be restored on this path too, or it would stay a wait cursor after the
        // alert.
        QApplication::restoreOverrideCursor();
        ShowAlert(u"ファイルを確認できませんでした。\n"_qs + e.description(), ctx.settings, this);
        return false;
    }
    // Shown after the try block, so the Running object and the wait cursor are already gone.
    showReport(report, path);
    return !report.refused();
}

void MasterFiles_frm::StartImport()
{
    // The check runs first and shows its list, so the operator answers the question below with the
    // list in view. A refused check, a missing path or a failure stops here.
    if (isRunning() || !CheckImport())
        return;
    Context &ctx = m_services.context();
    const auto kind = static_cast<MasterKind>(Kind->currentData().toInt());
    // Read straight from the field, because CheckImport has already refused an empty path.
    const QString path = FilePath->text().trimmed();
    // Preselect::No makes a stray Return answer "いいえ", so nothing is written by accident.
    if (!AskYesNo(u"%1を一覧のとおり取り込みますか？"_qs.arg(MasterKindTitle(kind)), u"はい"_qs, u"いいえ"_qs,
                  ctx.settings, this, Preselect::No))
        return;
    ImportReport report;
    // The failure is kept and shown after the try block, once the cursor is restored and the
    // Running object has ended.
    QString failure;
    try {
        Running running(*this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        report = ImportMasterFile(ctx.YearDatabase, ctx.settings, kind, path, false);
        QApplication::restoreOverrideCursor();
    } catch (const StoreError &e) {
        QApplication::restoreOverrideCursor();
        failure = e.description();
    }
    if (!failure.isEmpty()) {
        ShowAlert(u"取り込めませんでした。データは元のままです。\n"_qs + failure, ctx.settings, this);
        return;
    }
    // The file changed since the check: the list shows why nothing was written.
    showReport(report, path);
    if (report.refused()) {
        ShowAlert(u"取り込めませんでした。データは元のままです。"_qs, ctx.settings, this);
        return;
    }
    // A success names the added and changed counts from the writing run, which may differ from the
    // check if the file changed in between.
    ShowRunEnd(u"取り込みました。追加 %1件、変更 %2件"_qs.arg(report.added()).arg(report.changed()), RunEnd::Done,
               ctx.settings, this);
}

void MasterFiles_frm::StartExport()
{
    // Steps run in order: path, folder test, refusal of a kept file, replace question, writer
    // choice, export, commit. Each step that fails stops before any later one.
    if (isRunning())
        return;
    const QString path = typedPath();
    if (path.isEmpty())
        return;
    Context &ctx = m_services.context();
    const auto kind = static_cast<MasterKind>(Kind->currentData().toInt());
    const QFileInfo file(path);
    if (file.isDir()) {
        ShowAlert(u"%1 はフォルダです。ファイル名を入力してください。"_qs.arg(QDir::toNativeSeparators(path)), ctx.settings,
                  this);
        return;
    }
    // A file the program keeps is refused before anything is asked.
    if (const QString refusal = OutputFileRefusal(path); !refusal.isEmpty()) {
        ShowAlert(u"出力できませんでした。\n"_qs + refusal, ctx.settings, this);
        return;
    }
    if (file.exists()
        && !AskYesNo(u"%1 は既にあります。置き換えますか？"_qs.arg(file.fileName()), u"はい"_qs, u"いいえ"_qs, ctx.settings,
                     this, Preselect::No))
        return;
    std::unique_ptr<TableWriter> writer;
    // The suffix is compared without case: "Out.XLSX" gets an XlsxWriter whose sheet is named
    // after the kind, while "out.csv", "out.txt" or "out" get a CsvWriter.
    if (file.suffix().compare(u"xlsx"_qs, Qt::CaseInsensitive) == 0)
        writer = std::make_unique<XlsxWriter>(path, MasterKindTitle(kind));
    else
        writer = std::make_unique<CsvWriter>(path);
    int rows = 0;
    QString failure;
    try {
        Running running(*this);
        rows = ExportMaster(ctx.YearDatabase, kind, *writer);
        // A failed commit is reported through errorString and handled the same way as a store
        // error.
        if (!writer->commit())
            failure = writer->errorString();
    } catch (const StoreError &e) {
        failure = e.description();
    }
    // On failure the list keeps whatever report it held before.
    if (!failure.isEmpty()) {
        ShowAlert(u"出力できませんでした。\n"_qs + failure, ctx.settings, this);
        return;
    }
    const QString done = u"%1 %2件を %3 に出力しました。"_qs.arg(MasterKindTitle(kind)).arg(rows).arg(
        QDir::toNativeSeparators(file.absoluteFilePath()));
    // A successful export replaces the last report in the list with the one line that also appears
    // in the end window.
    Report->clear();
    Report->addItem(done);
    ShowRunEnd(done, RunEnd::Done, ctx.settings, this);
}

bool MasterFiles_frm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the kind list and the path field are handled here. Every other object or
    // event goes on to RunWindow.
    if ((watched == Kind || watched == FilePath) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // While a run is under way, every key on these two controls is swallowed, so no second run
        // can start from the keyboard.
        if (isRunning())
            return true;
        switch (key) {
        case Qt::Key_F5:
            // The F-keys click the buttons, so keyboard and mouse go through the same slots.
            CheckButton->click();
            return true;
        case Qt::Key_F6:
            ImportButton->click();
            return true;
        case Qt::Key_F7:
            ExportButton->click();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return in the kind list moves to the path field; Return in the path field runs the
            // check.
            if (watched == Kind)
                FilePath->setFocus();
            else
                CheckButton->click();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return RunWindow::eventFilter(watched, event);
}
