#pragma once

#include "print/screens/ReportOutput.h"
#include "reports/PrintedList.h"

#include <functional>

class QCheckBox;
class QWidget;
struct OperatingSettings;

// Runs a list onto the output the settings and the operator choose (preview or printer; with
// no printer the preview or a PDF file). The wait cursor shows while pages are made for the
// printer or a file. An empty selection outputs nothing (no page, no file). A store error
// reaches the caller.
//
// With toExcel the list's rows go into an Excel file instead of pages: the operator names the
// file (prompts.askXlsxPath), a name the output guard refuses (the store, a backup ...) is
// told and nothing is written, and the file is in place whole once the operator is told so.
ListResult PrintListToOutput(const OperatingSettings &settings, QWidget *parent, const QString &title,
                             const ReportOutput::Prompts &prompts,
                             const std::function<ListResult(const ListOutput &)> &run, bool toExcel = false);

// The list windows' choice between pages and an Excel file: the check box
// "Excelファイルに出力(F11)" at the twips position; F11 anywhere in the window ticks it and
// takes the tick off again. While it is ticked, the window's print passes toExcel.
QCheckBox *AddExcelChoice(QWidget *window, int left, int top, int width);
