#pragma once

class StoreError;
class QWidget;

// The error window of an unexpected store failure: "エラー番号 <number><source> でエラーが
// 発生しました。" and the engine's description, titled "エラー", with one OK button. The
// caller ends the program afterwards; nothing is saved.
void ShowStoreError(const StoreError &error, QWidget *parent = nullptr);
