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
#include <QPainter>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// The pictures of the office guide (docs/guide/img), taken from the real windows on a demo
// store as a clerk meets them: run with RONDO_SHOTS set to the folder that receives them.
class GuideScreenshotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("RONDO_SHOTS");
        if (folder.isEmpty())
            GTEST_SKIP() << "RONDO_SHOTS not set";
        InstallReportFontSubstitutes();
        QDir().mkpath(folder);
    }

    static NewStoreOptions demo()
    {
        NewStoreOptions o = TempStore::defaultOptions();
        o.demoCustomers = 40;
        return o;
    }

    void save(const QImage &image, const char16_t *name)
    {
        EXPECT_TRUE(image.save(QDir(folder).filePath(QString::fromUtf16(name))));
    }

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

TEST_F(GuideScreenshotsTest, SlipGenerationWindow)
{
    RondoDur_frm screen(services);
    screen.setDefaults(QDate(2010, 6, 10));
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    screen.ebox[RondoDur_frm::ClosingDayField]->setText(u"20"_qs);
    save(screen.grab().toImage(), u"generate.png");
}

} // namespace
