/*
 * Builds the palette entries as pairs of a label and the override that picking it would set. The
 * first entry carries a default override, which stands for no override at all.
 */
#include "shell/palette_choices.h"

#include <set>

#include "document/index_entry.h"
#include "palettes/builtin_palettes.h"
#include "rifxmovie/builtin_palettes.h"

namespace vexil::shell {

std::vector<PaletteChoice> PaletteChoices(const ViewerDocument& doc) {
  std::vector<PaletteChoice> choices;
  choices.push_back({QStringLiteral("The Movie's Own Choice"), PaletteOverride{}});
  for (int n = 0; n < doc.ClutCount; ++n) {
    const auto entry = GetIndexEntry(doc.hClutIndex, static_cast<std::size_t>(n));
    // An index that ends before ClutCount cuts the list short, and the built-in tables still
    // follow.
    if (!entry) break;
    PaletteOverride palette;
    palette.kind = PaletteOverride::Kind::MovieClut;
    palette.clutId = entry->id();
    choices.push_back({QStringLiteral("CLUT %1").arg(entry->id()), palette});
  }
  std::vector<std::string_view> names;
  if (doc.Format == MovieFormat::Rifx) {
    // Several of these tables can bear one name. An override holds just the name, so each name is
    // listed once, where it first occurs.
    std::set<std::string_view> seen;
    for (const rifx::BuiltinPalette& table : rifx::BuiltinPalettes())
      if (seen.insert(table.name).second) names.push_back(table.name);
  } else {
    for (const BuiltInPalette& table : BuiltInPalettes()) names.push_back(table.name);
  }
  for (const std::string_view name : names) {
    PaletteOverride palette;
    palette.kind = PaletteOverride::Kind::BuiltIn;
    palette.builtInName = std::string(name);
    choices.push_back(
        {QStringLiteral("Built-in: %1").arg(QString::fromLatin1(name.data(), name.size())),
         palette});
  }
  return choices;
}

}  // namespace vexil::shell
