#pragma once
// The input events a scene's router delivers, for the controls that take them.

// Input events, which are also the indices of a record's routes.
enum InputEvent : int {
  kEvMove = 1,
  kEvEnter = 2,
  kEvLeave = 3,
  kEvLeftDown = 4,
  kEvLeftUp = 5,
  kEvRightDown = 6,
  kEvRightUp = 7,
  kEvClick = 8,
  kEvDoubleClick = 9,
  kEvLeftDrag = 10,
  kEvRightDrag = 11,
  kEvHover = 12,
  kEvHoverMove = 13,
  kEvWheelUp = 17,
  kEvWheelDown = 18,
  kEvMiddleDown = 19,
  kEvMiddleUp = 20,
  kEvKeyRepeat = 21,
  kEvKeyDown = 22,
  kEvKeyUp = 23,
};

// The system cursor a router starts with.
constexpr const char* kArrowCursor = "IDC_ARROW";
