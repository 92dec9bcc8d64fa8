// The built-in colour tables a person can choose by name instead of a
// movie's own choice: one list, which the exporter's options and the
// viewer's menu both enumerate.
#pragma once

#include <span>
#include <string_view>

namespace vexil {

struct BuiltInPalette {
  std::string_view name;         // as typed and listed: "system", "grey", ...
  std::string_view description;  // one line for help texts and menus
};

// Every built-in table, in the order to offer them.
std::span<const BuiltInPalette> BuiltInPalettes();

// The table of that name, exactly as listed; nothing when there is none.
const BuiltInPalette* FindBuiltInPalette(std::string_view name);

// "system, grey, mono, 16", for messages.
std::string_view BuiltInPaletteNameList();

}  // namespace vexil
