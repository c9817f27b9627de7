#pragma once
// The program's menu resources, each the item list of a standard menu
// template in its order: a popup item opens a level, the end flag closes
// the level it ends. Texts are GBK.

#include <cstdint>
#include <span>

// Menu item flags.
constexpr uint32_t kMfString = 0x0;
constexpr uint32_t kMfGrayed = 0x1;
constexpr uint32_t kMfDisabled = 0x2;
constexpr uint32_t kMfChecked = 0x8;
constexpr uint32_t kMfPopup = 0x10;
constexpr uint32_t kMfEnd = 0x80;
constexpr uint32_t kMfOwnerDraw = 0x100;
constexpr uint32_t kMfRadioCheck = 0x200;
constexpr uint32_t kMfByPosition = 0x400;
constexpr uint32_t kMfSeparator = 0x800;

struct MenuTemplateItem {
  uint32_t flags;
  uint32_t command;  // 0 for a popup or a separator
  const char* text;
};

// The player list's context menu and the skin menu.
constexpr int kPlayerMenuResource = 130;
constexpr int kSkinMenuResource = 131;

// The items of menu resource `id`; empty when there is none.
std::span<const MenuTemplateItem> FindMenuResource(int id);
