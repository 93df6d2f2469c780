#pragma once

class QWidget;
class ScreenServices;

// The password change of the main menu ("パスワード変更"): asks for the new login password
// twice in masked prompts, then "パスワードを更新します。" (はい / いいえ), and on はい stores
// its salted hash in zSysFunc row 123 (adding the row when the store lacks it). Nothing is
// stored when the two entries differ (the operator is told), when the first entry is left
// empty (as Esc leaves it) or on いいえ. The password is never shown. The new password
// takes effect at the next start.
// Returns true when a new password was stored.
bool ChangePassword(ScreenServices &services, QWidget *parent = nullptr);
