#pragma once

#include "print/screens/ReportOutput.h"
#include "reports/PrintedList.h"

#include <functional>

class QWidget;
struct OperatingSettings;

// Runs a list onto the output the settings and the operator choose (preview or printer; with
// no printer the preview or a PDF file). The wait cursor shows while pages are made for the
// printer or a file. An empty selection outputs nothing (no page, no file). A store error
// reaches the caller.
ListResult PrintListToOutput(const OperatingSettings &settings, QWidget *parent, const QString &title,
                             const ReportOutput::Prompts &prompts,
                             const std::function<ListResult(const ListOutput &)> &run);
