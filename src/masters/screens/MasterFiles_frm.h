#pragma once

#include "framework/screens/RunWindow.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class ScreenServices;
struct ImportReport;

// The window "データ取込・出力": the office's customers, products, delivery patterns or
// contract lines read in from a CSV file or written out to a CSV or Excel file.
//
// The operator chooses what (Up and Down in "対象"), types the file's path ("ファイル") and
// then: "取込確認(F5)" (or Return in the file field) reads the file without writing and shows
// in the list what it would add and change, or every refused row with its row, field and
// message; "取込(F6)" does the same check, then asks, with "いいえ" selected, whether to
// take in what the list shows, and writes it all in one transaction; "出力(F7)" writes the
// records into the file, an Excel file when its name ends in .xlsx, a CSV file otherwise
// (asking first when the file exists). Esc closes the window.
class MasterFiles_frm : public RunWindow
{
    Q_OBJECT
public:
    explicit MasterFiles_frm(ScreenServices &services, QWidget *parent = nullptr);

    // "取込確認(F5)": true when the file would be taken in as it stands.
    bool CheckImport();
    // "取込(F6)".
    void StartImport();
    // "出力(F7)".
    void StartExport();

    QComboBox *Kind = nullptr;
    QLineEdit *FilePath = nullptr;
    QListWidget *Report = nullptr;
    QPushButton *CheckButton = nullptr;
    QPushButton *ImportButton = nullptr;
    QPushButton *ExportButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The file field's path, or "" after telling the operator that it is missing.
    QString typedPath();
    // The report of a check or an import in the list: its summary, then each problem or change.
    void showReport(const ImportReport &report, const QString &path);

    ScreenServices &m_services;
};
