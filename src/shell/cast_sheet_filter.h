// The cast sheet's filter box: the rows whose facts match what is typed.
// Words are matched each on its own, all of them: "8-bit" (or "8bit") a
// depth, "64x48" a size (width x height), anything else part of the member
// name, or the position (counted from 1) or ID written out.
#pragma once

#include <QString>

#include "document/bitmap_facts.h"

class QListView;

namespace vexil::shell {

class CastSheetModel;

// Whether facts of a position (counted from 0) match the filter text; an
// empty filter matches everything.
bool SheetFilterMatches(const QString& filter, const BitmapFacts& facts, int position);

// Hides the rows of the sheet that do not match (rows stay those of the
// model, so a row is always its bitmap's position); the number shown.
int ApplySheetFilter(QListView& sheet, const CastSheetModel& model, const QString& filter);

}  // namespace vexil::shell
