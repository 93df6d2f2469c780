#pragma once

#include "framework/ListPager.h"
#include "framework/LookupList.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <vector>

struct Context;
class QLabel;
class QLineEdit;
class QPushButton;

// The general lookup list behind F6 ("一覧"): one code table chosen by a state word ("Tor",
// "Hin", "Tan", "Cku", "Chi", "Tni", "Tbn"), 15 rows, paging with Up/Down/PageUp/PageDown,
// sorting by "*1".."*4" or a header click, and a search by the beginning of the reading.
// Built once at start-up (ScreenServices) and reused: every use calls init, shows the list
// modally and reads ReceiveFlg / ReceiveValue afterwards.
//
//     Help_frm &help = services.help();
//     help.init(u"Tan"_qs);
//     help.exec();
//     if (help.ReceiveFlg) { ebox(0)->setText(help.ReceiveValue); KeyCode = Qt::Key_Return; }
//
// (ScreenServices::lookup does these steps in one call.)
class Help_frm : public QDialog
{
    Q_OBJECT
public:
    explicit Help_frm(Context &context, QWidget *parent = nullptr);

    // Scales the window on its first use, keeps the arguments, hides Append, empties the
    // search and loads the list of the state word sorted by code.
    void init(const QString &state, const QString &sup1 = QString(), const QString &sup2 = QString());

    QString pState;
    QString pSup1;
    QString pSup2;
    QString ReceiveValue; // the picked row's code (products: without leading zeros)
    bool ReceiveFlg = false;

    // The unit list's "新規登録" button: set by ScreenServices to open the code-master
    // screen on "Tni" (it sets CurrentTable first).
    std::function<void()> onAppend;

    // Controls (named as the office's screens name them).
    QLineEdit *kana = nullptr;
    QLabel *message = nullptr;
    QPushButton *Append = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    std::array<QLabel *, ListPager::Rows> hCode{};
    std::array<QLabel *, ListPager::Rows> hKana{};
    std::array<QLabel *, ListPager::Rows> hRyaku{};
    std::array<QLabel *, ListPager::Rows> hNamae{};

    const ListPager &pager() const { return m_pager; }
    LookupList::Sort sortField() const { return m_sort; }
    const QString &searchText() const { return m_search; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void reload(LookupList::Sort sort);
    void fillRows();
    void paintRows();
    void pick();
    void cancel();
    void appendClicked();

    Context &m_context;
    std::vector<LookupList::Row> m_rows;
    ListPager m_pager;
    LookupList::Sort m_sort = LookupList::Sort::Code;
    QString m_search = QStringLiteral("*");
};
