/*
 * Every default does nothing; alpha answers an empty text.
 */
#include "print/ReportOwner.h"

ReportOwner::~ReportOwner() = default;

void ReportOwner::BKGRD(ReportTarget &) {}

QString ReportOwner::alpha(int)
{
    return QString();
}

void ReportOwner::nototalaction(PB &) {}
