/*
 * Drives the report output path with real windows. ModalWatcher polls for each modal window and
 * answers it with keys or clicks, while the fixture sets up a five-row table report on PB at two
 * rows a page. RunReportToOutput chooses between preview, printer and PDF through
 * ReportOutput::Prompts, which the tests replace to fake a machine without printers, a chosen path
 * and the operator's answer. FM shows one recorded page and saves it as PDF, and PrinterTarget
 * sends each page to a QPrinter as a job of its own.
 */
#include "framework/OperatingSettings.h"
#include "print/PB.h"
#include "print/ReportFonts.h"
#include "print/screens/FM.h"
#include "print/screens/PrinterTarget.h"
#include "print/screens/ReportOutput.h"
#include "print/TableRows.h"
#include "support/ScreenKeys.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The preview window and the choice of output, driven as the operator would: every modal
// window that opens is looked at and answered with keys or a click.
namespace {

// Calls `answer` for each modal window that comes up while it lives.
class ModalWatcher
{
public:
    // Every 10 ms the timer looks at the active modal widget and answers each window once. The
    // watcher must outlive the run it watches.
    explicit ModalWatcher(std::function<void(QWidget *)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Windows of successive pages may share an address: mark the ones answered.
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && !modal->property("answered").toBool()) {
                modal->setProperty("answered", true);
                m_answer(modal);
                // A window the answer left open (a failed check) is closed, so no test hangs.
                QTimer::singleShot(500, modal, [modal] {
                    // The single shot uses the modal as its context, so it is dropped if that
                    // window is already destroyed.
                    if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
                        dialog->reject();
                });
            }
        });
        m_timer.start(10);
    }

private:
    std::function<void(QWidget *)> m_answer;
    QTimer m_timer;
};

class PreviewWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        ASSERT_TRUE(dir.isValid());
        for (int i = 1; i <= 5; ++i)
            rows.addRow({Value(u"牛乳%1"_qs.arg(i)), Value(i * 10)});
        engine.setReportSource(&rows);
        engine.ResetReport();
        // DTCNT 2 spreads the five rows over three pages. The title is centred at size 20 near the
        // top, where the preview test looks for dark pixels.
        for (const char16_t *line : {u"<AREA>20640,16080", u"<FONT>ＭＳ 明朝", u"<SIZE>20", u"<CENTER>", u"商品別売上集計",
                                     u"<LEFT>", u"<SIZE>9", u"<LOCATE>16800,120", u"<PAGE>", u"<SIZE>11",
                                     u"<LOCATE>240,720", u"<DTPOS>", u"<ZOUBUN>240", u"<DTCNT>2"})
            engine.AddScriptLine(QString::fromUtf16(line));
        ColumnDef name;
        name.ColCaption = u"商品名"_qs;
        name.ColSource = u"Name"_qs;
        name.ColKind = u"S"_qs;
        name.ColFormat = u"20"_qs;
        name.ColGap = 240;
        ColumnDef qty;
        qty.ColCaption = u"本数"_qs;
        qty.ColSource = u"Qty"_qs;
        qty.ColKind = u"N"_qs;
        qty.ColFormat = u"###,##0"_qs;
        qty.ColSummed = true;
        engine.AddColumn(name);
        engine.AddColumn(qty);
    }

    ReportOutput::Prompts noPrinter(ReportOutput::NoPrinterChoice choice, const QString &pdfPath)
    {
        // Starts from the system prompts and replaces only what the tests fake: no printers, a
        // fixed PDF path, a fixed no-printer choice, and a record of each PDF announced.
        ReportOutput::Prompts prompts = ReportOutput::systemPrompts();
        prompts.printers = [] { return QList<QPrinterInfo>(); };
        prompts.askPdfPath = [pdfPath](QWidget *, const QString &) { return pdfPath; };
        prompts.askNoPrinter = [choice](QWidget *) { return choice; };
        prompts.tellPdfWritten = [this](QWidget *, const QString &path, double) { told << path; };
        return prompts;
    }

    QTemporaryDir dir;
    QStringList told; // the PDF files the operator was told of
    TableRows rows{{u"Name"_qs, u"Qty"_qs}};
    PB engine;
    OperatingSettings settings;
};

TEST_F(PreviewWindowTest, PreviewShowsEachPageModallyUntilTheOperatorClosesIt)
{
    settings.PreviewMode = true;
    struct Seen
    {
        QString title;
        QStringList texts;
        QSize surface;
        bool drawn = false;
    };
    QList<Seen> seen;
    ModalWatcher watcher([&](QWidget *modal) {
        auto *window = qobject_cast<FM *>(modal);
        ASSERT_TRUE(window) << modal->metaObject()->className();
        // The page surface is grabbed and its top 40 pixel rows scanned for any pixel darker than
        // mid grey.
        const QImage image = window->surface()->grab().toImage();
        bool drawn = false;
        for (int y = 0; y < 40 && !drawn; ++y)   // the title's band
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qGray(image.pixel(x, y)) < 128;
        seen << Seen{window->windowTitle(), window->page().texts(), window->surface()->size(), drawn};
        // Escape closes this page's window, and the run goes on to open the next page's.
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_TRUE(RunReportToOutput(engine, settings, nullptr, u"商品別売上集計"_qs));

    ASSERT_EQ(seen.size(), 3);   // five rows at two a page
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(seen[page].title, u"printTest"_qs);
        EXPECT_TRUE(seen[page].texts.contains(u"ページ %1"_qs.arg(page + 1))) << page;
        // 20640/15 by 16080/15 is 1376 by 1072.
        EXPECT_EQ(seen[page].surface, QSize(20640 / 15, 16080 / 15));   // the page at its printed size
        EXPECT_TRUE(seen[page].drawn);
    }
    EXPECT_TRUE(seen[0].texts.contains(u"牛乳1"_qs));
    EXPECT_TRUE(seen[2].texts.contains(u"牛乳5"_qs));
    EXPECT_TRUE(seen[2].texts.contains(u"    150"_qs));   // running total on the last page
    // All three windows are closed once the run returns.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PreviewWindowTest, PreviewPageSavesAsPdf)
{
    RecordedPage page;
    page.width = 11906;
    page.height = 16838;
    page.items << RecordedItem{RecordedItem::Kind::Text, 1000, 1000, 0, 0, u"ＭＳ 明朝"_qs, 12, u"請求書"_qs};
    page.items << RecordedItem{RecordedItem::Kind::Line, 240, 1500, 11000, 1500, {}, 0, {}};
    FM window(page);
    const QString path = dir.filePath(u"page.pdf"_qs);
    QString error;
    ASSERT_TRUE(window.savePdf(path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // Saving into a folder that does not exist fails, and the error names the path.
    EXPECT_FALSE(window.savePdf(dir.filePath(u"missing/page.pdf"_qs), &error));
    EXPECT_TRUE(error.contains(u"missing/page.pdf"_qs)) << error.toStdString();
}

TEST_F(PreviewWindowTest, WithoutAPrinterTheOperatorIsToldAndMayChooseAPdfFile)
{
    const QString path = dir.filePath(u"list.pdf"_qs);
    QString message;
    QStringList buttons;
    ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        message = box->text();
        QPushButton *pdf = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            buttons << button->text();
            if (button->text() == u"PDFファイル")
                pdf = qobject_cast<QPushButton *>(button);
        }
        ASSERT_TRUE(pdf);
        pdf->click();
    });
    ReportOutput::Prompts prompts = noPrinter(ReportOutput::NoPrinterChoice::PdfFile, path);
    // Only the no-printer question is the real message box, so the watcher can read its text and
    // buttons; the path and the announcement stay faked.
    prompts.askNoPrinter = ReportOutput::systemPrompts().askNoPrinter;   // the real message
    EXPECT_TRUE(RunReportToOutput(engine, settings, nullptr, u"商品別売上集計"_qs, prompts));
    EXPECT_EQ(message, ReportOutput::noPrinterMessage());
    EXPECT_EQ(buttons, (QStringList{u"プレビュー"_qs, u"PDFファイル"_qs, u"キャンセル"_qs}));
    EXPECT_EQ(told, QStringList{path}); // the operator learns the file written
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_GT(file.size(), 1000);   // three pages of text, not an empty document
}

TEST_F(PreviewWindowTest, CancellingTheChoicePrintsNothing)
{
    EXPECT_FALSE(RunReportToOutput(engine, settings, nullptr, u"x"_qs,
                                   noPrinter(ReportOutput::NoPrinterChoice::Cancel, QString())));
    EXPECT_EQ(engine.state().PageNo, 1);   // the engine never ran
    // No row was read either.
    EXPECT_FALSE(rows.atEnd());
}

TEST_F(PreviewWindowTest, AFileThatCannotBeWrittenIsReported)
{
    QString warning;
    ModalWatcher watcher([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        warning = box->text();
        // Return closes the warning so the run can finish and report failure.
        QTest::keyClick(box, Qt::Key_Return);
    });
    const QString path = dir.filePath(u"no/such/folder/list.pdf"_qs);
    EXPECT_FALSE(RunReportToOutput(engine, settings, nullptr, u"x"_qs,
                                   noPrinter(ReportOutput::NoPrinterChoice::PdfFile, path)));
    EXPECT_TRUE(warning.contains(path)) << warning.toStdString();
    EXPECT_TRUE(told.isEmpty());
}

// "PDF保存(F10)" in the preview: the file is asked for, written, and named to the operator,
// in the information window of a run that went well.
TEST_F(PreviewWindowTest, F10InThePreviewSavesThePageAndNamesTheFile)
{
    RecordedPage page;
    page.width = 11906;
    page.height = 16838;
    page.items << RecordedItem{RecordedItem::Kind::Text, 1000, 1000, 0, 0, u"ＭＳ 明朝"_qs, 12, u"請求書"_qs};
    FM window(page);
    const QString path = dir.filePath(u"page.pdf"_qs);
    // The path prompt is replaced so F10 saves without a file dialog.
    window.prompts.askPdfPath = [&](QWidget *, const QString &) { return path; };
    ScreenKeys::showActive(&window);
    QString text;
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    ScreenKeys::ModalAnswers answers;
    // ScreenKeys answers the alert shown after saving and records its text and icon.
    ScreenKeys::answerAlert(answers, &text, &icon);
    ScreenKeys::press(Qt::Key_F10, Qt::NoModifier, &window);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"PDFファイルに保存しました。\n"_qs + QDir::toNativeSeparators(path));
    EXPECT_EQ(icon, QStyle::SP_MessageBoxInformation);
    EXPECT_TRUE(QFile::exists(path));
    window.close();
}

} // namespace

namespace {

// The printer gets every page as a job of its own. A printer that prints into a file shows
// it: each job writes the file anew, so the file holds the last page only.
TEST_F(PreviewWindowTest, PrinterTakesEachPageAsAJobOfItsOwn)
{
    // A default QPrinterInfo plus an output file name makes the printer write a PDF file instead
    // of printing.
    PrinterTarget target(QPrinterInfo(), u"商品別売上集計"_qs);
    const QString path = dir.filePath(u"printed.pdf"_qs);
    target.printer().setOutputFileName(path);
    engine.setReportTarget(&target);
    engine.RunReport();
    EXPECT_TRUE(target.endDocument()) << target.errorString().toStdString();
    EXPECT_EQ(target.pagesPrinted(), 3);
    // 1032 by 804 points is the AREA in twips divided by 20: 20640/20 and 16080/20.
    EXPECT_EQ(target.printer().pageLayout().fullRectPoints().size(), QSize(1032, 804));

    QProcess info;
    info.start(u"pdfinfo"_qs, {path});
    // pdfinfo and pdftotext must be installed, and each gets up to 60 seconds.
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString answer = QString::fromUtf8(info.readAllStandardOutput());
    // Only one page remains because each job rewrote the file, and its text is that of page 3.
    EXPECT_TRUE(answer.contains(QRegularExpression(u"Pages:\\s+1\\n"_qs))) << answer.toStdString();
    QProcess text;
    text.start(u"pdftotext"_qs, {path, u"-"_qs});
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(u"ページ 3"_qs));
}

} // namespace
