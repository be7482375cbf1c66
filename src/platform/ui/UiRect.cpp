/*
 * Notes changed layout fields in one log shared by all UiRects, so that a reader can lay out just
 * what was written; making or destroying a UiRect moves the components clock instead.
 */
#include "platform/ui/UiRect.h"

#include "platform/ui/UiTree.h"

namespace engine {

namespace {

constexpr std::size_t kLogRoom = 256;  // entries before the log starts afresh

struct Log {
  std::vector<const UiRect*> rects;
  std::uint64_t starts = 0;
};

Log& TheLog() {
  static Log log;
  return log;
}

}  // namespace

void UiRectField::Written() {
  owner_->revision_ = ++clock_;
  Log& log = TheLog();
  // Cleared before the push, so the new write is kept: the 257th leaves one entry and a higher
  // starts count, which voids the readers' positions.
  if (log.rects.size() >= kLogRoom) {
    log.rects.clear();
    ++log.starts;
  }
  log.rects.push_back(owner_);
}

const std::vector<const UiRect*>& UiRect::WriteLog() {
  return TheLog().rects;
}

std::uint64_t UiRect::WriteLogStarts() {
  return TheLog().starts;
}

UiRect::UiRect() {
  UiTree::ComponentsChanged();
}
UiRect::~UiRect() {
  UiTree::ComponentsChanged();
}

void UiRect::Describe(TypeInfo<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin);
  t.field("anchorMax", &UiRect::anchorMax);
  t.field("pivot", &UiRect::pivot);
  t.field("sizeDelta", &UiRect::sizeDelta);
  t.field("anchoredPosition", &UiRect::anchoredPosition);
}

BUSGAME_REGISTER(UiRect)

}  // namespace engine
