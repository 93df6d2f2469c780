/*
 * Holds the fixed table of main-menu commands and finds one by its command name. The table is
 * built on the first call and lives for the whole program, so pointers from FindMenuCommand stay
 * valid. Entries stand in menu order, not index order.
 */
#include "app/MenuCommands.h"

const std::vector<MenuCommand> &MenuCommands()
{
    // Indices 0 to 27 each appear once and the non-empty names are all distinct, so each name
    // finds exactly one entry; Menu_frm relies on the indices to fill its button vector.
    static const std::vector<MenuCommand> commands = {
        {0, u"地区設定"_qs, u"地区"_qs, u"Cku"_qs},
        {1, u"担当者設定"_qs, u"担当者"_qs, QString()},
        {2, u"地位設定"_qs, u"地位"_qs, u"Chi"_qs},
        {3, u"商品登録"_qs, u"商品"_qs, u"Hin"_qs},
        {4, u"得意先登録"_qs, u"得意先"_qs, u"Tor"_qs},
        {5, u"配達パターン設定"_qs, u"型登録"_qs, QString()},
        {6, u"戸配先設定"_qs, u"戸配先"_qs, QString()},
        {7, u"戸配達マスター印刷"_qs, u"印刷"_qs, u"KohaiDaicho"_qs},
        {8, u"会社設定"_qs, u"会社"_qs, u"Com"_qs},
        {9, u"データ最適化"_qs, u"データ最適化"_qs, QString()},
        {10, u"パスワード変更"_qs, u"パスワード"_qs, QString()},
        {11, u"伝票作成"_qs, u"伝票作成"_qs, QString()},
        {12, u"入金処理"_qs, u"自動入金"_qs, QString()},
        {26, u"口座振替"_qs, u"口座振替"_qs, QString()},
        {13, u"請求書発行"_qs, u"請求"_qs, QString()},
        {14, u"得意先別売上一覧"_qs, u"印刷売上"_qs, QString()},
        {15, u"商品別売上集計"_qs, u"商品別売上表"_qs, QString()},
        {16, u"商品別管理表"_qs, u"商品管理"_qs, u"Kanri"_qs},
        {17, u"地区別売上一覧"_qs, u"地区別売上"_qs, QString()},
        {18, u"担当者別売上一覧"_qs, u"担当別売上"_qs, QString()},
        {19, u"年度更新"_qs, u"年次更新"_qs, QString()},
        {20, u"対象年度変更"_qs, u"対象年度変更"_qs, QString()},
        {21, u"バックアップ"_qs, u"バックアップ"_qs, QString()},
        {22, u"設定"_qs, QString(), QString()},
        {23, u"台帳再集計"_qs, u"台帳再集計"_qs, QString()},
        {24, u"請求台帳"_qs, u"請求台帳"_qs, QString()},
        {25, u"データ取込・出力"_qs, u"データ取込出力"_qs, QString()},
        {27, u"配達表"_qs, u"配達表"_qs, QString()},
    };
    return commands;
}

const MenuCommand *FindMenuCommand(const QString &name)
{
    // Entry 22 has an empty name; returning here keeps any empty name from matching it.
    if (name.isEmpty())
        return nullptr;
    // A linear search over the 28 entries returns the first entry with an equal name.
    for (const MenuCommand &c : MenuCommands())
        if (c.name == name)
            return &c;
    return nullptr;
}
