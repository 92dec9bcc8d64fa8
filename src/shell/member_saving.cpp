/*
 * Picks one of the files a member yields by the ending of the path and writes its bytes, and
 * builds the filter text for the dialog that asks for that path. `problem` is set only when the
 * save returns false.
 */
#include "shell/member_saving.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

#include "members/member_files.h"

namespace vexil::shell {

bool SaveMemberFile(const members::CastMember& member, const QString& path, QString& problem) {
  const std::vector<members::MemberFile> files = members::MemberFiles(member);
  if (files.empty()) {
    problem = QStringLiteral("the member keeps no file, only the facts shown");
    return false;
  }
  const auto asked = std::ranges::find_if(files, [&](const members::MemberFile& file) {
    return path.endsWith(QString::fromStdString(std::string(file.extension)), Qt::CaseInsensitive);
  });
  const members::MemberFile& file = asked != files.end() ? *asked : files.front();
  if (!file.problem.empty()) {
    problem = QString::fromStdString(file.problem);
    return false;
  }
  // Opening with WriteOnly empties a file already there, so the checks above come first: a member
  // file that cannot be made leaves the old one untouched.
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(reinterpret_cast<const char*>(file.bytes.data()),
                static_cast<qint64>(file.bytes.size())) != static_cast<qint64>(file.bytes.size())) {
    problem = out.errorString();
    return false;
  }
  return true;
}

QString MemberFileFilter(const members::CastMember& member) {
  QStringList filters;
  for (const std::string_view extension : members::MemberFileExtensions(member)) {
    const QString ext = QString::fromStdString(std::string(extension));
    // mid(1) drops the dot from the label: ".txt" becomes "TXT (*.txt)".
    filters << QStringLiteral("%1 (*%2)").arg(ext.mid(1).toUpper(), ext);
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace vexil::shell
