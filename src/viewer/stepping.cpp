#include "viewer/stepping.h"

#include "viewer/movie_reader.h"

namespace vexil {

namespace {

std::int16_t Next(std::int16_t index, std::int16_t count) {
  return index < count ? static_cast<std::int16_t>(index + 1) : std::int16_t{0};
}

std::int16_t Previous(std::int16_t index, std::int16_t count) {
  return index != 0 ? static_cast<std::int16_t>(index - 1) : count;
}

// Keeps the busy indication on for the lifetime of one step.
class BusyScope {
 public:
  explicit BusyScope(ViewerHost& host) : host_(host) { host_.SetBusy(true); }
  ~BusyScope() { host_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  ViewerHost& host_;
};

// The client sizes of the platform this program was made for are 16-bit.
std::int32_t Range16(std::int16_t picture, std::int32_t client) {
  return static_cast<std::int16_t>(picture - static_cast<std::int16_t>(client));
}

}  // namespace

void WMLButtonDown(ViewerDocument& doc, ViewerHost& host) {
  if (!doc.MovieLoaded()) return;
  if (!doc.Forward) doc.CurIndex = Previous(doc.CurIndex, doc.BitmapCount);
  const BusyScope busy(host);
  if (BuildPicture(doc, host)) {
    AdjustScroller(doc, host);
    host.Invalidate(true);
  } else if (doc.Result == Outcome::Empty) {
    // An empty member shows nothing, and nothing is wrong with it.
    host.Invalidate(true);
  } else {
    host.Show("Cannot Display bitmap", kAppCaption, MessageStyle::IconHand);
  }
  // Going forward the position advances even when the build failed, so the
  // next click tries the following bitmap.
  if (doc.Forward) doc.CurIndex = Next(doc.CurIndex, doc.BitmapCount);
}

void CMForward(ViewerDocument& doc) {
  if (doc.Forward) return;
  doc.Forward = 1;
  doc.CurIndex = Next(doc.CurIndex, doc.BitmapCount);
}

void CMBackward(ViewerDocument& doc) {
  if (!doc.Forward) return;
  doc.Forward = 0;
  doc.CurIndex = Previous(doc.CurIndex, doc.BitmapCount);
}

MenuStates WMInitMenuPopup(const ViewerDocument& doc) {
  MenuStates states;
  // A header without rows (a RIFF picture cut off by the end of its file)
  // cannot be saved, so the command is not offered for it.
  states.fileSaveAs = doc.PicturePresent() ? MenuEnable::Enabled : MenuEnable::Grayed;
  states.forward = doc.Forward ? MenuCheck::Checked : MenuCheck::Unchecked;
  states.backward = doc.Forward ? MenuCheck::Unchecked : MenuCheck::Checked;
  return states;
}

void AdjustScroller(const ViewerDocument& doc, ViewerHost& host) {
  const ClientSize client = host.GetClientSize();
  host.SetRange(Range16(doc.PicWidth, client.width), Range16(doc.PicHeight, client.height));
  host.ScrollTo(0, 0);
  host.Invalidate(true);
}

void WMSize(const ViewerDocument& doc, ViewerHost& host) {
  AdjustScroller(doc, host);
}

}  // namespace vexil
