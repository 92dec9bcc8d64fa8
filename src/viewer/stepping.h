// Stepping through the bitmaps of the open movie: the click, the two
// direction commands, the menu item states and the fitting of the scroll
// range to the picture.
//
// CurIndex runs from 0 to BitmapCount; BitmapCount itself is the end
// position, which names no bitmap. Going forward CurIndex is the position the
// next click builds; going backward it is the position last built.
#pragma once

#include <cstdint>

#include "document/viewer_document.h"
#include "document/viewer_host.h"

namespace vexil {

// One step. The shell calls it for every press of the left button, the
// second press of a double click included, and for no other button.
void WMLButtonDown(ViewerDocument& doc, ViewerHost& host);

// The View menu's direction commands. Choosing the direction in force does
// nothing; the other one turns CurIndex over so that the next click builds
// the neighbour of the position last built. Neither builds nor repaints.
void CMForward(ViewerDocument& doc);
void CMBackward(ViewerDocument& doc);

enum class MenuEnable : unsigned { Enabled = 0, Grayed = 1 };
enum class MenuCheck : unsigned { Unchecked = 0, Checked = 8 };

// States of the menu items, given to every popup as it opens.
struct MenuStates {
  MenuEnable fileNew = MenuEnable::Grayed;
  MenuEnable fileSave = MenuEnable::Grayed;
  MenuEnable fileSaveAs = MenuEnable::Grayed;
  MenuCheck forward = MenuCheck::Unchecked;
  MenuCheck backward = MenuCheck::Unchecked;
  bool operator==(const MenuStates&) const = default;
};

// "Save As..." is available exactly while a whole picture is held: a header
// block and its rows.
MenuStates WMInitMenuPopup(const ViewerDocument& doc);

// Fits the scroll ranges to the picture (the pixels by which it exceeds the
// client area, in 16-bit signed arithmetic as the movies' 16-bit sizes
// imply), returns the view to the origin and repaints the whole client area.
void AdjustScroller(const ViewerDocument& doc, ViewerHost& host);

// A size change; the shell calls it after the platform's own handling of the
// new size, minimising and restoring included.
void WMSize(const ViewerDocument& doc, ViewerHost& host);

}  // namespace vexil
