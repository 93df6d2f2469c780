#include "billing/screens/RondoDur_frm.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/Deal_frm.h"
#include "masters/screens/RondoPatM_frm.h"
#include "masters/screens/RondoPat_frm.h"
#include "reports/ReportFonts.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// The pictures of the office guide (docs/guide/img), taken from the real windows on a demo
// store as a clerk meets them, and the windows checked to show what the guide says. Run with
// RONDO_SHOTS set to the folder that receives them; without it they go to a temporary folder.
class GuideScreenshotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("RONDO_SHOTS");
        if (folder.isEmpty()) {
            ASSERT_TRUE(scratch.isValid());
            folder = scratch.path();
        }
        InstallReportFontSubstitutes();
        QDir().mkpath(folder);
    }

    static NewStoreOptions demo()
    {
        NewStoreOptions o = TempStore::defaultOptions();
        o.demoCustomers = 40;
        return o;
    }

    // Saves the picture and reads the file back: a whole PNG of the picture's size.
    void save(const QImage &image, const char16_t *name)
    {
        const QString path = QDir(folder).filePath(QString::fromUtf16(name));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        const QImage written(path, "PNG");
        EXPECT_EQ(written.size(), image.size()) << path.toStdString();
    }

    QTemporaryDir scratch;
    QString folder;
    TempStore store{demo()};
    ScreenServices services{store.ctx};
};

TEST_F(GuideScreenshotsTest, CustomerScreenAndItsDeleteQuestion)
{
    Deal_frm screen(services);
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    screen.ebox(Deal_frm::CodeBox)->setFocus();
    type(u"1"_qs);
    press(Qt::Key_Return);
    save(screen.grab().toImage(), u"customer.png");

    ModalAnswers answers;
    answers.then([&](QWidget *w) {
        save(w->grab().toImage(), u"delete-question.png");
        press(Qt::Key_Return, Qt::NoModifier, w); // いいえ: nothing is deleted
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
}

TEST_F(GuideScreenshotsTest, ContractScreenWithThePatternMasterBesideAndAnAlert)
{
    RondoPat_frm screen(services);
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    type(u"1"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_F5);
    ASSERT_NE(screen.patternMaster(), nullptr);
    const QImage contract = screen.grab().toImage();
    const QImage patterns = screen.patternMaster()->grab().toImage();
    QImage both(contract.width() + 12 + patterns.width(), std::max(contract.height(), patterns.height()),
                QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, contract);
    painter.drawImage(contract.width() + 12, 0, patterns);
    painter.end();
    save(both, u"contract.png");
    screen.patternMaster()->close();

    showActive(&screen);
    screen.productBox(0)->setFocus();
    ModalAnswers answers;
    answers.then([&](QWidget *w) {
        save(w->grab().toImage(), u"alert.png");
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    retype(u"999"_qs);
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
}

// The guide: year, month (月度), closing day (締日) and customer code (0 for all), then Return
// in "確認"; the picture shows June 2010 for closing day 20 with the cursor in the year.
TEST_F(GuideScreenshotsTest, SlipGenerationWindow)
{
    RondoDur_frm screen(services);
    screen.setDefaults(QDate(2010, 6, 10));
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    screen.ebox[RondoDur_frm::ClosingDayField]->setText(u"20"_qs);

    QStringList captions;
    for (const QLabel *label : screen.findChildren<QLabel *>())
        if (label->isVisible())
            captions << label->text();
    for (const QString &caption : {u"年"_qs, u"月度"_qs, u"日締"_qs, u"ｺｰﾄﾞ"_qs, u"得意先名"_qs, u"確認"_qs})
        EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();
    EXPECT_EQ(screen.ebox[RondoDur_frm::YearField]->text(), u"2010"_qs);
    EXPECT_EQ(screen.ebox[RondoDur_frm::MonthField]->text(), u"6"_qs);
    EXPECT_TRUE(screen.ebox[RondoDur_frm::CustomerField]->text().isEmpty());
    EXPECT_EQ(focused(), screen.ebox[RondoDur_frm::YearField]);
    EXPECT_EQ(screen.message->text(), u"↑で戻ります｡リターンキーで次の項目に移動｡"_qs);

    const QImage picture = screen.grab().toImage();
    EXPECT_EQ(picture.size(), screen.size() * picture.devicePixelRatio());
    save(picture, u"generate.png");
}

} // namespace
