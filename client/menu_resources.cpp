#include "client/menu_resources.h"

namespace {

constexpr MenuTemplateItem kPlayerMenu[] = {
    {kMfPopup | kMfEnd, 0, "玩家"},
    {kMfString, 1900, "hello"},
    {kMfSeparator, 0, ""},
    {kMfString, 1901, "详细信息"},
    {kMfSeparator, 0, ""},
    {kMfString, 1902, "级别"},
    {kMfString, 1903, "积分"},
    {kMfString, 1904, "银子"},
    {kMfSeparator, 0, ""},
    {kMfString, 32782, "允许看牌"},
    {kMfSeparator, 0, ""},
    {kMfString | kMfEnd, 1905, "呼叫玩家"},
};

// The skin menu's one item stands in until the skins are put in its place.
constexpr MenuTemplateItem kSkinMenu[] = {
    {kMfPopup | kMfEnd, 0, "皮肤"},
    {kMfString | kMfEnd, 32790, "皮肤"},
};

}  // namespace

std::span<const MenuTemplateItem> FindMenuResource(int id) {
  switch (id) {
    case kPlayerMenuResource: return kPlayerMenu;
    case kSkinMenuResource: return kSkinMenu;
    default: return {};
  }
}
