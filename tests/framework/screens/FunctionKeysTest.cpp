#include "framework/screens/FunctionKeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <vector>

namespace {

// A window with a code field and a note field whose keys go through a map the way the
// operator windows' do: a key the map ends stops in the event filter, any other key goes on
// to the field, which keeps what it gets.
class KeyWindow : public QWidget
{
public:
    KeyWindow()
    {
        code = new QLineEdit(this);
        note = new QLineEdit(this);
        auto inCode = [this](const QObject *f) { return f == code; };
        keys = FunctionKeys({
            {Qt::Key_Escape, QStringLiteral("戻る(Esc)"), [this] { ran.push_back(QStringLiteral("close")); }},
            {Qt::Key_F1, QStringLiteral("クリア(F1)"), [this] { ran.push_back(QStringLiteral("clear")); }},
            {Qt::Key_F6, QStringLiteral("一覧(F6)"), [this] { ran.push_back(QStringLiteral("lookup")); }, inCode},
            // A checked key: refused while `refuse` is set, otherwise it goes on.
            {Qt::Key_F10, QString(),
             [this](int &key, const QObject *) {
                 ran.push_back(QStringLiteral("check"));
                 if (refuse)
                     key = 0;
             }},
            // A key that goes on as another one.
            {Qt::Key_F5, QString(), [](int &key, const QObject *) { key = Qt::Key_Return; }},
            // A second entry for a key: acts where the first does not.
            {Qt::Key_F2, QString(), [this] { ran.push_back(QStringLiteral("delete code")); }, inCode},
            {Qt::Key_F2, QStringLiteral("削除(F2)"), [this] { ran.push_back(QStringLiteral("delete")); }},
        });
        code->installEventFilter(this);
        note->installEventFilter(this);
        buttons = keys.makeButtons(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent *>(event)->key();
            acted.push_back(keys.dispatch(key, watched));
            wentOn.push_back(key);
            return key == 0;
        }
        return QWidget::eventFilter(watched, event);
    }

    QLineEdit *code = nullptr;
    QLineEdit *note = nullptr;
    FunctionKeys keys;
    std::vector<QPushButton *> buttons;
    bool refuse = false;
    std::vector<QString> ran;
    std::vector<bool> acted;
    std::vector<int> wentOn;
};

struct KeyCase
{
    const char *name;
    Qt::Key key;
    bool inCode;
    bool refuse;
    std::vector<QString> ran;
    bool acted; // an entry ran
    int wentOn; // the key after the map; 0 when it ended there
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class FunctionKeysTest : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(FunctionKeysTest, TypedKeyRunsItsEntryWhereItActs)
{
    const KeyCase &c = GetParam();
    KeyWindow window;
    window.refuse = c.refuse;
    window.show();
    QTest::keyClick(c.inCode ? window.code : window.note, c.key);
    EXPECT_EQ(window.ran, c.ran);
    ASSERT_EQ(window.wentOn.size(), 1u);
    EXPECT_EQ(window.acted.front(), c.acted);
    EXPECT_EQ(window.wentOn.front(), c.wentOn);
}

const QString Close = QStringLiteral("close"), Clear = QStringLiteral("clear"), Lookup = QStringLiteral("lookup"),
              Check = QStringLiteral("check");

INSTANTIATE_TEST_SUITE_P(
    Keys, FunctionKeysTest,
    ::testing::Values(KeyCase{"EscEverywhere", Qt::Key_Escape, false, false, {Close}, true, 0},
                      KeyCase{"F1InCode", Qt::Key_F1, true, false, {Clear}, true, 0},
                      KeyCase{"F6InItsField", Qt::Key_F6, true, false, {Lookup}, true, 0},
                      KeyCase{"F6ElsewherePasses", Qt::Key_F6, false, false, {}, false, Qt::Key_F6},
                      KeyCase{"CheckedKeyGoesOn", Qt::Key_F10, false, false, {Check}, true, Qt::Key_F10},
                      KeyCase{"CheckedKeyRefused", Qt::Key_F10, true, true, {Check}, true, 0},
                      KeyCase{"KeyGoesOnAsAnother", Qt::Key_F5, true, false, {}, true, Qt::Key_Return},
                      KeyCase{"FirstEntryThatActsWins", Qt::Key_F2, true, false, {QStringLiteral("delete code")}, true, 0},
                      KeyCase{"SecondEntryElsewhere", Qt::Key_F2, false, false, {QStringLiteral("delete")}, true, 0},
                      KeyCase{"KeyNotInTheMapPasses", Qt::Key_F9, true, false, {}, false, Qt::Key_F9},
                      KeyCase{"TextKeyPasses", Qt::Key_A, true, false, {}, false, Qt::Key_A}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(FunctionKeys, KeyTypedInAFieldStaysOutOfItOnlyWhenTaken)
{
    KeyWindow window;
    window.show();
    QTest::keyClick(window.note, Qt::Key_A);
    QTest::keyClick(window.note, Qt::Key_F10);
    EXPECT_EQ(window.note->text(), QStringLiteral("a"));
    EXPECT_TRUE(window.keys.takes(Qt::Key_F1, window.note));
    EXPECT_FALSE(window.keys.takes(Qt::Key_F6, window.note));
    EXPECT_FALSE(window.keys.takes(Qt::Key_A, window.code));
}

TEST(FunctionKeys, ButtonsComeFromTheCaptionedEntriesAndDoWhatTheirKeysDo)
{
    KeyWindow window;
    window.show();
    std::vector<QString> captions;
    for (QPushButton *b : window.buttons)
        captions.push_back(b->text());
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("戻る(Esc)"), QStringLiteral("クリア(F1)"),
                                              QStringLiteral("一覧(F6)"), QStringLiteral("削除(F2)")}));

    const struct
    {
        Qt::Key key;
        QString ran;
    } pairs[] = {{Qt::Key_Escape, Close}, {Qt::Key_F1, Clear}, {Qt::Key_F6, Lookup}, {Qt::Key_F2, QStringLiteral("delete")}};
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        window.ran.clear();
        // The F6 button stands for the code field its key is bound to; the F2 button is the
        // entry that acts outside the code field.
        QTest::keyClick(pairs[i].key == Qt::Key_F6 ? window.code : window.note, pairs[i].key);
        const std::vector<QString> byKey = window.ran;
        window.ran.clear();
        window.buttons[i]->click();
        EXPECT_EQ(window.ran, byKey);
        EXPECT_EQ(window.ran, std::vector<QString>{pairs[i].ran});
    }

    // A button the map did not make runs the key's first entry, outside its field rule too.
    window.ran.clear();
    window.keys.press(Qt::Key_F6);
    window.keys.press(Qt::Key_F2);
    window.keys.press(Qt::Key_F9);
    EXPECT_EQ(window.ran, (std::vector<QString>{Lookup, QStringLiteral("delete code")}));
}

} // namespace
