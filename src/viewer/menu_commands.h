// Command numbers of the menu bar, shared by the shell's menu and the item
// states that stepping computes.
#pragma once

namespace vexil {

inline constexpr int kCmFileNew = 24329;
inline constexpr int kCmFileOpen = 24330;
inline constexpr int kCmFileSave = 24333;
inline constexpr int kCmFileSaveAs = 24334;
inline constexpr int kCmExit = 24340;
inline constexpr int kCmAbout = 104;
inline constexpr int kCmForward = 106;
inline constexpr int kCmBackward = 107;

}  // namespace vexil
