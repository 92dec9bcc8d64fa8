/*
 * Decides which cast sheet rows fit the typed filter and hides the others. ApplySheetFilter tests
 * each row through SheetFilterMatches, which splits the text at spaces and needs WordMatches to
 * hold for every word.
 */
#include "shell/cast_sheet_filter.h"

#include <QListView>
#include <QRegularExpression>
#include <QStringList>

#include "shell/cast_sheet_model.h"

namespace vexil::shell {

namespace {

bool WordMatches(const QString& word, const BitmapFacts& facts, int position) {
  static const QRegularExpression depth(QStringLiteral("^(\\d+)-?bits?$"));
  static const QRegularExpression size(QStringLiteral("^(\\d+)[x\\x{00d7}](\\d+)$"));
  // A word shaped like a depth or a size is settled by that alone and is not looked for in names.
  if (const QRegularExpressionMatch m = depth.match(word); m.hasMatch())
    return facts.depth == m.captured(1).toInt();
  if (const QRegularExpressionMatch m = size.match(word); m.hasMatch())
    return facts.width == m.captured(1).toInt() && facts.height == m.captured(2).toInt();
  if (QString::fromStdString(facts.memberName).contains(word, Qt::CaseInsensitive)) return true;
  bool number = false;
  const long long value = word.toLongLong(&number);
  // Positions count from 0, so "12" finds position 11 as well as ID 12.
  return number && (value == position + 1 || value == facts.id);
}

}  // namespace

bool SheetFilterMatches(const QString& filter, const BitmapFacts& facts, int position) {
  const QStringList words = filter.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (const QString& word : words)
    if (!WordMatches(word, facts, position)) return false;
  return true;
}

int ApplySheetFilter(QListView& sheet, const CastSheetModel& model, const QString& filter) {
  const int rows = model.rowCount();
  int shown = 0;
  // Until the facts are known, a row matches by its position alone.
  BitmapFacts unknown;
  unknown.id = -1;
  // Depth words hold digits only, so none equals -1.
  unknown.depth = -1;
  for (int row = 0; row < rows; ++row) {
    const BitmapFacts* facts = model.factsAt(row);
    const bool match = SheetFilterMatches(filter, facts ? *facts : unknown, row);
    // Hidden equal to match means the row's state is wrong; other rows are left untouched.
    if (sheet.isRowHidden(row) == match) sheet.setRowHidden(row, !match);
    shown += match ? 1 : 0;
  }
  return shown;
}

}  // namespace vexil::shell
