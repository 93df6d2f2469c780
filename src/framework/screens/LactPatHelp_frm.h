#pragma once

#include "framework/ListPager.h"
#include "framework/LookupList.h"

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

struct Context;
class QLabel;
class QLineEdit;

// The delivery-pattern lookup list ("戸配パターン一覧"): each pattern's code, its quantities
// Sunday..Saturday and their sum, 15 rows, paged like the general list. Return picks the
// highlighted row, Esc cancels; typed text has no effect. Loaded on first use
// (ScreenServices::patternHelp) and reused.
class LactPatHelp_frm : public QDialog
{
    Q_OBJECT
public:
    explicit LactPatHelp_frm(Context &context, QWidget *parent = nullptr);

    // Loads every pattern in code order. Both arguments are kept for the caller, not used.
    void init(const QString &state = QString(), const QString &contents = QString());

    QString pState;
    QString pContents;
    QString ReceiveValue;
    bool ReceiveFlg = false;

    QLineEdit *kana = nullptr;
    std::array<QLabel *, ListPager::Rows> hCode{};
    // Quantity cells per weekday, Sunday first: hNichi, hGetu, hKa, hSui, hMoku, hKin, hDo.
    std::array<std::array<QLabel *, ListPager::Rows>, 7> hDay{};
    std::array<QLabel *, ListPager::Rows> hKei{};
    QLabel *hNichi(int i) const { return hDay[0][i]; }
    QLabel *hGetu(int i) const { return hDay[1][i]; }
    QLabel *hKa(int i) const { return hDay[2][i]; }
    QLabel *hSui(int i) const { return hDay[3][i]; }
    QLabel *hMoku(int i) const { return hDay[4][i]; }
    QLabel *hKin(int i) const { return hDay[5][i]; }
    QLabel *hDo(int i) const { return hDay[6][i]; }

    const ListPager &pager() const { return m_pager; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void fillRows();
    void paintRows();
    void pick();

    Context &m_context;
    std::vector<LookupList::PatternRow> m_rows;
    ListPager m_pager;
};
